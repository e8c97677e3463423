#pragma once
#include "platform/engine/Engine.h"

namespace render {

class NullRenderer;
class Renderer;

// Camera, MeshRenderer, Light, ViewModel.
void Register();
// The renderer is installed by the kind the run needs (InstallNullRenderer, InstallGlRenderer below).
// Registers the components and adds the null renderer (headless runs and tests).
NullRenderer& InstallNullRenderer(engine::Engine& e);
// Registers the components and adds the OpenGL renderer drawing to the window whose GL 3.3 core
// context is current. When the context cannot build the renderer's programs (logged), the null
// renderer is installed instead and returned.
Renderer& InstallGlRenderer(engine::Engine& e);
// The same drawing into a framebuffer of its own (a headless run asked for a screenshot, with an
// offscreen context current). Falls back to the null renderer like InstallGlRenderer.
Renderer& InstallOffscreenGlRenderer(engine::Engine& e);

}  // namespace render
