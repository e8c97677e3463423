#pragma once
#include "platform/engine/Engine.h"

namespace render {

class NullRenderer;
class Renderer;

// Camera, MeshRenderer, Light.
void RegisterRenderComponents();
// Registers the components and adds the null renderer (headless runs and tests).
NullRenderer& InstallNullRenderer(engine::Engine& e);
// Registers the components and adds the OpenGL renderer drawing to the window whose GL 3.3 core
// context is current. When the context cannot build the renderer's programs (logged), the null
// renderer is installed instead and returned.
Renderer& InstallGlRenderer(engine::Engine& e);

}  // namespace render
