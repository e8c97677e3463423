#include "Runner.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Bot.h"
#include "GameSetup.h"
#include "Window.h"
#include "platform/engine/Engine.h"
#include "platform/kit/PlayerInput.h"
#include "platform/ui/Modal.h"

namespace app {

namespace {

bool ToDouble(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
template <class I>
bool ToInt(const std::string& s, I& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

engine::json DumpObject(engine::GameObject& o) {
    engine::json comps = engine::json::array();
    for (auto& c : o.components())
        comps.push_back({{"type", c->typeName()}, {"enabled", c->isEnabled()}, {"fields", engine::SaveFields(*c)}});
    return {{"active", o.activeSelf()}, {"activeInHierarchy", o.activeInHierarchy()}, {"components", comps}};
}

}  // namespace

std::optional<RunOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--dump-state") o.dumpState = true;
        else if (a == "--bot") o.bot = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.scriptFile)) return std::nullopt; }
        else if (a == "--seconds") {
            double s;
            if (!value(v) || !ToDouble(v, s) || s < 0) { error = error.empty() ? "--seconds needs a number of seconds" : error; return std::nullopt; }
            o.seconds = s;
        } else if (a == "--frames") {
            long long n;
            if (!value(v) || !ToInt(v, n) || n < 0) { error = error.empty() ? "--frames needs a number of frames" : error; return std::nullopt; }
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(v) || !ToDouble(v, o.dt) || !(o.dt > 0 && o.dt <= 1)) { error = error.empty() ? "--dt needs seconds in (0, 1]" : error; return std::nullopt; }
        } else if (a == "--seed") {
            if (!value(v) || !ToInt(v, o.seed)) { error = error.empty() ? "--seed needs a whole number" : error; return std::nullopt; }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return std::nullopt;
    }
    return o;
}

void Runner::RunCommand(engine::Engine& e, const ScriptCommand& c) {
    using namespace engine;
    const auto& a = c.args;
    auto object = [&](const std::string& path) -> GameObject* {
        GameObject* o = e.FindPath(path);
        if (!o) LogError("script line " + std::to_string(c.line) + ": no object at '" + path + "'");
        return o;
    };
    if (c.verb == "key") {
        Key k = *KeyFromName(a[0]);
        if (a[1] == "down" || a[1] == "press") e.input.InjectKey(k, true);
        if (a[1] == "up") e.input.InjectKey(k, false);
        if (a[1] == "press") releaseNextFrame_.push_back(k);
    } else if (c.verb == "invoke") {
        GameObject* o = object(a[0]);
        if (!o) return;
        Component* comp = o->GetComponentByType(a[1]);
        if (!comp) {
            LogError("script line " + std::to_string(c.line) + ": '" + a[0] + "' has no " + a[1]);
            return;
        }
        std::vector<std::any> args(a.begin() + 3, a.end());
        e.Guard(*comp, a[2].c_str(), [&] { InvokeOperation(*comp, a[2], args); });
    } else if (c.verb == "click") {
        GameObject* o = object(a[0]);
        if (!o) return;
        for (auto& comp : o->components()) {
            const OpInfo* op = comp->type().Op("Click");
            if (op && op->arity == 0) {
                e.Guard(*comp, "Click", [&] { InvokeOperation(*comp, "Click", {}); });
                return;
            }
        }
        LogError("script line " + std::to_string(c.line) + ": '" + a[0] + "' has nothing to click");
    } else if (c.verb == "load") {
        e.scenes.LoadScene(a[0]);
    } else if (c.verb == "dump") {
        if (GameObject* o = object(a[0])) Print("[dump] " + o->Path() + " " + DumpObject(*o).dump());
    } else if (c.verb == "state") {
        Print("[state] " + e.prefs.ToJson().dump());
    } else if (c.verb == "find") {
        for (GameObject* o : e.FindByComponentType(a[0])) Print("[find] " + a[0] + " " + o->Path());
    } else if (c.verb == "quit") {
        quit_ = true;
    }
}

