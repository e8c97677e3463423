#include "Runner.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "Bot.h"
#include "GameSetup.h"
#include "Notices.h"
#include "Web.h"
#include "Window.h"
#include "platform/engine/CharConv.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Version.h"
#include "platform/kit/KitKeys.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenGl.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextTable.h"

namespace app {

namespace {

// A year of play: long enough for any run, small enough that its frame count fits.
constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;
constexpr double kMinDt = 1e-6;

bool ToDouble(const std::string& s, double& v) {
    auto r = engine::FromChars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
template <class I>
bool ToInt(const std::string& s, I& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Flushes after every line so that a program reading the output through a pipe sees it as it
// happens.
void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Frame times after the first second (loading and first uploads are not steady frames). The CPU
// side is the frame without the renderer's drawing, plus the renderer's own CPU work (gathering the
// draw list and the UI's triangles).
struct FrameStats {
    std::vector<double> frame, cpu;
    std::vector<double> stages[render::GlRenderer::Stats::kStages];
    bool staged = false;
    long long drawCalls = 0, culled = 0, shadowRebuilds = 0, triangles = 0, coarse = 0, hidden = 0, merged = 0;
    void Add(const engine::Engine& e, std::chrono::steady_clock::duration d, long long index) {
        if (index < 60) return;
        double ms = std::chrono::duration<double, std::milli>(d).count();
        double cpuMs = ms;
        if (auto* gl = e.GetModule<render::GlRenderer>(); gl && gl->ok()) {
            const auto& s = gl->lastStats();
            cpuMs = ms - s.endFrameMs + s.gatherMs;
            drawCalls += s.drawCalls;
            culled += s.culled;
            shadowRebuilds += s.shadowRebuilds;
            triangles += s.triangles;
            coarse += s.coarse;
            hidden += s.hidden;
            merged += s.merged;
            for (int k = 0; k < render::GlRenderer::Stats::kStages; ++k) {
                stages[k].push_back(s.stageMs[k]);
                staged = staged || s.stageMs[k] > 0;
            }
        }
        frame.push_back(ms);
        cpu.push_back(cpuMs);
    }
    static double Pct(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(std::llround(p * static_cast<double>(v.size() - 1))))];
    }
    std::string Line() const {
        char buf[320];
        double n = frame.empty() ? 1.0 : static_cast<double>(frame.size());
        std::snprintf(buf, sizeof buf,
                      "[perf] frames=%zu frame_median_ms=%.2f frame_p95_ms=%.2f cpu_median_ms=%.2f cpu_p95_ms=%.2f "
                      "draws_per_frame=%.1f culled_per_frame=%.1f shadow_rebuilds=%lld triangles_per_frame=%.0f "
                      "coarse_per_frame=%.1f hidden_per_frame=%.1f merged_per_frame=%.1f",
                      frame.size(), Pct(frame, 0.5), Pct(frame, 0.95), Pct(cpu, 0.5), Pct(cpu, 0.95),
                      static_cast<double>(drawCalls) / n, static_cast<double>(culled) / n, shadowRebuilds,
                      static_cast<double>(triangles) / n, static_cast<double>(coarse) / n,
                      static_cast<double>(hidden) / n, static_cast<double>(merged) / n);
        std::string line = buf;
        if (staged) {
            line += "\n[perf] stage medians ms:";
            for (int k = 0; k < render::GlRenderer::Stats::kStages; ++k) {
                std::snprintf(buf, sizeof buf, " %s=%.2f", render::GlRenderer::StageName(k), Pct(stages[k], 0.5));
                line += buf;
            }
        }
        return line;
    }
};

// The whole script file; a folder, a missing file or one that cannot be read is an error (a
// folder opens as a stream on Linux and would read as an empty script).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read script " + path;
        return false;
    }
    text = ss.str();
    return true;
}

// The save in the data folder. One that cannot be written (another game holds it, a read-only
// folder, a full disk) is still read, so the player sees their progress; it says so once.
std::unique_ptr<engine::SaveBackend> OpenSave(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    auto sqlite = std::make_unique<engine::SqliteSaveBackend>((std::filesystem::path(dataDir) / "save.db").string());
    if (sqlite->ok() || sqlite->readOnly()) return sqlite;
    return std::make_unique<engine::MemorySaveBackend>();  // logged already: play on without keeping progress
}

