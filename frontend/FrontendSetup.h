#pragma once
// Registers the component types of this folder with the engine (called once at start-up).
namespace frontend {
void Register();
}  // namespace frontend
