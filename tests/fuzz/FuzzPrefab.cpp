// Prefabs: any bytes are read as prefab "Fuzz" and instantiated twice (into a scene and under an
// object), then copied with Instantiate and stepped.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzTypes.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"

namespace {
std::string Dir() {
    static const std::string dir = [] {
        std::string d = fuzz::ScratchPath("prefab");
        std::filesystem::create_directories(d + "/prefabs");
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    if (!fuzz::WriteInput(Dir() + "/prefabs/Fuzz.json", data, size)) return 0;
    engine::Engine::Options o;
    o.assetsDir = Dir();
    engine::Engine e(std::move(o));
    e.scenes.Register("S", [](engine::Engine& en) {
        engine::SceneLoader loader(en, "fuzz-scene");
        loader.BuildPrefab("Fuzz", nullptr);
        engine::GameObject& holder = en.CreateObject("Holder");
        loader.BuildPrefab("Fuzz", &holder.transform());
    });
    engine::EngineInternal::LoadNow(e, "S");
    for (engine::GameObject* r : std::vector<engine::GameObject*>(e.roots()))
        if (r->name != "Holder") e.Instantiate(*r);
    for (int i = 0; i < 2; ++i) e.Frame(1.0f / 60.0f);
    return 0;
}
