#pragma once
// Scenes by name. Loads take effect at the end of the frame they are asked in. An asynchronous load
// reads and parses the scene file on a worker thread (progress follows the bytes read and the parse)
// and switches on the main thread at the end of the second frame after it was asked, once
// activation is allowed, waiting out any work left then, so fixed-step runs switch on the same frame
// on every machine. Game time plays no part: a time scale of 0 does not hold it. A name that is not
// registered is refused with an error: a scene name never becomes a file path unchecked.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

class Engine;

struct AsyncLoadWork;

struct AsyncLoad {
    std::string scene;
    float progress = 0;   // 0 .. 0.9 while loading (updated each frame from the work), 1 once the scene is in
    bool isDone = false;  // also set when the load failed (logged), so a loading screen never waits forever
    bool allowSceneActivation = true;
    int framesWaited = 0;                 // frames since it was asked
    std::shared_ptr<AsyncLoadWork> work;  // the worker's side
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

    std::function<void(const std::string&)> onSceneLoaded;
    // A registered scene whose file could not be read or parsed (logged already): the scene and why.
    // The scene in place stays; the runner decides what the player sees.
    std::function<void(const std::string& scene, const std::string& reason)> onLoadFailed;

private:
    friend class Engine;
    friend struct EngineInternal;
    void EndOfFrame();
    // Loads at once (EngineInternal::LoadNow). False when refused or the scene could not be read.
    bool LoadNow(const std::string& name);
    // Switches to `name`, built from the parsed file (or its builder when `parsed` is null).
    bool Switch(const std::string& name, const nlohmann::json* parsed);
    void AdvanceAsync();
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
