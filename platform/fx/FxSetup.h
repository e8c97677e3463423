#pragma once
// Effects: particle systems, bullet marks, the mesh exploder and the bullet's follow view.
// Registers their component types (before scene files that name them are loaded).
namespace fx {
void RegisterFxComponents();
// The folder's set-up (the longer name above is the older spelling).
inline void Register() { RegisterFxComponents(); }
}
