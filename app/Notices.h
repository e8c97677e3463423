#pragma once
// What the windowed game shows of its own troubles, drawn over every scene: a banner about the save
// (nothing will be saved, or what was recovered), and a panel when a scene cannot be loaded.
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// A line across the top of the screen that stays through scene loads, until destroyed.
engine::GameObject& ShowSaveNotice(engine::Engine& e, const std::string& text);

// A panel in the scene that is in place: what could not be loaded, and one button (also Escape):
// back to the main menu, or, when the main menu itself is what failed, quit.
void ShowLoadFailure(engine::Engine& e, const std::string& scene, const std::string& reason);

}  // namespace app
