// The runner plays quests of the real "MainScene" from a script, as a player's session would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/RunCommand.h"

namespace {

struct Result : testing_common::CommandOutput {
    // The added newline ties the match to the end of a line, so "Level Play3" is not found in
    // "Level Play30". The start of the line is not checked.
    bool Has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
    // The first output line that starts with `prefix` at or after `from`.
    std::string LineStarting(const std::string& prefix, std::size_t from = 0) const {
        // A hit in the middle of a line is passed over and the search goes on one character later;
        // a hit counts at the very start of the output or right after a newline. The returned line
        // has no newline.
        for (std::size_t at = out.find(prefix, from); at != std::string::npos; at = out.find(prefix, at + 1))
            if (at == 0 || out[at - 1] == '\n') return out.substr(at, out.find('\n', at) - at);
        // An empty result means no such line, which is how the test shows that no "[error]" line
        // was printed.
        return "";
    }
};

Result RunGame(const std::string& args) { return {testing_common::RunGame(args)}; }

// The process ID keeps test processes running at the same time apart, and emptying the folder
// first keeps old saved data from changing the result.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_mission_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(MissionScenario, WinningQuestThreeAndGoingOn) {
    const auto dir = TempDir();
    const auto script = dir / "quest3.txt";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the game starts.
    std::ofstream(script) << "set Tutorial int 1\n"
                             "set Quest int 3\n"
                             "set TotalScore int 1200\n"
                             "at 0.5 click PopupCanvas/InfoPopUp/Ok\n"
                             "at 1 invoke GameManager LevelManager targetKilled Leader\n"
                             "at 1 invoke GameManager LevelManager targetKilled Bodyguard\n"
                             "at 1.5 invoke GameManager LevelManager targetKilled Bodyguard\n"
                             "at 8 dump PopupCanvas/SuccessPopUp\n"
                             "at 8 dump Player\n"
                             "at 8 state\n"
                             "at 9 click PopupCanvas/SuccessPopUp/Next\n"
                             "at 10 state\n";
    // Eleven seconds leave room for the last script step at 10.
    const Result r = RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " +
                             script.string() + " --seconds 11");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.LineStarting("[error]"), "") << r.out;
    EXPECT_TRUE(r.Has("[analytics] Level Play3")) << r.out;
    EXPECT_TRUE(r.Has("[analytics] Level Success3")) << r.out;
    const std::string popup = r.LineStarting("[dump] PopupCanvas/SuccessPopUp");
    EXPECT_NE(popup.find("\"active\":true"), std::string::npos) << popup;
    // The result popup's pause: the player controller answered one pause toggle.
    const std::string player = r.LineStarting("[dump] Player");
    EXPECT_NE(player.find("\"pauseToggles\":1"), std::string::npos) << player;
    const std::string won = r.LineStarting("[state]");
    // The 1200 coins from the script plus 500 for the win; "Quest" is still 3 here because Next
    // has not been clicked yet.
    EXPECT_NE(won.find("\"TotalScore\":1700"), std::string::npos) << won;
    EXPECT_NE(won.find("\"Quest\":3"), std::string::npos) << won;
    // The search starts behind the first state line; otherwise it would return that same line
    // again.
    const std::string after = r.LineStarting("[state]", r.out.find(won) + won.size());
    EXPECT_NE(after.find("\"Quest\":4"), std::string::npos) << after;
    EXPECT_NE(after.find("\"SavedQuest\":4"), std::string::npos) << after;
    EXPECT_TRUE(r.Has("[scene] CrazyLevelScene")) << r.out;
}

