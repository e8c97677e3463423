#pragma once
// Effects: particle systems, bullet marks, the mesh exploder and the bullet's follow view.
// Registers their component types (before scene files that name them are loaded).
namespace fx {
void Register();
}
