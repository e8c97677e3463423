// Where the open objectives are: the marks the minimap and the target panel show, and the bearings
// the panel writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/kit/ObjectiveMarks.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UiSetup.h"
#include "tests/kit/KitTestScene.h"

using namespace kittest;

namespace {

TEST(ObjectiveBearing, AnArrowAlongTheViewAndTheDistanceOverTheGround) {
    struct Case {
        Vec3 offset, forward;
        const char* text;
    } cases[] = {
        {{0, 0, 20}, {0, 0, 1}, "\u2191 20 m"},        // ahead
        {{0, 40, 20}, {0, -0.5f, 1}, "\u2191 20 m"},   // height and the view's tilt do not count
        {{20, 0, 0}, {0, 0, 1}, "\u2192 20 m"},        // to the right
        {{20, 0, 0}, {1, 0, 0}, "\u2191 20 m"},        // turned right: now ahead
        {{-10, 0, -10}, {0, 0, 1}, "\u2199 14 m"},     // behind on the left
        {{10, 0, -10}, {0, 0, 1}, "\u2198 14 m"},      // behind on the right
        {{0, 0, -1500}, {0, 0, 1}, "\u2193 1.5 km"},   // far: kilometres
        {{999.4f, 0, 0}, {0, 0, -1}, "\u2190 999 m"},  // the last whole metres
        {{0.00001f, 0, 0}, {0, 1, 0}, "\u2191 0 m"},   // underfoot, looking straight up
    };
    for (const Case& c : cases) EXPECT_EQ(kit::BearingText(kit::BearingTo(c.offset, c.forward)), c.text) << c.text;
}

// Open objectives as a quest would have them.
class OpenQuest : public TestMission {
    LS_COMPONENT(OpenQuest)
public:
    std::vector<OpenObjective> open;
    std::vector<OpenObjective> OpenObjectives() const override { return open; }
};

struct Marks : KitFixture {
    OpenQuest* quest = nullptr;

    Marks() {
        ui::Register();
        RegisterComponents<OpenQuest>();
        gameManager = &engine.CreateObject("GameManager");
        quest = gameManager->AddComponent<OpenQuest>().get();
        player = &engine.CreateObject("Player");
        player->tag = "Player";
        player->AddComponent<kit::PlayerController>();  // at the origin, facing north
    }
    kit::CharacterHealth& Person(const std::string& name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        return *o.AddComponent<kit::CharacterHealth>();
    }
    GameObject& Item(const std::string& name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.tag = "PickUp";
        o.transform().SetPosition(at);
        return o;
    }
    kit::ObjectiveMarker& Place(const std::string& label, Vec3 at, const std::string& objective = "",
                                Transform* parent = nullptr) {
        GameObject& o = engine.CreateObject(label, parent);
        o.transform().SetPosition(at);
        auto m = o.AddComponent<kit::ObjectiveMarker>();
        m->label = label;
        m->objective = objective;
        return *m;
    }
    static std::vector<std::string> Names(const std::vector<kit::ObjectiveMark>& marks) {
        std::vector<std::string> out;
        for (const auto& m : marks) out.push_back(m.label + "/" + m.objective);
        return out;
    }
};

TEST_F(Marks, OnlyWhatAnOpenObjectiveStillWantsIsMarked) {
    quest->open = {{"Boss1", 1}, {"Intel", 2}};
    Person("Boss 1", {0, 0, 30});              // whitespace as the reports count it
    Person("Boss 1", {0, 0, 40}).dead = true;  // a dead one is done
    Person("Guard", {5, 0, 5});                // no objective of this quest
    Item("Intel", {3, 0, 0});
    Item("Intel", {4, 0, 0}).SetActive(false);         // taken
    Place("Photo spot", {0, 0, -30}).reachRadius = 4;  // quest-wide, until reached
    Place("His boat", {50, 0, 0}, "Leader");           // its runner is no objective here
    GameObject& otherQuest = engine.CreateObject("Zone9");
    otherQuest.SetActive(false);
    Place("Depot", {0, 0, 9}, "", &otherQuest.transform());  // in a quest not played
    Frames(1);

    kit::ObjectiveMarks marks;
    auto now = marks.Collect(engine);
    EXPECT_EQ(Names(now), (std::vector<std::string>{"Boss 1/Boss1", "Intel/Intel", "Photo spot/"}));
    EXPECT_EQ(now[0].kind, kit::MarkKind::Person);
    EXPECT_EQ(now[1].kind, kit::MarkKind::Item);
    EXPECT_EQ(now[2].kind, kit::MarkKind::Spot);

    // Walking up to the spot ends it for good, even once the player walks on.
    player->transform().SetPosition({0, 0, -27});
    Frames(1);
    player->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Names(marks.Collect(engine)), (std::vector<std::string>{"Boss 1/Boss1", "Intel/Intel"}));

