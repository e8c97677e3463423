/*
 * Turns JSON scene and prefab documents into live objects in two passes. The first walks the
 * object entries depth first, creating objects and components and setting names, tags, layers and
 * transforms at once, while component fields are only queued. The second loads the queued fields,
 * when the objects they name by path exist. A field that refers to a prefab has a template built
 * on demand, which runs both passes again for that prefab. Parsed documents are shared through a
 * process-wide map under a mutex, because the scene manager's worker thread parses scene files
 * too.
 */
#include "SceneLoader.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>

#include "Engine.h"

namespace engine {

using json = nlohmann::json;

std::optional<json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), error);
}

// The parser is left to throw, and the exception becomes a nullopt with its message. `error` is
// written only on failure, so callers test the result and not the string.
std::optional<json> ParseJsonText(const std::string& text, std::string& error) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // bad syntax, or a number too large for any type
        error = e.what();
        return std::nullopt;
    }
}

namespace {
// Parsed scene and prefab files, kept for the process: a mission loaded again (from the menus, or
// the next quest) does not parse the town again. The text is still read and compared (by size and
// hash), which costs a small part of parsing it, so a file changed on disk is parsed afresh.
struct KeptFile {
    // Both describe the text `doc` was parsed from, not the file on disk.
    std::size_t size = 0, hash = 0;
    std::shared_ptr<const json> doc;
};
std::mutex gKeptMutex;
std::map<std::string, KeptFile>& KeptFiles() {
    static std::map<std::string, KeptFile> files;
    return files;
}
}  // namespace

// The lock is dropped while parsing, so one long parse does not hold up other threads. Two threads
// that miss on the same path both parse, and the later one's entry stays. Replacing an entry is
// harmless to holders of the old document, since they share its ownership. A failed parse leaves
// the earlier entry as it was.
std::shared_ptr<const json> ParseJsonTextKept(const std::string& path, const std::string& text, std::string& error) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    {
        std::lock_guard lock(gKeptMutex);
        auto it = KeptFiles().find(path);
        if (it != KeptFiles().end() && it->second.size == text.size() && it->second.hash == hash) return it->second.doc;
    }
    auto j = ParseJsonText(text, error);
    if (!j) return nullptr;
    auto doc = std::make_shared<const json>(std::move(*j));
    std::lock_guard lock(gKeptMutex);
    KeptFiles()[path] = {text.size(), hash, doc};
    return doc;
}

std::shared_ptr<const json> ReadJsonFileKept(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonTextKept(path, ss.str(), error);
}

// Names are pasted into file paths, so dots, slashes and colons must not pass: "Enemy 2" is
// accepted, "../Enemy" fails at its first character.
bool IsPlainAssetName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

struct SceneLoader::Impl {
    Engine& engine;
    std::string file;
    int errorCount = 0;
    int depth = 0;
    // Prefab files used by this load (one version of each for the whole load), parsed once.
    std::map<std::string, std::shared_ptr<const json>> prefabFiles;
    // One template per prefab name for the whole load. A null entry means it is still being built
    // or has failed, and later lookups return that null without trying again.
    std::map<std::string, GameObject*> templates;
    // Fields waiting for the second pass. The weak pointers let a component or root destroyed in
    // the meantime simply expire.
    struct PendingFields {
        std::weak_ptr<Component> component;
        const json* fields;  // inside the scene or prefab file, which outlive the load's pending list
        std::string file;
        std::string objectPath;
        std::weak_ptr<GameObject> prefabRoot;
    };
    // Order matters: a prefab's own fields are queued before the overrides of its instance, so
    // when both set the same field the override is loaded last and wins.
    std::vector<PendingFields> pending;

    Impl(Engine& e, std::string f) : engine(e), file(std::move(f)) {}

    void Error(const std::string& where, const std::string& reason, const std::string& inFile = "") {
        ++errorCount;
        LogError((inFile.empty() ? file : inFile) + ": " + where + ": " + reason);
    }

    // Three forms of path: "@prefab:Enemy" gives the template "Enemy" (the prefix is 8
    // characters), "./Body/Head" looks for "Body/Head" below the prefab root, and the rest is
    // searched from the scene. Without a prefab root, "." and "./" get no special treatment.
    GameObject* Resolve(const std::string& path, GameObject* prefabRoot) {
        if (path.rfind("@prefab:", 0) == 0) return Template(path.substr(8));
        if (prefabRoot && (path == "." || path.rfind("./", 0) == 0)) {
            if (path == ".") return prefabRoot;
            Transform* t = prefabRoot->transform().Find(path.substr(2));
            return t ? &t->gameObject() : nullptr;
        }
        return engine.FindPath(path);
    }

    GameObject* Template(const std::string& name) {
        auto it = templates.find(name);
        if (it != templates.end()) return it->second;
        if (!IsPlainAssetName(name)) {
            Error("@prefab:" + name, "not a prefab name");
            return nullptr;
        }
        templates[name] = nullptr;  // a prefab that names itself stops here
        GameObject* built = Prefab(name, nullptr);
        if (!built) return nullptr;
        engine.MakeTemplate(*built);
        // Stored before the fields are resolved, so a field inside the prefab that names
        // "@prefab:" with its own name gets this object instead of the null placeholder.
        templates[name] = built;
        ResolvePending();
        return built;
    }

