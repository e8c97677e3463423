#pragma once
// An engine over the game's own assets folder, with the modules every scene test needs: the UI's
// input, silent audio and no drawing. Scene tests add physics and navigation when theirs need them.
#include <memory>

#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSetup.h"
#include "platform/ui/UiSetup.h"

namespace testsupport {

inline std::unique_ptr<engine::Engine> MakeAssetEngine() {
    engine::Engine::Options o;
    o.assetsDir = LONGSHOT_ASSETS_DIR;
    auto e = std::make_unique<engine::Engine>(std::move(o));
    e->assetsDir = LONGSHOT_ASSETS_DIR;
    ui::Install(*e);
    audio::Install(*e, true);
    render::InstallNullRenderer(*e);
    return e;
}

}  // namespace testsupport
