#pragma once
// The scene file format's reference, made from the reflection tables (`longshot --scene-format`
// prints it; docs/scene-format.md is its output and CI checks that the two agree).
#include <string>

namespace app {

// Markdown: every registered component with its fields (JSON kind and default) and operations.
std::string SceneFormatReference();

}  // namespace app