int Runner::Run() {
    using namespace engine;
    // The script is read whole first: a malformed line stops the run before anything happens.
    Script script;
    if (!opt_.scriptFile.empty()) {
        std::ifstream in(opt_.scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "longshot: cannot read script %s\n", opt_.scriptFile.c_str());
            Print("[error] cannot read script " + opt_.scriptFile);
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        auto parsed = ParseScript(ss.str(), opt_.scriptFile, err);
        if (!parsed) {
            Print("[error] " + err);
            std::fprintf(stderr, "longshot: %s\n", err.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }

    std::error_code ec;
    std::filesystem::create_directories(opt_.dataDir, ec);
    std::unique_ptr<SaveBackend> backend;
    auto sqlite = std::make_unique<SqliteSaveBackend>((std::filesystem::path(opt_.dataDir) / "save.db").string());
    if (sqlite->ok())
        backend = std::move(sqlite);
    else
        backend = std::make_unique<MemorySaveBackend>();  // logged already: play on without keeping progress

    Engine::Options eo;
    eo.save = std::move(backend);
    eo.seed = opt_.seed;
    eo.assetsDir = opt_.assetsDir;
    Engine e(std::move(eo));
    e.scenes.onSceneLoaded = [](const std::string& name) { Print("[scene] " + name); };

    std::unique_ptr<Window> window;
    if (!opt_.headless) {
        window = std::make_unique<Window>();
        if (!window->Open("Longshot", 1280, 720)) {
            LogWarning("No display: running headless");
            window.reset();
            opt_.headless = true;
        } else {
            e.screenWidth = window->width();
            e.screenHeight = window->height();
        }
    }

    RegisterGameTypes();
    InstallModules(e, GameConfig{opt_.dataDir, opt_.headless});
    RegisterScenes(e);

    for (auto& s : script.sets) {
        const auto& a = s.args;
        if (a[1] == "int") e.prefs.SetInt(a[0], std::stoi(a[2]));
        else if (a[1] == "float") e.prefs.SetFloat(a[0], std::stof(a[2]));
        else e.prefs.SetString(a[0], a[2]);
    }
    e.prefs.Commit();

    if (!e.scenes.IsRegistered(opt_.scene)) {
        LogError("Scene '" + opt_.scene + "' couldn't be loaded because it is not registered");
        return 2;
    }
    e.scenes.LoadNow(opt_.scene);
    if (opt_.bot) {
        GameObject& bot = e.CreateObject("DemoBot");
        bot.AddComponent<DemoBot>();
        e.DontDestroyOnLoad(bot);
    }

    // Runs stop after the asked frames or seconds (unscaled: frames x dt headless, the clock in a
    // window); a headless run asked for neither stops after a minute.
    long long maxFrames = opt_.frames ? *opt_.frames : -1;
    double maxSeconds = -1;
    if (opt_.headless && !opt_.frames)
        maxFrames = static_cast<long long>((opt_.seconds ? *opt_.seconds : 60.0) / opt_.dt + 0.5);
    else if (opt_.seconds)
        maxSeconds = *opt_.seconds;

    std::size_t next = 0;
    long long frame = 0;
    double unscaled = 0;
    auto last = std::chrono::steady_clock::now();
    while (!quit_ && !e.quitRequested && (maxFrames < 0 || frame < maxFrames) &&
           (maxSeconds < 0 || unscaled + 1e-9 < maxSeconds)) {
        for (Key k : releaseNextFrame_) e.input.InjectKey(k, false);
        releaseNextFrame_.clear();
        while (next < script.timed.size() && script.timed[next].at <= unscaled + 1e-9) RunCommand(e, script.timed[next++]);
        if (quit_) break;
        float dt = static_cast<float>(opt_.dt);
        if (window) {
            // Mouse look while a mission is being played; a free cursor on menus, popups and pauses.
            bool playing = !e.time.paused() && !ui::Modal::Top(e) && e.FindObjectOfType<kit::PlayerInput>();
            window->SetMouseMode(playing || e.input.cursorLock == CursorLock::Locked,
                                 e.input.cursorLock == CursorLock::Confined);
            if (!window->PumpEvents(e.input)) break;
            e.screenWidth = window->width();
            e.screenHeight = window->height();
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        e.Frame(dt);
        if (window) window->Present();
        ++frame;
        unscaled = opt_.headless ? frame * opt_.dt : unscaled + dt;
    }
    // Commands due at the very end still run (a script whose last line is at the run's length).
    while (!quit_ && next < script.timed.size() && script.timed[next].at <= unscaled + 1e-9) RunCommand(e, script.timed[next++]);

    e.Clear();
    e.prefs.Commit();
    if (opt_.dumpState) Print("[state] " + e.prefs.ToJson().dump());
    return 0;
}

}  // namespace app
