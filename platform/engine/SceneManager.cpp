#include "SceneManager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "Engine.h"
#include "SceneLoader.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) {
    scenes_[name] = Source{std::move(builder), {}};
}
void SceneManager::RegisterFile(const std::string& name, const std::string& path) { scenes_[name] = Source{{}, path}; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    pending_ = name;
    return true;
}

// The worker's side of an asynchronous load. The worker touches nothing but this.
struct AsyncLoadWork {
    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::shared_ptr<const json> parsed;  // written by the worker before `done`
    std::string error;
    std::mutex m;
    std::condition_variable finished;
    void Finish() {
        {
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        finished.notify_all();
    }
    void AwaitDone() {
        std::unique_lock<std::mutex> lock(m);
        finished.wait(lock, [this] { return done.load(); });
    }
};

namespace {

constexpr int kAsyncActivationFrames = 2;

// Reads the file in slices (progress to 0.8 by bytes), then parses it (0.9 when parsed).
void ReadSceneWork(const std::shared_ptr<AsyncLoadWork>& w, const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        w->error = "cannot open file";
        w->Finish();
        return;
    }
    auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    std::string text;
    text.reserve(size);
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (size > 0) w->progress = 0.8f * std::min(1.0f, static_cast<float>(text.size()) / static_cast<float>(size));
    }
    w->parsed = ParseJsonTextKept(path, text, w->error);
    w->progress = 0.9f;
    w->Finish();
}

}  // namespace

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->scene = name;
    async_->work = std::make_shared<AsyncLoadWork>();
    const Source& src = scenes_.at(name);
    if (src.builder) {
        // Built by code on the main thread: nothing to do ahead.
        async_->work->progress = 0.9f;
        async_->work->done = true;
    } else {
        // Detached: a load given up (another load asked, the engine gone) never blocks the game.
        std::thread(ReadSceneWork, async_->work, src.file).detach();
    }
    return async_;
}

void SceneManager::EndOfFrame() {
    if (pending_) {
        std::string name = *pending_;
        pending_.reset();
        if (async_) async_->isDone = true;  // superseded
        async_.reset();
        LoadNow(name);
        return;
    }
    if (async_) AdvanceAsync();
}

void SceneManager::AdvanceAsync() {
    auto op = async_;
    ++op->framesWaited;
    AsyncLoadWork& w = *op->work;
    op->progress = std::min(0.9f, w.progress.load());
    // The switch comes at a set frame, so fixed-step runs stay the same from machine to machine: the
    // work overlaps the frames before it, and the main thread waits out what is left (a hitch, not
    // a different frame). The loading screen is drawn at least once before it.
    if (op->framesWaited < kAsyncActivationFrames || !op->allowSceneActivation) return;
    w.AwaitDone();
    op->progress = 0.9f;
    async_.reset();
    const Source& src = scenes_.at(op->scene);
    bool ok;
    if (src.builder) {
        ok = Switch(op->scene, nullptr);
    } else if (!w.parsed) {
        LogError("Scene '" + op->scene + "' couldn't be loaded from " + src.file + ": " + w.error);
        ok = false;
        if (onLoadFailed) onLoadFailed(op->scene, w.error);
    } else {
        ok = Switch(op->scene, &*w.parsed);
    }
    if (ok) op->progress = 1.0f;
    op->isDone = true;
}

bool SceneManager::LoadNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    if (engine_.RefusedInPass(("Loading scene '" + name + "' at once").c_str())) return false;
    const Source& src = it->second;
    if (src.builder) return Switch(name, nullptr);
    std::string error;
    auto j = ReadJsonFileKept(src.file, error);
    if (!j) {
        LogError("Scene '" + name + "' couldn't be loaded from " + src.file + ": " + error);
        if (onLoadFailed) onLoadFailed(name, error);
        return false;
    }
    return Switch(name, &*j);
}

bool SceneManager::Switch(const std::string& name, const json* parsed) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return false;
    Source src = it->second;  // a copy: a build may register scenes
    bool ok = parsed ? engine_.SwitchScene(name, [&] { SceneLoader(engine_, src.file).BuildScene(*parsed); })
                     : engine_.SwitchScene(name, [&] { src.builder(engine_); });
    if (!ok) return false;
    active_ = name;
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

}  // namespace engine