// The player's preferred languages as the system gives them (the desktop's locale, the browser's
// languages), the first one the game has texts for; English when none.
std::string SystemLanguage() {
    std::string chosen = ui::texts::kEnglish;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l)
            if (std::string lang = ui::texts::ForLocale(l->language);
                lang != ui::texts::kEnglish || l->language == std::string("en")) {
                chosen = lang;
                break;
            }
        SDL_free(locales);
    }
    engine::Log("Texts: the system's language gives \"" + chosen + "\"");
    return chosen;
}

// The window follows the saved display settings (changed on the settings page, or by F11, which
// flips between the window and fullscreen on the desktop and is remembered like any setting).
void FollowDisplaySettings(Window& window, engine::Engine& e) {
    if (window.TakeFullscreenRequest()) {
        kit::PlayerSettings s = kit::PlayerSettings::Load(e.prefs);
        using Mode = kit::PlayerSettings::DisplayMode;
        s.displayMode = s.displayMode == Mode::Windowed ? Mode::Borderless : Mode::Windowed;
        s.Save(e.prefs);
        kit::ApplyPlayerSettings(e, s);
    }
    const kit::PlayerSettings& s = kit::AppliedSettings();
    Window::Display d;
    d.mode = static_cast<Window::Display::Mode>(static_cast<int>(s.displayMode));
    d.width = s.windowWidth;
    d.height = s.windowHeight;
    d.vsync = s.vsync;
    window.ApplyDisplay(d);
}

// A frame cap (a setting): the frame waits out what is left of its share of a second.
[[maybe_unused]] void HoldToFrameCap(int cap, std::chrono::steady_clock::time_point frameStart) {
    if (cap <= 0) return;
    auto share =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / cap));
    auto end = frameStart + share;
    if (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

}  // namespace

const char* UsageText() {
    return "usage: longshot [options]\n"
           "  -h, --help             show this help and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window: null renderer and audio, fixed frame time\n"
           "  --scene NAME           the first scene (default MainMenu)\n"
           "  --data-dir DIR         where save.db and the logs live (default: the per-user data folder)\n"
           "  --seconds S            stop after S seconds of the run\n"
           "  --frames N             stop after N frames (not with --seconds)\n"
           "  --dt SECONDS           headless frame time, 0.000001 to 1 (default 1/60)\n"
           "  --seed N               the random seed (default 1)\n"
           "  --script FILE          console commands to run, one a line (see the README)\n"
           "  --dump-state           print the saved state as JSON at the end\n"
           "  --bot                  the demo bot plays: menus, popups and the quests' targets\n"
           "  --screenshot FILE.png  save the frame drawn at the end (needs --seconds)\n"
           "  --frame-stats          print the median and 95th-percentile frame times at the end\n"
           "  --scene-format         print every scene component's fields and operations (Markdown) and exit\n"
           "environment: LONGSHOT_ASSETS (the game's files), LONGSHOT_AD_* (test ad ids)\n"
           "exit codes: 0 done, 1 the run failed, 2 bad argument or script, 3 game files missing or broken,\n"
           "            4 no display or no OpenGL 3.3 (use --headless)\n";
}

