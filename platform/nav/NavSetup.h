#pragma once
// Sets the navigation folder up: its component types, and the NavWorld module (once per engine).
// Install it after the physics module so agents move after the physics steps.
namespace engine {
class Engine;
}

namespace nav {

class NavWorld;

// NavMeshAgent.
void Register();
NavWorld& Install(engine::Engine& e);

}  // namespace nav
