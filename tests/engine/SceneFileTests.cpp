/*
 * Builds scenes from JSON through SceneLoader and checks the resulting objects, their fields and
 * the log. Each test registers a scene by name, as a callback or as a file, and loads it at once
 * with EngineInternal::LoadNow. Component types named in the JSON are registered beforehand,
 * because the loader finds them by that text. A bad field or type is logged and the rest still
 * loads, while a scene file that does not parse fails the load and leaves the current scene in
 * place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"

using namespace engine;
using namespace enginetest;

namespace {

// Has one field of each kind the loader is tested on: references given as object paths, a list of
// structs, a vector and a bound operation.
class Linker : public Component {
    LS_COMPONENT(Linker)
public:
    struct Entry {
        std::string key;
        int amount = 0;
        // List elements are JSON objects, so the struct describes its own fields just as a
        // component does.
        static void Describe(Describer<Entry>& d) {
            d.field("key", &Entry::key);
            d.field("amount", &Entry::amount);
        }
    };
    Ref<Transform> target;
    Ref<Recorder> recorder;
    std::vector<Entry> entries;
    Vec3 offset;
    OpBinding onClick;
    // Ties each JSON name to its member. A name not listed here is reported as an unknown field,
    // as 'bogus' is further down.
    static void Describe(Describer<Linker>& d) {
        d.field("target", &Linker::target);
        d.field("recorder", &Linker::recorder);
        d.field("entries", &Linker::entries);
        d.field("offset", &Linker::offset);
        d.field("onClick", &Linker::onClick);
    }
};

TEST(SceneFile, LoadsObjectsFieldsAndReferences) {
    RegisterComponents<Recorder, Linker>();
    Engine e;
    // A points at B/C, which comes later in the file and is inactive, so references can only be
    // resolved once all the objects exist, and must reach inactive ones.
    json scene = json::parse(R"({
      "scene": "T",
      "objects": [
        { "name": "A", "components": [
          { "type": "Linker", "fields": {
              "target": "B/C", "recorder": "B/C", "offset": [1, 2, 3],
              "entries": [ { "key": "x", "amount": 2 } ],
              "onClick": { "target": "B/C", "component": "Recorder", "op": "Ping", "args": [5] } } } ] },
        { "name": "B", "position": [0, 1, 0], "children": [
          { "name": "C", "active": false, "components": [ { "type": "Recorder", "fields": { "label": "c" } } ] } ] }
      ] })");
    LogCapture log;
    e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(e, "T"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    auto l = e.FindPath("A")->GetComponent<Linker>();
    ASSERT_TRUE(l->target);
    EXPECT_EQ(l->target->gameObject().name, "C");
    EXPECT_EQ(l->recorder->label, "c");
    ASSERT_EQ(l->entries.size(), 1u);
    EXPECT_EQ(l->entries[0].amount, 2);
    EXPECT_EQ(l->offset, (Vec3{1, 2, 3}));
    Calls().clear();
    e.FindPath("B/C")->SetActive(true);
    l->onClick.Invoke();
    // The text joins the label "c", the operation Ping and its argument 5. Only the last call is
    // looked at, so anything recorded by the activation before it does not matter.
    EXPECT_EQ(Calls().back(), "c.Ping5");
}

TEST(SceneFile, ErrorsNameFileObjectFieldAndReason) {
    RegisterComponents<Recorder, Linker>();
    Engine e;
    json scene = json::parse(R"({ "objects": [
        { "name": "A", "components": [
          { "type": "Linker", "fields": { "target": "Nowhere", "offset": "up", "bogus": 1 } },
          { "type": "NoSuchType" } ] } ] })");
    LogCapture log;
    // "T.json" is only the name put in front of messages; the scene comes from the parsed text
    // above.
    e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    // The load succeeds despite four mistakes, each of which gets its own message.
    ASSERT_TRUE(engine::EngineInternal::LoadNow(e, "T"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "T.json: A Linker.target: no object at 'Nowhere'"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "T.json: A Linker.offset: expected [x, y, z], got \"up\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, "T.json: A Linker.bogus: no field 'bogus' on Linker"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "T.json: A: unknown component type 'NoSuchType'"));
    EXPECT_NE(e.FindPath("A"), nullptr);  // the rest still loads
}

TEST(SceneFile, BrokenFileLoadsNothingAndKeepsCurrentScene) {
    // Cut short, and a number too large for any type (the parser throws a different error for it).
    for (const char* text :
         {"{ \"objects\": [ { \"name\": ", "{ \"objects\": [ { \"name\": \"A\", \"x\": 1e99999 } ] }"}) {
        SCOPED_TRACE(text);
        Engine e;
        std::string path = std::string(LONGSHOT_BIN_DIR) + "/broken_scene.json";
        FILE* f = fopen(path.c_str(), "w");
        fputs(text, f);
        fclose(f);
        e.scenes.Register("Good", [](Engine& en) { en.CreateObject("Here"); });
        e.scenes.RegisterFile("Broken", path);
        // Puts a scene in place first, so there is something the failed load could wrongly tear
        // down. The log capture starts afterwards and counts the broken load alone.
        engine::EngineInternal::LoadNow(e, "Good");
        LogCapture log;
        EXPECT_FALSE(engine::EngineInternal::LoadNow(e, "Broken"));
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_NE(e.FindPath("Here"), nullptr);
        // The active name must stay as well as the objects, so the file has to be parsed before
        // anything of the old scene is dropped.
        EXPECT_EQ(e.scenes.activeScene(), "Good");
    }
}

// Prefab files are kept parsed between loads; a file changed on disk is read again, and a file
// broken since loads nothing from it.
TEST(SceneFile, PrefabsPlacedAgainFollowTheFileOnDisk) {
    RegisterComponents<Recorder, Linker>();
    std::filesystem::path dir = std::filesystem::path(LONGSHOT_BIN_DIR) / "prefab_reload";
    std::filesystem::create_directories(dir / "prefabs");
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before the next load reads it.
    auto write = [&](const std::string& text) { std::ofstream(dir / "prefabs" / "Crate.json") << text; };
    // First takes the prefab's label as it is, while Second replaces it through an override keyed
    // by component type and then field. Second therefore reads "second" whatever label the file
    // holds.
    json scene = json::parse(R"({ "objects": [
        { "prefab": "Crate", "name": "First" },
        { "prefab": "Crate", "name": "Second", "overrides": { "Recorder": { "label": "second" } } } ] })");
    // Makes a new Engine on every call, so a parse kept from one call to the next has to live
    // outside the engine. A missing object or Recorder shows as "-".
    auto labels = [&] {
        Engine e;
        e.assetsDir = dir.string();
        e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
        engine::EngineInternal::LoadNow(e, "T");
        std::vector<std::string> out;
        for (const char* name : {"First", "Second"}) {
            GameObject* o = e.FindPath(name);
            auto r = o ? o->GetComponent<Recorder>() : nullptr;
            out.push_back(r ? r->label : "-");
        }
        return out;
    };
    write(R"({ "name": "Crate", "components": [ { "type": "Recorder", "fields": { "label": "old" } } ] })");
    EXPECT_EQ(labels(), (std::vector<std::string>{"old", "second"}));
    EXPECT_EQ(labels(), (std::vector<std::string>{"old", "second"}));  // from the kept parse
    // The new label is longer than the old one, so the file's size changes even if both writes get
    // the same timestamp.
    write(R"({ "name": "Crate", "components": [ { "type": "Recorder", "fields": { "label": "renamed" } } ] })");
    EXPECT_EQ(labels(), (std::vector<std::string>{"renamed", "second"}));
    write(R"({ "name": "Crate", "components": [ )");
    LogCapture log;
    // Both come back as "-": a file that no longer parses must not fall back on the parse kept
    // from before.
    EXPECT_EQ(labels(), (std::vector<std::string>{"-", "-"}));
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