std::string AssetsFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return "no folder " + dir;
    for (const char* need : {"scenes/MainMenu.json", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"})
        if (!fs::is_regular_file(fs::path(dir) / need, ec)) return (fs::path(dir) / need).string() + " is missing";
    return "";
}

void ReportFatal(const RunOptions& options, const std::string& message) {
    std::fprintf(stderr, "longshot: %s\n", message.c_str());
    engine::LogError(message);
    // Started from a desktop menu nobody reads stderr: say it where the player looks.
    if (!options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Longshot", message.c_str(), nullptr);
}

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
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--scene-format")
            o.sceneFormat = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--dump-state")
            o.dumpState = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--frame-stats")
            o.frameStats = true;
        else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ToDouble(v, s) || s < 0 || s > kMaxRunSeconds) {
                error = error.empty() ? "--seconds needs a number of seconds" : error;
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            long long n;
            if (!value(v) || !ToInt(v, n) || n < 0) {
                error = error.empty() ? "--frames needs a number of frames" : error;
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--dt") {
            // A step below a microsecond reads as 0 in the game's single-precision time, and a
            // year of such steps would not fit the frame count.
            if (!value(v) || !ToDouble(v, o.dt) || !(o.dt >= kMinDt && o.dt <= 1)) {
                error = error.empty() ? "--dt needs seconds from 0.000001 to 1" : error;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v) || !ToInt(v, o.seed)) {
                error = error.empty() ? "--seed needs a whole number" : error;
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return std::nullopt;
    }
    if (!o.screenshot.empty()) {
        std::string ext = std::filesystem::path(o.screenshot).extension().string();
        if (ext != ".png" && ext != ".PNG") {
            error = "--screenshot needs a file name ending in .png";
            return std::nullopt;
        }
        if (!o.seconds) {
            error = "--screenshot needs --seconds: the moment of the run to capture";
            return std::nullopt;
        }
    }
    return o;
}

void Runner::RunCommand(engine::Engine& e, const ScriptCommand& c) {
    ScriptRun run{e, releaseNextFrame_, quit_};
    RunScriptCommand(run, c);
}

int Runner::Run() {
    using namespace engine;
    // The script is read whole first: a malformed line stops the run before anything happens.
    // Its invoke lines are checked against the game's component types, so those come first.
    engine::Log("Longshot " + engine::GameVersion());
    if (std::string problem = AssetsFolderProblem(opt_.assetsDir); !problem.empty()) {
        ReportFatal(opt_,
                    "The game's files are incomplete (" + problem + "). Reinstall the game, or set LONGSHOT_ASSETS.");
        return kExitMissingFiles;
    }
    RegisterGameTypes();
    Script script;
    if (!opt_.scriptFile.empty()) {
        std::string text, err;
        // Windowed, the player sees the reason in a message box, not only on a terminal.
        if (!ReadScriptFile(opt_.scriptFile, text, err)) {
            ReportFatal(opt_, err);
            return 2;
        }
        auto parsed = ParseScript(text, opt_.scriptFile, err);
        if (!parsed) {
            ReportFatal(opt_, err);
            return 2;
        }
        script = std::move(*parsed);
    }

    Engine::Options eo;
    eo.save = OpenSave(opt_.dataDir);
#ifdef __EMSCRIPTEN__
    // The page keeps the data folder in the browser's storage: written after each frame that saved.
    auto watched = std::make_unique<WatchedSaveBackend>(std::move(eo.save));
    WatchedSaveBackend* saveWatch = watched.get();
    eo.save = std::move(watched);
#endif
    eo.seed = opt_.seed;
    eo.assetsDir = opt_.assetsDir;
    Engine e(std::move(eo));
    e.scenes.onSceneLoaded = [](const std::string& name) { Print("[scene] " + name); };

    std::unique_ptr<Window> window;
    if (!opt_.headless) {
        window = std::make_unique<Window>();
        window->SetPadMappingsFile((std::filesystem::path(opt_.dataDir) / "gamecontrollerdb.txt").string());
        kit::PlayerSettings saved = kit::PlayerSettings::Load(e.prefs);
        if (!window->Open("Longshot", saved.windowWidth, saved.windowHeight)) {
            // An invisible window would sit unseen at the consent screen: say so and stop.
            ReportFatal(opt_, window->error() + ". Start the game from a desktop session, or run it with --headless.");
            return kExitNoDisplay;
        } else {
            e.screenWidth = window->width();
            e.screenHeight = window->height();
            e.input.SetPixelsPerPoint(window->pixelsPerPoint());
        }
    }

    // A headless screenshot draws with OpenGL into a framebuffer of its own.
    std::unique_ptr<render::OffscreenGl> offscreen;
    if (opt_.headless && (!opt_.screenshot.empty() || opt_.frameStats)) {
        offscreen = std::make_unique<render::OffscreenGl>();
        if (!offscreen->ok()) {
            LogError((opt_.screenshot.empty() ? std::string("Frame stats") : "Screenshot " + opt_.screenshot) +
                     ": no OpenGL context without a window here (" + offscreen->error() + ")");
            return 1;
        }
    }
    InstallModules(e, GameConfig{opt_.dataDir, opt_.headless, offscreen != nullptr});
    if (window && !e.GetModule<render::GlRenderer>()) {
        ReportFatal(opt_,
                    "This computer's graphics cannot draw the game: it needs OpenGL 3.3 (see the lines above). "
                    "Update the graphics driver, or run with --headless.");
        return kExitNoDisplay;
    }
    RegisterScenes(e);

    for (auto& s : script.sets) {
        const auto& a = s.args;
        // Values were range-checked when the script was read.
        if (a[1] == "int")
            e.prefs.SetInt(a[0], static_cast<std::int32_t>(ParseIntArg(a[2], INT32_MIN, INT32_MAX)));
        else if (a[1] == "float")
            e.prefs.SetFloat(a[0], static_cast<float>(ParseFloatArg(a[2], std::numeric_limits<float>::max())));
        else
            e.prefs.SetString(a[0], a[2]);
    }
    // The first start in a window reads in the system's language, where the game has its texts;
    // headless runs (tests, bots) stay in English unless told.
    if (window && !kit::keys::Language.Has(e.prefs)) kit::keys::Language.Set(e.prefs, SystemLanguage());
    e.prefs.Commit();

    if (!e.scenes.IsRegistered(opt_.scene)) {
        LogError("Scene '" + opt_.scene + "' couldn't be loaded because it is not registered");
        return 2;
    }
    ShowSaveState(e, window != nullptr);
    e.scenes.onLoadFailed = [this](const std::string& scene, const std::string& reason) {
        loadFailures_.push_back({scene, reason});
    };
    engine::EngineInternal::LoadNow(e, opt_.scene);
    FrameStats stats;
    if (opt_.frameStats)
        if (auto* gl = e.GetModule<render::GlRenderer>()) gl->finishEachFrame = true;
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
        maxFrames = std::llround((opt_.seconds ? *opt_.seconds : 60.0) / opt_.dt);
    else if (opt_.seconds)
        maxSeconds = *opt_.seconds;

    std::size_t next = 0;
    long long frame = 0;
    bool screenshotSaved = false;
    bool screenshotTried = false;
    auto SaveScreenshot = [&](Engine& en, const std::string& path) {
        screenshotTried = true;
        auto* gl = en.GetModule<render::GlRenderer>();
        if (!gl || !gl->ok()) {
            LogError("Screenshot " + path + ": nothing is drawn with OpenGL in this run");
            return false;
        }
        return gl->SavePng(path);
    };
    double unscaled = 0;
    auto last = std::chrono::steady_clock::now();
    // One frame; false when the run is over. The browser's page calls it once per animation frame.
    auto step = [&]() -> bool {
        if (!(!quit_ && !e.quitRequested && !(ReportLoadFailures(e, window != nullptr) && opt_.headless) &&
              (maxFrames < 0 || frame < maxFrames) && (maxSeconds < 0 || unscaled + 1e-9 < maxSeconds)))
            return false;
        if (saveNotice_ && unscaled >= saveNoticeUntil_) {
            e.Destroy(*saveNotice_);
            saveNotice_ = nullptr;
        }
        if (window) ShowSavingStopped(e);
        for (Key k : releaseNextFrame_) e.input.InjectKey(k, false);
        releaseNextFrame_.clear();
        if (web::TakeBackKey()) {  // the page's back gesture
            e.input.InjectKey(Key::Escape, true);
            releaseNextFrame_.push_back(Key::Escape);
        }
        while (next < script.timed.size() && script.timed[next].at <= unscaled + 1e-9)
            RunCommand(e, script.timed[next++]);
        if (quit_) return false;
        float dt = static_cast<float>(opt_.dt);
        if (window) {
            // Mouse look while a mission is being played; a free cursor on menus, popups and pauses.
            // Holding Left Alt frees the pointer for the HUD's buttons.
            bool playing = !e.time.paused() && !ui::Modal::Top(e) && e.FindObjectOfType<kit::PlayerInput>() &&
                           !e.input.GetKey(Key::LeftAlt);
            // Only a mouse is captured: a finger on a touch screen never asks for the pointer (a
            // browser would take the tap for a pointer-lock request).
            window->SetMouseMode((playing || e.input.cursorLock == CursorLock::Locked) && window->mouseInUse(),
                                 e.input.cursorLock == CursorLock::Confined);
            if (!window->PumpEvents(e.input)) return false;
            FollowDisplaySettings(*window, e);
            e.screenWidth = window->width();
            e.screenHeight = window->height();
            e.input.SetPixelsPerPoint(window->pixelsPerPoint());
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
#ifndef NDEBUG
        // Debug builds in a window: F5 reads the current scene file again, for editing it by hand.
        if (window && e.input.GetKeyDown(Key::F5) && !e.scenes.activeScene().empty() && !e.scenes.loadPending()) {
            Log("Reloading scene " + e.scenes.activeScene() + " from its file");
            e.scenes.LoadScene(e.scenes.activeScene());
        }
#endif
        auto frameStart = std::chrono::steady_clock::now();
        e.Frame(dt);
        if (opt_.frameStats) stats.Add(e, std::chrono::steady_clock::now() - frameStart, frame);
        ++frame;
        unscaled = opt_.headless ? frame * opt_.dt : unscaled + dt;
        // The frame that ends the run is the one the screenshot keeps (read before it is shown).
        bool last = (maxFrames >= 0 && frame >= maxFrames) || (maxSeconds >= 0 && unscaled + 1e-9 >= maxSeconds);
        if (last && !opt_.screenshot.empty()) screenshotSaved = SaveScreenshot(e, opt_.screenshot);
#ifdef __EMSCRIPTEN__
        if (saveWatch->TakeWritten()) web::RequestSync();
#endif
        if (window) {
            window->Present();
#ifndef __EMSCRIPTEN__
            HoldToFrameCap(kit::AppliedSettings().frameCap, frameStart);  // the page's frames are the browser's
#endif
        }
        return true;
    };
    // After the last frame.
    auto finish = [&]() -> int {
        // Commands due at the very end still run (a script whose last line is at the run's length).
        while (!quit_ && next < script.timed.size() && script.timed[next].at <= unscaled + 1e-9)
            RunCommand(e, script.timed[next++]);

        if (opt_.frameStats) Print(stats.Line());
        engine::EngineInternal::Clear(e);
        e.prefs.Flush();
#ifdef __EMSCRIPTEN__
        if (saveWatch->TakeWritten()) web::RequestSync();
#endif
        if (opt_.dumpState)
            Print("[state] " + e.prefs.ToJson().dump(-1, ' ', false, engine::json::error_handler_t::replace));
        if (loadFailed_ && opt_.headless) return kExitMissingFiles;
        if (!opt_.screenshot.empty() && !screenshotSaved) {
            if (!screenshotTried) LogError("Screenshot " + opt_.screenshot + ": the run ended before its last frame");
            return 1;
        }
        return 0;
    };
    return web::RunMainLoop(step, finish);
}

void Runner::ShowSaveState(engine::Engine& e, bool windowed) {
    // The log has it already; a window also shows it where the player looks. A read-only save is
    // said for the whole run, what a salvage recovered for a while.
    std::string notice = e.prefs.backend().notice();
    if (notice.empty() || !windowed) return;
    saveNotice_ = &ShowSaveNotice(e, notice);
    saveNoticeUntil_ = e.prefs.backend().readOnly() ? std::numeric_limits<double>::infinity() : 20.0;
}

void Runner::ShowSavingStopped(engine::Engine& e) {
    // While commits fail (a disk filled in play), the player is told their progress waits in memory.
    if (e.prefs.failing() && !savingStopped_)
        savingStopped_ = &ShowSaveNotice(e, ui::Tr("notice.save_stopped"));
    else if (!e.prefs.failing() && savingStopped_) {
        e.Destroy(*savingStopped_);
        savingStopped_ = nullptr;
    }
}

bool Runner::ReportLoadFailures(engine::Engine& e, bool windowed) {
    for (auto& [scene, reason] : loadFailures_) {
        loadFailed_ = true;
        std::string line = "The scene '" + scene + "' could not be loaded (" + reason + ")";
        if (!windowed) {
            // A run that cannot reach its scene is a failed run, not an empty one that exits 0.
            std::fprintf(stderr, "longshot: %s: the run stops\n", line.c_str());
            engine::LogError(line + ": the run stops");
        } else {
            ShowLoadFailure(e, scene, reason);
        }
    }
    loadFailures_.clear();
    return loadFailed_;
}

}  // namespace app
