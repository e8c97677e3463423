#pragma once
// Sets the touch folder up: its component types (the folder adds no engine module).
namespace touch {

// TouchControls, TouchZone.
void Register();

}  // namespace touch
