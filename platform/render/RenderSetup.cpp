#include "RenderSetup.h"

#include "Camera.h"
#include "Renderer.h"

namespace render {

void RegisterRenderComponents() { engine::RegisterComponents<Camera>(); }

NullRenderer& InstallNullRenderer(engine::Engine& e) {
    RegisterRenderComponents();
    if (auto* r = e.GetModule<NullRenderer>()) return *r;
    return e.AddModule<NullRenderer>(e);
}

}  // namespace render