// The quests whose target runs when shots ring out: one shot that hits no one, and the target runs
// (in the running pose, all the way) until he escapes, which fails the quest with its reason.
TEST(MissionScenario, AnUnhinderedFleeingTargetEscapesAndTheQuestFailsWithItsReason) {
    struct Case {
        int quest;
        const char* runner;
    };
    for (const Case c : {Case{3, "Leader"}, Case{4, "Driver"}}) {
        SCOPED_TRACE(c.runner);
        const auto dir = TempDir();
        const auto script = dir / "flee.txt";
        std::ofstream(script) << "set Tutorial int 1\n"
                                 "set Quest int "
                              << c.quest
                              << "\n"
                                 "set SelectedWeapon int 4\n"
                                 "at 1.4 dump "
                              << c.runner
                              << "\n"
                                 "at 1.5 click PopupCanvas/InfoPopUp/Ok\n"
                                 "at 2.7 key Mouse0 press\n"
                                 "at 5 dump "
                              << c.runner
                              << "\n"
                                 "at 8 dump "
                              << c.runner
                              << "\n"
                                 "at 30 dump PopupCanvas/FailPopUp/Reason\n"
                                 "at 30.1 quit\n";
        const Result r = RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " +
                                 script.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.LineStarting("[error]"), "") << r.out;
        const std::string prefix = std::string("[dump] ") + c.runner + " ";
        const std::string before = r.LineStarting(prefix);
        EXPECT_NE(before.find("\"evasion\":false"), std::string::npos) << before;
        std::size_t at = r.out.find(before) + before.size();
        for (int k = 0; k < 2; ++k) {
            const std::string running = r.LineStarting(prefix, at);
            EXPECT_NE(running.find("\"evasion\":true"), std::string::npos) << running;
            EXPECT_NE(running.find("\"current\":\"run\""), std::string::npos) << running;
            at = r.out.find(running, at) + running.size();
        }
        EXPECT_TRUE(r.Has("[analytics] Level Failed" + std::to_string(c.quest))) << r.out;
        const std::string reason = r.LineStarting("[dump] PopupCanvas/FailPopUp/Reason");
        EXPECT_NE(reason.find(std::string("\"text\":\"") + c.runner + " escaped.\""), std::string::npos) << reason;
    }
}

// Shot in time, the running leader dies on his way: his death is reported and no escape follows.
TEST(MissionScenario, TheFleeingLeaderShotInTimeDiesRunning) {
    const auto dir = TempDir();
    const auto script = dir / "kill.txt";
    std::ofstream(script) << "set Tutorial int 1\nset Quest int 3\nset SelectedWeapon int 4\n"
                             "at 1.5 click PopupCanvas/InfoPopUp/Ok\n"
                             "at 2.7 key Mouse0 press\n"
                             "at 6 dump Leader\n"
                             "at 6.1 invoke \"Leader/Head\" LocationDamage ApplyDamage 100 0,0,1 -196,20,206 "
                             "Player/CameraRig/MainCamera/Weapons true false\n"
                             "at 30 dump PopupCanvas/FailPopUp\n"
                             "at 30.1 quit\n";
    const Result r =
        RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string running = r.LineStarting("[dump] Leader");
    EXPECT_NE(running.find("\"evasion\":true"), std::string::npos) << running.substr(0, 300);
    EXPECT_NE(running.find("\"current\":\"run\""), std::string::npos);
    EXPECT_TRUE(r.Has("[log] Leader")) << r.out;  // the target report of his death
    EXPECT_FALSE(r.Has("[analytics] Level Failed3")) << r.out;
    const std::string popup = r.LineStarting("[dump] PopupCanvas/FailPopUp");
    EXPECT_NE(popup.find("\"active\":false"), std::string::npos) << popup.substr(0, 200);
}

// Fair starts: a player who leaves the briefing open is neither hurt nor seen in any quest (the
// drop-in's hunters included).
TEST(MissionScenario, NoEnemyHurtsThePlayerBeforeStart) {
    for (int q = 1; q <= 9; ++q) {
        SCOPED_TRACE("quest " + std::to_string(q));
        const auto dir = TempDir();
        const auto script = dir / "wait.txt";
        std::ofstream(script) << "set Tutorial int 1\nset Quest int " << q
                              << "\nset SelectedWeapon int 4\nat 40 dump Player\nat 40.1 quit\n";
        const Result r = RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " +
                                 script.string());
        ASSERT_EQ(r.code, 0) << r.out;
        const std::string player = r.LineStarting("[dump] Player");
        EXPECT_NE(player.find("\"hitPoints\":100.0"), std::string::npos) << player.substr(0, 400);
        EXPECT_NE(player.find("\"alerts\":0"), std::string::npos);
    }
}

