#pragma once
// Sets the touch folder up: its component types (the folder adds no engine module).
namespace touch {

// TouchControls, TouchZone.
void RegisterTouchComponents();
// The folder's set-up (the longer name above is the older spelling).
inline void Register() { RegisterTouchComponents(); }

}  // namespace touch
