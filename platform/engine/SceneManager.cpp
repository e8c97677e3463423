#include "SceneManager.h"

#include "Engine.h"
#include "SceneLoader.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { scenes_[name] = Source{std::move(builder), {}}; }
void SceneManager::RegisterFile(const std::string& name, const std::string& path) { scenes_[name] = Source{{}, path}; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    pending_ = name;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->scene = name;
    return async_;
}

void SceneManager::EndOfFrame() {
    if (pending_) {
        std::string name = *pending_;
        pending_.reset();
        async_.reset();
        LoadNow(name);
        return;
    }
    if (async_) {
        // A few frames of progress, so a loading screen has something to show.
        ++async_->framesWaited;
        async_->progress = std::min(0.9f, 0.3f * static_cast<float>(async_->framesWaited));
        if (async_->framesWaited >= 3 && async_->allowSceneActivation) {
            auto op = async_;
            async_.reset();
            if (LoadNow(op->scene)) op->progress = 1.0f;
            op->isDone = true;
        }
    }
}

bool SceneManager::LoadNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    const Source& src = it->second;
    if (src.builder) {
        Builder b = src.builder;
        engine_.SwitchScene(name, [&] { b(engine_); });
    } else {
        std::string error;
        auto j = ReadJsonFile(src.file, error);
        if (!j) {
            LogError("Scene '" + name + "' couldn't be loaded from " + src.file + ": " + error);
            return false;
        }
        engine_.SwitchScene(name, [&] { SceneLoader(engine_, src.file).BuildScene(*j); });
    }
    active_ = name;
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

}  // namespace engine
