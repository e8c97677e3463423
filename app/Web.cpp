#include "Web.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>
#endif

namespace app {

bool WatchedSaveBackend::Commit(bool clearFirst,
                                const std::map<std::string, std::optional<engine::SavedValue>>& changes) {
    bool ok = inner_->Commit(clearFirst, changes);
    if (ok && (clearFirst || !changes.empty())) written_ = true;
    return ok;
}

bool WatchedSaveBackend::TakeWritten() {
    bool w = written_;
    written_ = false;
    return w;
}

namespace web {

namespace {
bool gBackPressed = false;
}

bool TakeBackKey() {
    bool b = gBackPressed;
    gBackPressed = false;
    return b;
}

#ifdef __EMSCRIPTEN__

namespace {
std::function<bool()> gStep;
std::function<int()> gFinish;

void Tick() {
    if (gStep && gStep()) return;
    emscripten_cancel_main_loop();
    int code = gFinish ? gFinish() : 0;
    gStep = nullptr;
    gFinish = nullptr;
    Exited(code);
}
}  // namespace

extern "C" void longshot_web_helpers();

int RunMainLoop(std::function<bool()> step, std::function<int()> finish) {
    longshot_web_helpers();  // keeps SDL's JavaScript helpers in the build
    gStep = std::move(step);
    gFinish = std::move(finish);
    // Every animation frame. This call never returns: emscripten leaves it by throwing, and the
    // exception wrappers on the way out put the stack pointer back above the caller's frame (the
    // engine, the window, the loop's state), where the next calls would write over it. The page
    // puts the stack pointer back here, below that frame, before any more game code runs.
    EM_ASM({ Module.longshot.keepStack($0); }, static_cast<unsigned>(emscripten_stack_get_current()));
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}

void RequestSync() {
    EM_ASM({
        if (Module.longshot) Module.longshot.requestSync();
    });
}

void FirstFrame() {
    EM_ASM({
        if (Module.longshot) Module.longshot.firstFrame();
    });
}

void Exited(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module.longshot) Module.longshot.exited($0);
        },
        code);
}

#else

int RunMainLoop(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish();
}

void RequestSync() {}
void FirstFrame() {}
void Exited(int) {}

#endif

}  // namespace web
}  // namespace app

#ifdef __EMSCRIPTEN__
// Called by the page (the browser's back gesture): the back key, read by the runner's next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void longshot_back() { app::web::gBackPressed = true; }
#endif
