// Console scripts: any text is parsed; whatever parses runs against a small scene for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTypes.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = app::ParseScript(text, "fuzz.txt", error);
    // Text that does not parse is a normal outcome, and no engine is built for it.
    if (!script) return 0;
    engine::Engine e;
    // The scene offers commands a parent with a child, two objects with the component, and a name
    // containing a space.
    engine::GameObject& a = e.CreateObject("Hero");
    a.AddComponent<fuzz::Everything>();
    e.CreateObject("Head", &a.transform());
    e.CreateObject("Enemy 1").AddComponent<fuzz::Everything>();
    std::vector<engine::Key> release;
    bool quit = false;
    app::ScriptRun run{e, release, quit};
    std::size_t n = 0;
    for (auto& c : script->timed) {
        // Runs at most 64 commands, one frame after each, and stops before the next one once a
        // command has set quit.
        if (++n > 64 || quit) break;
        app::RunScriptCommand(run, c);
        e.Frame(1.0f / 60.0f);
    }
    return 0;
}