    quest->open = {{"Intel", 2}};  // the boss's objective met: his double no longer counts
    EXPECT_EQ(Names(marks.Collect(engine)), (std::vector<std::string>{"Intel/Intel"}));
    quest->open.clear();
    EXPECT_TRUE(marks.Collect(engine).empty());
}

TEST_F(Marks, TheTargetPanelSaysWhereEachOpenObjectiveIsAndListsThePlaces) {
    quest->open = {{"Sentry", 2}, {"Hunter", 2}, {"Intel", 1}};
    Person("Sentry", {0, 0, 80});
    Person("Sentry", {-30, 0, 0});  // the nearer one is the one to point at
    Item("Intel", {0, 0, -12});
    Place("Photo spot", {60, 0, 60});
    GameObject& targets = engine.CreateObject("Targets");
    auto bearings = targets.AddComponent<kit::ObjectiveBearings>();
    auto entry = [&](const std::string& name, float y, bool shown) -> GameObject& {
        GameObject& e = engine.CreateObject(name, &targets.transform());
        e.transform().localPosition = {0, y, 0};
        e.SetActive(shown);
        return e;
    };
    GameObject& line = engine.CreateObject("Bearings");
    auto lineText = line.AddComponent<ui::Text>();
    line.AddComponent<kit::ObjectiveBearingLine>();
    entry("Sentry", 120, true);
    entry("Hunter", 80, true);  // none in the level yet: hidden reinforcements
    entry("Intel", 40, true);
    GameObject& notThisQuest = entry("Boss1", 0, false);
    auto where = [&](const std::string& name) -> std::string {
        Transform* t = targets.transform().Find(name + "/Where");
        return t ? t->gameObject().GetComponent<ui::Text>()->text : "(none)";
    };
    Frames(1);
    EXPECT_EQ(where("Sentry"), "\u2190 30 m");
    EXPECT_EQ(where("Hunter"), "?");
    EXPECT_EQ(where("Intel"), "\u2193 12 m");
    EXPECT_EQ(where("Boss1"), "(none)");
    EXPECT_EQ(bearings->firstBearing, "\u2190 30 m");
    EXPECT_EQ(notThisQuest.transform().childCount(), 0);
    // The same in one line, for the photo camera's view: the objectives with someone to point at.
    EXPECT_EQ(lineText->text, "Sentry \u2190 30 m   Intel \u2193 12 m");
    // The place gets its own row under the last entry.
    ASSERT_EQ(bearings->placesShown, 1);
    Transform* row = targets.transform().Find("Place0");
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(row->localPosition.y, 0);
    EXPECT_EQ(row->Find("Name")->gameObject().GetComponent<ui::Text>()->text, "Photo spot");
    EXPECT_EQ(where("Place0"), "\u2197 85 m");
    // The place's label in the player's language, where the tables have it.
    ASSERT_TRUE(ui::texts::LoadTable("xx", R"({"language.name": "X", "place.Photospot": "Fotostelle"})", "test"));
    ASSERT_TRUE(ui::texts::SetLanguage("xx"));
    Frames(1);
    EXPECT_EQ(row->Find("Name")->gameObject().GetComponent<ui::Text>()->text, "Fotostelle");
    ui::texts::SetLanguage(ui::texts::kEnglish);

    quest->open = {{"Sentry", 2}, {"Hunter", 2}};  // the case was taken
    Frames(1);
    EXPECT_EQ(where("Intel"), "\u2713");
    // Decided: nothing left to point at, and no tick for what was not met.
    quest->open.clear();
    Frames(1);
    EXPECT_EQ(where("Sentry"), "");
    EXPECT_EQ(where("Intel"), "");
    EXPECT_FALSE(row->gameObject().activeSelf());
    EXPECT_EQ(bearings->placesShown, 0);
    EXPECT_EQ(lineText->text, "");
}

}  // namespace
