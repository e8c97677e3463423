#pragma once
// Scenes by name. Loads take effect at the end of the frame they are asked in; asynchronous loads
// report progress over a few frames first. A name that is not registered is refused with an error:
// a scene name never becomes a file path unchecked.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;

struct AsyncLoad {
    std::string scene;
    float progress = 0;  // 0 .. 0.9 while loading, 1 once the scene is in
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesWaited = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // A scene built by code (tests, tools).
    void Register(const std::string& name, Builder builder);
    // A scene read from a JSON scene file.
    void RegisterFile(const std::string& name, const std::string& path);
    bool IsRegistered(const std::string& name) const { return scenes_.count(name) != 0; }

    // Both refuse unknown names with an error and return false / nullptr.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return active_; }
    bool loadPending() const { return pending_.has_value() || async_ != nullptr; }

    // Engine side.
    void EndOfFrame();
    // Loads at once (the runner's first scene, tests). False when the scene could not be read.
    bool LoadNow(const std::string& name);
    std::function<void(const std::string&)> onSceneLoaded;

private:
    struct Source {
        Builder builder;
        std::string file;
    };
    Engine& engine_;
    std::map<std::string, Source> scenes_;
    std::optional<std::string> pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::string active_;
};

}  // namespace engine
