#pragma once
// Registers the kit's component types (before scene files that name them are loaded).
namespace kit {
void RegisterKitComponents();
// The folder's set-up (the longer name above is the older spelling).
inline void Register() { RegisterKitComponents(); }
}
