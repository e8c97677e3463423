#pragma once
// Registers the kit's component types (before scene files that name them are loaded).
namespace kit {
void Register();
}
