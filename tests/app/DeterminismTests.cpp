// The same seed, inputs and frame time give the same game: saved state and every transform match.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/GameSetup.h"
#include "platform/engine/Engine.h"

namespace {

using namespace engine;

std::string Fingerprint(Engine& e) {
    std::string s = e.prefs.ToJson().dump();
    char buf[160];
    for (GameObject* o : e.AllObjects()) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        std::snprintf(buf, sizeof buf, "|%s %d %.5f %.5f %.5f %.5f %.5f %.5f %.5f", o->name.c_str(),
                      o->activeInHierarchy() ? 1 : 0, p.x, p.y, p.z, q.x, q.y, q.z, q.w);
        s += buf;
    }
    return s;
}

std::string PlayQuest(int quest, unsigned seed) {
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
    EXPECT_TRUE(e.scenes.LoadNow("MainScene"));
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
    return Fingerprint(e);
}

TEST(Determinism, SameSeedAndInputsGiveTheSameGame) {
    std::string a = PlayQuest(3, 7);
    std::string b = PlayQuest(3, 7);
    EXPECT_EQ(std::hash<std::string>{}(a), std::hash<std::string>{}(b));
    EXPECT_EQ(a, b);
}

}  // namespace
