#include "RenderSetup.h"

#include "Camera.h"
#include "Figure.h"
#include "GlRenderer.h"
#include "GrassField.h"
#include "MeshRenderer.h"
#include "Renderer.h"
#include "Sway.h"
#include "TimeOfDay.h"
#include "UiDraw.h"
#include "UiPictures.h"
#include "WeaponModels.h"

namespace render {

void Register() {
    engine::RegisterComponents<Camera, MeshRenderer, Light, ViewModel, TimeOfDay, Figure, Sway, GrassField>();
}

NullRenderer& InstallNullRenderer(engine::Engine& e) {
    Register();
    if (auto* r = e.GetModule<NullRenderer>()) return *r;
    return e.AddModule<NullRenderer>(e);
}

namespace {
// Texts are drawn in the font that ships with the game, never one at a system path; the UI's
// pictures come from the game's own textures.
void UseGameFonts(const engine::Engine& e) {
    if (!e.assetsDir.empty()) FontAtlas::FontDir() = e.assetsDir + "/fonts";
    if (!e.assetsDir.empty()) UiPictures::Folder() = e.assetsDir + "/textures";
}
}  // namespace

Renderer& InstallGlRenderer(engine::Engine& e) {
    Register();
    UseGameFonts(e);
    if (auto* r = e.GetModule<GlRenderer>()) return *r;
    {
        // Built aside first: a renderer that cannot draw must not stay installed.
        GlRenderer probe(e, true);
        if (!probe.ok()) return InstallNullRenderer(e);
    }
    auto& r = e.AddModule<GlRenderer>(e, true);
    engine::Log("Renderer: " + GlRenderer::Describe());
    return r;
}

Renderer& InstallOffscreenGlRenderer(engine::Engine& e) {
    Register();
    UseGameFonts(e);
    if (auto* r = e.GetModule<GlRenderer>()) return *r;
    {
        GlRenderer probe(e, false);
        if (!probe.ok()) return InstallNullRenderer(e);
    }
    auto& r = e.AddModule<GlRenderer>(e, false);
    r.UseOffscreenTarget();
    engine::Log("Renderer: " + GlRenderer::Describe() + " (offscreen)");
    return r;
}

}  // namespace render
