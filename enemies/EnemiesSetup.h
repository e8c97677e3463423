#pragma once
// Registers the component types of this folder with the engine (called once at start-up).
namespace enemies {
void Register();
}  // namespace enemies