    std::string PrefabPath(const std::string& name) const { return engine.assetsDir + "/prefabs/" + name + ".json"; }

    GameObject* Prefab(const std::string& name, Transform* parent) {
        if (!IsPlainAssetName(name)) {
            Error("prefab '" + name + "'", "not a prefab name");
            return nullptr;
        }
        // Stops a prefab that contains itself, directly or through others. Depth is 0 for the
        // outermost prefab, so 17 levels are built and the 18th is refused.
        if (depth > 16) {
            Error("prefab '" + name + "'", "prefabs nest too deep");
            return nullptr;
        }
        std::string err;
        std::string path = PrefabPath(name);
        auto cached = prefabFiles.find(path);
        // Holding the document here also keeps it alive for the queued field pointers, even if the
        // process-wide entry is replaced during the load.
        if (cached == prefabFiles.end()) {
            auto j = ReadJsonFileKept(path, err);
            if (!j) {
                Error("prefab '" + name + "'", err);
                return nullptr;
            }
            cached = prefabFiles.emplace(path, std::move(j)).first;
        }
        // Nested prefabs add to this map while the reference is in use; std::map insertions do not
        // move existing entries.
        const json& file = *cached->second;
        ++depth;
        GameObject* root = Object(file, parent, path, nullptr, true);
        --depth;
        return root;
    }

    // The three values share one try in this order: a bad rotation leaves the position applied and
    // the scale untouched.
    void ApplyTransform(GameObject& o, const json& j, const std::string& where, const std::string& inFile) {
        LoadContext none;
        try {
            if (j.contains("position")) Codec<Vec3>::Load(o.transform().localPosition, j["position"], none);
            if (j.contains("rotation")) Codec<Quat>::Load(o.transform().localRotation, j["rotation"], none);
            if (j.contains("scale")) Codec<Vec3>::Load(o.transform().localScale, j["scale"], none);
        } catch (const FieldError& e) {
            Error(where + " transform", e.what(), inFile);
        }
    }

    void Components(GameObject& o, const json& list, const std::string& where, const std::string& inFile,
                    GameObject* prefabRoot) {
        if (!list.is_array()) {
            Error(where, "\"components\" must be an array", inFile);
            return;
        }
        for (auto& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                Error(where, "a component needs a \"type\"", inFile);
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            const TypeInfo* t = TypeRegistry::Get().Find(type);
            if (!t || !t->create) {
                Error(where, "unknown component type '" + type + "'", inFile);
                continue;
            }
            // The enabled flag is set before the component joins the object, so it is attached in
            // its intended state. Its fields come later, in ResolvePending.
            auto c = t->create();
            if (cj.contains("enabled")) {
                if (cj["enabled"].is_boolean())
                    c->SetEnabled(cj["enabled"].get<bool>());
                else
                    Error(where + " " + type + ".enabled", "expected a boolean", inFile);
            }
            o.AddComponentInstance(c);
            if (cj.contains("fields"))
                pending.push_back({c, &cj["fields"], inFile, where + " " + type,
                                   prefabRoot ? prefabRoot->weak_from_this() : std::weak_ptr<GameObject>()});
        }
    }