// Every quest's minimap marks where its open objectives are once the quest starts: people to deal
// with, the cases to pick up in quest 7, and the places: the photo spot, where a runner makes for,
// the hedges the last hunters wait behind, the depot to wreck, the witness to keep alive. The target panel points at
// the first objective.
TEST(MissionScenario, TheMinimapAndTheTargetPanelMarkTheOpenObjectivesOfEveryQuest) {
    const int people[] = {2, 3, 1, 3, 2, 2, 1, 3, 1, 6, 3};
    const int places[] = {1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1};
    for (int q = 0; q <= 10; ++q) {
        SCOPED_TRACE("quest " + std::to_string(q));
        const double start = q == 0 ? 12.5 : 1.5;  // quest 0's intro comes first
        const auto dir = TempDir();
        const auto script = dir / "map.txt";
        std::ofstream(script) << "set Tutorial int 1\nset Quest int " << q << "\nat " << start
                              << " click PopupCanvas/InfoPopUp/Ok\nat " << start + 1
                              << " dump HUDCanvas/HudPanel/Minimap\nat " << start + 1
                              << " dump HUDCanvas/HudPanel/TargetPanelFrame/Targets\nat " << start + 1.1 << " quit\n";
        const Result r = RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " +
                                 script.string());
        ASSERT_EQ(r.code, 0) << r.out;
        const std::string map = r.LineStarting("[dump] HUDCanvas/HudPanel/Minimap");
        EXPECT_NE(map.find("\"targetsShown\":" + std::to_string(people[q])), std::string::npos) << map.substr(0, 300);
        EXPECT_NE(map.find("\"placesShown\":" + std::to_string(places[q])), std::string::npos) << map.substr(0, 300);
        const std::string panel = r.LineStarting("[dump] HUDCanvas/HudPanel/TargetPanelFrame/Targets");
        EXPECT_NE(panel.find("\"placesShown\":" + std::to_string(places[q])), std::string::npos) << panel;
        // An arrow and metres ("\u2197 140 m"): the first objective is in the level and pointed at.
        const std::size_t at = panel.find("\"firstBearing\":\"");
        ASSERT_NE(at, std::string::npos) << panel;
        const std::string bearing = panel.substr(at + 16, panel.find('"', at + 16) - at - 16);
        EXPECT_TRUE(bearing.size() > 4 && bearing.substr(bearing.size() - 2) == " m") << bearing;
    }
}

// The level's small actors, each where it serves a quest or the town, doing its part in play.
struct Actors {
    Result r;
    // The [dump] or [find] lines for `path` in order of output.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (std::size_t at = r.out.find(prefix); at != std::string::npos; at = r.out.find(prefix, at + 1))
            if (at == 0 || r.out[at - 1] == '\n') out.push_back(r.out.substr(at, r.out.find('\n', at) - at));
        return out;
    }
    // The object's own position, forward or up: the last one in its dump (its components' come first).
    static std::vector<float> Vector(const std::string& dump, const std::string& key) {
        const std::string tag = "\"" + key + "\":[";
        const std::size_t at = dump.rfind(tag);
        std::vector<float> v;
        if (at == std::string::npos) return v;
        std::stringstream in(dump.substr(at + tag.size()));
        for (float f; v.size() < 3 && in >> f;) {
            v.push_back(f);
            in.ignore(1);
        }
        return v;
    }
};

