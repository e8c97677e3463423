#pragma once
#include "platform/engine/Engine.h"

namespace render {

class NullRenderer;

// Camera.
void RegisterRenderComponents();
// Registers the components and adds the null renderer (headless runs and tests).
NullRenderer& InstallNullRenderer(engine::Engine& e);

}  // namespace render