    GameObject* Object(const json& j, Transform* parent, const std::string& inFile, GameObject* prefabRoot,
                       bool isPrefabRoot) {
        if (!j.is_object()) {
            Error(parent ? ObjectPathOf(&parent->gameObject()) : "objects", "an object entry must be a JSON object",
                  inFile);
            return nullptr;
        }
        // The path is looked up now, not queued, so a parent from the same scene must be listed
        // before its children. If it is not found, the entry is dropped with everything below it.
        if (j.contains("parent")) {
            if (!j["parent"].is_string()) {
                Error("objects", "\"parent\" must be a path", inFile);
                return nullptr;
            }
            std::string pp = j["parent"].get<std::string>();
            GameObject* p = Resolve(pp, prefabRoot);
            if (!p) {
                Error(j.value("name", std::string("?")), "no parent object at '" + pp + "'", inFile);
                return nullptr;
            }
            parent = &p->transform();
        }
        GameObject* o = nullptr;
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        // The prefab's whole subtree is built first, then this entry's own keys are applied on
        // top. Keys the entry leaves out keep the prefab's values.
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) {
                Error(name, "\"prefab\" must be a name", inFile);
                return nullptr;
            }
            std::string prefab = j["prefab"].get<std::string>();
            o = Prefab(prefab, parent);
            if (!o) return nullptr;
            if (!name.empty()) o->name = name;
        } else {
            if (name.empty()) {
                Error(parent ? ObjectPathOf(&parent->gameObject()) : "objects", "an object needs a \"name\"", inFile);
                name = "Unnamed";
            }
            o = &engine.CreateObject(name, parent);
        }
        // What "." means for the components and children below: a prefab file's top object is its
        // own root, and other objects inherit the root they were given.
        GameObject* relRoot = isPrefabRoot ? o : prefabRoot;
        std::string where = ObjectPathOf(o);
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                o->tag = j["tag"].get<std::string>();
            else
                Error(where + " tag", "expected a string", inFile);
        }
        if (j.contains("layer")) {
            if (j["layer"].is_number_integer() && j["layer"].get<int>() >= 0 && j["layer"].get<int>() <= 31)
                o->layer = j["layer"].get<int>();
            else
                Error(where + " layer", "expected an integer 0 to 31", inFile);
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                o->SetActive(j["active"].get<bool>());
            else
                Error(where + " active", "expected a boolean", inFile);
        }
        ApplyTransform(*o, j, where, inFile);
        if (j.contains("components")) Components(*o, j["components"], where, inFile, relRoot);
        if (j.contains("children")) {
            if (!j["children"].is_array())
                Error(where, "\"children\" must be an array", inFile);
            else
                for (auto& cj : j["children"]) Object(cj, &o->transform(), inFile, relRoot, false);
        }
        // Comes after components and children because overrides look them up by path and type. It
        // takes `prefabRoot`, not `relRoot`, so an instance placed inside another prefab resolves
        // "." to the enclosing root.
        if (j.contains("overrides")) Overrides(*o, j["overrides"], inFile, prefabRoot);
        return o;
    }

    void Overrides(GameObject& o, const json& ov, const std::string& inFile, GameObject* prefabRoot) {
        std::string where = ObjectPathOf(&o);
        if (!ov.is_object()) {
            Error(where, "\"overrides\" must be an object", inFile);
            return;
        }
        for (auto& [key, fields] : ov.items()) {
            std::string path, type = key;
            // Splits at the last colon: "Body/Head:LocationDamage" gives the path "Body/Head" and
            // the type "LocationDamage", while "AI" has no path and means a component on the
            // object itself.
            auto colon = key.rfind(':');
            if (colon != std::string::npos) {
                path = key.substr(0, colon);
                type = key.substr(colon + 1);
            }
            GameObject* target = &o;
            if (!path.empty()) {
                Transform* t = o.transform().Find(path);
                if (!t) {
                    Error(where, "override names no child '" + path + "'", inFile);
                    continue;
                }
                target = &t->gameObject();
            }
            Component* c = target->GetComponentByType(type);
            if (!c) {
                Error(ObjectPathOf(target), "override names no component '" + type + "'", inFile);
                continue;
            }
            pending.push_back({c->shared_from_this(), &fields, inFile, ObjectPathOf(target) + " " + type,
                               prefabRoot ? prefabRoot->weak_from_this() : o.weak_from_this()});
        }
    }

    void ResolvePending() {
        // The queue is moved out first because loading a field may build a template, which queues
        // its own fields and calls this method again. Looping over `pending` itself would then
        // break its iterators.
        auto list = std::move(pending);
        pending.clear();
        for (auto& p : list) {
            auto c = p.component.lock();
            if (!c) continue;
            if (!p.fields->is_object()) {
                Error(p.objectPath, "\"fields\" must be an object", p.file);
                continue;
            }
            auto root = p.prefabRoot.lock();
            LoadContext ctx;
            // The lambda holds a raw pointer; `root` keeps that object alive until this entry's
            // fields are loaded.
            ctx.resolve = [this, r = root.get()](const std::string& path) { return Resolve(path, r); };
            for (auto& [field, value] : p.fields->items()) {
                // Caught per field, so one bad value is logged and the component's other fields
                // still load.
                try {
                    LoadField(*c, field, value, ctx);
                } catch (const std::exception& e) {
                    Error(p.objectPath + "." + field, e.what(), p.file);
                }
            }
        }
    }
};

SceneLoader::SceneLoader(Engine& engine, std::string fileName)
    : impl_(std::make_shared<Impl>(engine, std::move(fileName))) {}

void SceneLoader::BuildScene(const json& scene) {
    if (!scene.is_object()) {
        impl_->Error("scene", "the file must hold a JSON object");
        return;
    }
    if (scene.contains("settings")) impl_->engine.sceneSettings = scene["settings"];
    if (!scene.contains("objects")) return;
    if (!scene["objects"].is_array()) {
        impl_->Error("scene", "\"objects\" must be an array");
        return;
    }
    for (auto& o : scene["objects"]) impl_->Object(o, nullptr, impl_->file, nullptr, false);
    // Runs only after the last entry is built, so a field of the first object may name the last
    // one.
    impl_->ResolvePending();
}

// Fields are resolved before returning, so the caller gets a filled-in object. Further calls on
// the same loader reuse its prefab documents and templates, and add to the same error count.
GameObject* SceneLoader::BuildPrefab(const std::string& name, Transform* parent) {
    GameObject* o = impl_->Prefab(name, parent);
    impl_->ResolvePending();
    return o;
}

int SceneLoader::errors() const { return impl_->errorCount; }

}  // namespace engine
