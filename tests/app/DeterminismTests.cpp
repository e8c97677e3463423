// The same seed, inputs and frame time give the same game: saved state and every transform match.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"

namespace {

using namespace engine;

// What a run leaves behind: the saved state and every object's activity and pose.
struct ObjectState {
    std::string name;
    bool active = false;
    Vec3 position;
    Quat rotation;
    bool operator==(const ObjectState& o) const {
        return name == o.name && active == o.active && position == o.position && rotation == o.rotation;
    }
};
void PrintTo(const ObjectState& s, std::ostream* os) {
    *os << s.name << (s.active ? " active " : " inactive ") << s.position.x << "," << s.position.y << ","
        << s.position.z << " q" << s.rotation.x << "," << s.rotation.y << "," << s.rotation.z << "," << s.rotation.w;
}
struct GameState {
    json saved;
    std::vector<ObjectState> objects;
};

GameState Capture(Engine& e) {
    GameState s;
    s.saved = e.prefs.ToJson();
    for (GameObject* o : e.AllObjects())
        s.objects.push_back({o->name, o->activeInHierarchy(), o->transform().position(), o->transform().rotation()});
    return s;
}

const ObjectState* Named(const GameState& s, const std::string& name) {
    for (auto& o : s.objects)
        if (o.name == name) return &o;
    return nullptr;
}

struct QuestRun {
    GameState start, end;
};

QuestRun PlayQuest(int quest, unsigned seed) {
    Engine::Options opt;
    opt.seed = seed;
    opt.assetsDir = LONGSHOT_ASSETS_DIR;
    Engine e(std::move(opt));
    app::RegisterGameTypes();
    app::InstallModules(e, app::GameConfig{std::string(LONGSHOT_BIN_DIR) + "/determinism-data", true});
    app::RegisterScenes(e);
    e.prefs.SetInt("Tutorial", 1);
    e.prefs.SetInt("Quest", quest);
    e.prefs.SetString("Scene", "MainScene");
    LogCapture quiet;
    EXPECT_TRUE(engine::EngineInternal::LoadNow(e, "MainScene"));
    QuestRun run;
    run.start = Capture(e);
    const float dt = 1.0f / 60.0f;
    for (int f = 0; f < 400; ++f) {
        // Walk, turn and fire a little, the same way every run.
        if (f == 30) e.input.InjectKey(Key::Return, true);
        if (f == 31) e.input.InjectKey(Key::Return, false);
        if (f == 60) e.input.InjectKey(Key::W, true);
        if (f == 200) e.input.InjectKey(Key::W, false);
        if (f % 50 == 10) e.input.InjectMouseDelta({12.0f, -3.0f});
        if (f % 90 == 45) e.input.InjectKey(Key::Mouse0, true);
        if (f % 90 == 47) e.input.InjectKey(Key::Mouse0, false);
        e.Frame(dt);
    }
    run.end = Capture(e);
    return run;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameGame) {
    QuestRun a = PlayQuest(3, 7);
    QuestRun b = PlayQuest(3, 7);
    // The states themselves, object by object, so a difference names the object.
    EXPECT_EQ(a.end.saved, b.end.saved);
    ASSERT_EQ(a.end.objects.size(), b.end.objects.size());
    for (std::size_t i = 0; i < a.end.objects.size(); ++i) EXPECT_EQ(a.end.objects[i], b.end.objects[i]) << i;
    // And the run did something: the player walked and turned, and the state moved on.
    const ObjectState* before = Named(a.start, "Player");
    const ObjectState* after = Named(a.end, "Player");
    ASSERT_TRUE(before && after);
    EXPECT_GT(Vec3::Distance(before->position, after->position), 0.5f);
    EXPECT_FALSE(before->rotation == after->rotation);
    std::size_t moved = 0;
    for (auto& o : a.end.objects)
        if (const ObjectState* s = Named(a.start, o.name); !s || !(*s == o)) ++moved;
    EXPECT_GT(moved, 3u);
}

}  // namespace
