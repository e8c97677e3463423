#pragma once
// Sets the mission folder up: every component type of the folder, so scene files can name them.
// Safe to call more than once.
namespace mission {
void Register();
}  // namespace mission
