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
    // Runs once per process; creating the prefabs folder creates the scene folder above it as
    // well.
    static const std::string dir = [] {
        std::string d = fuzz::ScratchPath("scene");
        std::filesystem::create_directories(d + "/prefabs");
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string path = Dir() + "/Fuzz.json";
    if (!fuzz::WriteInput(path, data, size)) return 0;
    engine::Engine::Options o;
    o.assetsDir = Dir();
    engine::Engine e(std::move(o));
    e.scenes.RegisterFile("Fuzz", path);
    // Loading this scene at the end is what unloads the fuzzed one.
    e.scenes.Register("Empty", [](engine::Engine&) {});
    // A file that does not load ends the run here, with nothing to step.
    if (engine::EngineInternal::LoadNow(e, "Fuzz")) {
        for (int i = 0; i < 3; ++i) e.Frame(1.0f / 60.0f);
        // Use fires the onUse binding that the scene file itself supplied, so calls described by
        // the input are run too.
        for (auto* obj : e.FindByComponentType("Everything"))
            if (auto c = obj->GetComponent<fuzz::Everything>()) e.Guard(*c, "Use", [&] { c->Use(); });
        // Writes out the fields of a component that still has its defaults; the result is dropped.
        engine::SaveFields(*e.CreateObject("Probe").AddComponent<fuzz::Everything>());
        engine::EngineInternal::LoadNow(e, "Empty");
    }
    return 0;
}