Actors PlayActors(int quest, const std::string& lines) {
    const auto dir = TempDir();
    const auto script = dir / "actors.txt";
    std::ofstream(script) << "set Tutorial int 1\nset Quest int " << quest << "\nset SelectedWeapon int 4\n" << lines;
    return {
        RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " + script.string())};
}

TEST(MissionScenario, QuestZerosPhotoSpotIsMarkedUntilThePlayerStepsIn) {
    // The diamond turned to the camera over the spot; stepping in takes it away and bursts it.
    const Actors a = PlayActors(0,
                                "at 12.5 click PopupCanvas/InfoPopUp/Ok\n"
                                "at 12.8 find OnInteraction\nat 12.8 find BillBoard\nat 12.8 find TriangleExplosion1\n"
                                "at 12.8 dump PhotoTrigger/SpotMarker/Diamond\n"
                                "at 13 key W down\nat 13.6 dump PhotoTrigger/SpotMarker/Diamond\nat 15 key W up\n"
                                "at 15.1 find OnInteraction\nat 15.1 find MeshFilter\n"
                                "at 17 find TriangleExplosion1\nat 17.1 quit\n");
    ASSERT_EQ(a.r.code, 0) << a.r.out;
    EXPECT_EQ(a.Lines("[find] OnInteraction"),
              std::vector<std::string>{"[find] OnInteraction PhotoTrigger/SpotMarker"});
    EXPECT_EQ(a.Lines("[find] BillBoard"),
              std::vector<std::string>{"[find] BillBoard PhotoTrigger/SpotMarker/Diamond"});
    // The diamond keeps its face to the camera as the player walks up.
    const auto turned = a.Lines("[dump] PhotoTrigger/SpotMarker/Diamond");
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_NE(Actors::Vector(turned[0], "forward"), Actors::Vector(turned[1], "forward"));
    // Fired once and gone, the burst flying in pieces, and the burst itself gone a second later.
    EXPECT_EQ(a.Lines("[find] TriangleExplosion1").size(), 1u);
    int pieces = 0;
    for (const auto& l : a.Lines("[find] MeshFilter"))
        pieces += l.find("/Triangle ") != std::string::npos || l.find(" Triangle ") != std::string::npos;
    EXPECT_GT(pieces, 3) << a.r.out.substr(a.r.out.find("[find] MeshFilter"), 400);
    EXPECT_EQ(a.r.LineStarting("[error]"), "");
}

TEST(MissionScenario, TheSmallActorsOfTheDropInTheMarketTheVillaAndTheFieldsDoTheirPart) {
    {
        SCOPED_TRACE("quest 5: the landing beacon goes when the player touches down");
        const Actors a = PlayActors(5,
                                    "at 1.5 click PopupCanvas/InfoPopUp/Ok\nat 2 find DestroyOnTouch\n"
                                    "at 7 find DestroyOnTouch\nat 7 dump Player\nat 7.1 quit\n");
        ASSERT_EQ(a.r.code, 0) << a.r.out;
        EXPECT_EQ(a.Lines("[find] DestroyOnTouch"), std::vector<std::string>{"[find] DestroyOnTouch LandingBeacon"});
        const auto at = Actors::Vector(a.r.LineStarting("[dump] Player"), "position");
        ASSERT_EQ(at.size(), 3u);
        EXPECT_LT(at[1], 4.0f);  // down on the field, not still in the air
    }
    {
        SCOPED_TRACE("quest 3: the fishmonger flinches at the first shot");
        const Actors a = PlayActors(3,
                                    "at 1.5 click PopupCanvas/InfoPopUp/Ok\nat 2 dump Fishmonger\n"
                                    "at 2.2 key Mouse1 down\nat 2.7 key Mouse0 press\nat 3 dump Fishmonger\n"
                                    "at 3.1 quit\n");
        ASSERT_EQ(a.r.code, 0) << a.r.out;
        const auto dumps = a.Lines("[dump] Fishmonger");
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_NE(dumps[0].find("\"current\":\"idle\""), std::string::npos) << dumps[0].substr(0, 400);
        EXPECT_NE(dumps[1].find("\"current\":\"hit\""), std::string::npos) << dumps[1].substr(0, 400);
    }
    {
        SCOPED_TRACE("quest 9: the drone circles the villa; the windmill's sails turn");
        const Actors a = PlayActors(9,
                                    "at 1.5 click PopupCanvas/InfoPopUp/Ok\nat 2 dump Drone\n"
                                    "at 2 dump Level/Town/Fields/Windmill/Sails\nat 4 dump Drone\n"
                                    "at 4 dump Level/Town/Fields/Windmill/Sails\nat 4.1 quit\n");
        ASSERT_EQ(a.r.code, 0) << a.r.out;
        const auto drone = a.Lines("[dump] Drone");
        ASSERT_EQ(drone.size(), 2u);
        const auto p0 = Actors::Vector(drone[0], "position"), p1 = Actors::Vector(drone[1], "position");
        ASSERT_EQ(p0.size(), 3u);
        ASSERT_EQ(p1.size(), 3u);
        EXPECT_GT(std::hypot(p1[0] - p0[0], p1[2] - p0[2]), 5.0f);  // 16 degrees a second on a 24 m circle
        for (const auto& p : {p0, p1}) EXPECT_NEAR(std::hypot(p[0] - 292, p[2] + 86), 24, 0.5f);
        const auto sails = a.Lines("[dump] Level/Town/Fields/Windmill/Sails");
        ASSERT_EQ(sails.size(), 2u);
        EXPECT_NE(Actors::Vector(sails[0], "up"), Actors::Vector(sails[1], "up"));
    }
}

// The drop-in flies the dummy of the weapon chosen in the shop: the mission's PlayerActive holds the
// choice for the Freefall rig (without it every weapon flew dummy 0).
TEST(MissionScenario, TheDropInFliesTheDummyOfTheChosenWeapon) {
    for (int weapon : {0, 3, 4}) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        const auto dir = TempDir();
        const auto script = dir / "drop.txt";
        std::ofstream(script) << "set Tutorial int 1\nset Quest int 5\nset SelectedWeapon int " << weapon
                              << "\nat 0.5 dump DropIn/Dummy" << weapon << "\nat 0.5 dump DropIn/Dummy"
                              << (weapon == 0 ? 1 : 0) << "\nat 0.6 quit\n";
        const Result r = RunGame("--headless --scene MainScene --data-dir " + (dir / "data").string() + " --script " +
                                 script.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.LineStarting("[warning]"), "");
        const std::string flown = r.LineStarting("[dump] DropIn/Dummy" + std::to_string(weapon));
        EXPECT_NE(flown.find("\"activeInHierarchy\":true"), std::string::npos) << flown.substr(0, 200);
        const std::string other = r.LineStarting("[dump] DropIn/Dummy" + std::to_string(weapon == 0 ? 1 : 0));
        EXPECT_NE(other.find("\"activeInHierarchy\":false"), std::string::npos) << other.substr(0, 200);
    }
}

