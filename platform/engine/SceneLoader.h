#pragma once
// Reads scene files (assets/scenes/<Name>.json) and prefabs (assets/prefabs/<Name>.json) into
// objects, through the reflection data. Problems are logged with file, object path, field and
// reason; the rest of the file still loads. A file that is not valid JSON loads nothing.
//
// Shape:
//   { "scene": "MainScene", "settings": {...}, "objects": [ OBJECT, ... ] }
//   OBJECT = { "name", "tag", "layer", "active", "position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w],
//              "scale", "components": [ { "type", "enabled", "fields": { ... } } ], "children": [ OBJECT ] }
//          | { "prefab": "Enemy", "name", "parent": "Zones/Zone3", "active", "position", "rotation", "scale",
//              "overrides": { "AI": { "huntPlayer": false }, "Body/Head:LocationDamage": { ... } },
//              "children": [ OBJECT ] }
// References name objects by a path from a scene root ("Canvas/HUD/Timer"); inside a prefab, "." is
// the prefab's root and "./Body/Head" a path below it; "@prefab:Name" is the prefab itself (a template
// for Instantiate).
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Engine;
class GameObject;
class Transform;

// Reads and parses a JSON file; nullopt (with the reason in `error`) when it cannot.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error);
// Parses JSON text (comments allowed) the same way.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, std::string& error);
// The same, kept parsed for the process under `path` while the text stays the same (scene and
// prefab files loaded again and again); nullptr (with the reason in `error`) when it cannot.
std::shared_ptr<const nlohmann::json> ReadJsonFileKept(const std::string& path, std::string& error);
std::shared_ptr<const nlohmann::json> ParseJsonTextKept(const std::string& path, const std::string& text,
                                                        std::string& error);
// A prefab or scene name is a plain name, never a path.
bool IsPlainAssetName(const std::string& name);

class SceneLoader {
public:
    SceneLoader(Engine& engine, std::string fileName);
    // Builds every object of a parsed scene file into the engine (called inside a scene switch).
    void BuildScene(const nlohmann::json& scene);
    // Instantiates prefab `name` under `parent` (nullptr: a root); nullptr on failure (logged).
    GameObject* BuildPrefab(const std::string& name, Transform* parent);
    int errors() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
