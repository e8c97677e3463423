// Scene files: any bytes are read as a scene file (through the file reader), built, woken and
// stepped a few frames, then unloaded.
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
        std::string d = "/tmp/longshot-fuzz-scene-" + std::to_string(::getpid());
        (void)!std::system(("mkdir -p '" + d + "/prefabs'").c_str());
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string path = Dir() + "/Fuzz.json";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    engine::Engine::Options o;
    o.assetsDir = Dir();
    engine::Engine e(std::move(o));
    e.scenes.RegisterFile("Fuzz", path);
    e.scenes.Register("Empty", [](engine::Engine&) {});
    if (engine::EngineInternal::LoadNow(e, "Fuzz")) {
        for (int i = 0; i < 3; ++i) e.Frame(1.0f / 60.0f);
        for (auto* obj : e.FindByComponentType("Everything"))
            if (auto c = obj->GetComponent<fuzz::Everything>()) e.Guard(*c, "Use", [&] { c->Use(); });
        engine::SaveFields(*e.CreateObject("Probe").AddComponent<fuzz::Everything>());
        engine::EngineInternal::LoadNow(e, "Empty");
    }
    return 0;
}