// The drop-in's pushes act per frame; a slow machine (llvmpipe draws the window at about 20 fps)
// flew a third as far, came down beside the landing field, on ground the landing test does not
// take, and hung there for the rest of the mission. Every frame rate has to land the player on it.
TEST(MissionScenario, TheDropInLandsOnTheFieldAtAnyFrameRate) {
    for (const char* dt : {"0.05", "0.0166667", "0.00694444"}) {
        SCOPED_TRACE(std::string("frame time ") + dt);
        const auto dir = TempDir();
        const auto script = dir / "drop.txt";
        std::ofstream(script) << "set Tutorial int 1\nset Quest int 5\nset SelectedWeapon int 4\n"
                                 "at 1.5 click PopupCanvas/InfoPopUp/Ok\nat 6 dump Player\nat 6.1 quit\n";
        const Result r = RunGame("--headless --scene MainScene --dt " + std::string(dt) + " --data-dir " +
                                 (dir / "data").string() + " --script " + script.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(r.Has("[log] Spawn")) << r.out.substr(0, 2000);
        const std::string player = r.LineStarting("[dump] Player");
        const auto at = player.rfind("\"position\":[");
        ASSERT_NE(at, std::string::npos) << player;
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(player.c_str() + at, "\"position\":[%f,%f,%f]", &x, &y, &z), 3) << player;
        // Zone 5's landing field: 40 m square about (-215, -60), its top 2.9 m up.
        EXPECT_NEAR(x, -215.0f, 20.0f);
        EXPECT_NEAR(z, -60.0f, 20.0f);
        EXPECT_NEAR(y, 4.0f, 2.0f);
    }
}

}  // namespace
