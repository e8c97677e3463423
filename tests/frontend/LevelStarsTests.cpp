// The best rating of each won quest shows under its level button.
#include <gtest/gtest.h>

#include "frontend/CLManager.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSetup.h"

namespace {

using namespace engine;

// Builds the few objects the manager needs by hand, without a scene file. With SavedQuest at 3,
// quests 0 to 2 are won, 3 is open and later ones are locked.
TEST(LevelStars, UnlockedQuestsShowTheirBestStarsAndOthersStayAsTheyWere) {
    Engine e;
    ui::Install(e);
    audio::Install(e, true);
    e.prefs.SetInt("SavedQuest", 3);
    e.prefs.SetInt("QuestStars0", 3);
    e.prefs.SetInt("QuestStars1", 1);
    // An unlocked quest with a zero rating gets no label at all, rather than three hollow stars.
    e.prefs.SetInt("QuestStars2", 0);
    e.prefs.SetInt("QuestStars5", 2);  // locked: no stars shown
    GameObject& container = e.CreateObject("Levels");
    for (int i = 0; i < 10; ++i)
        e.CreateObject("Level" + std::to_string(i), &container.transform()).AddComponent<ui::Image>();
    GameObject& manager = e.CreateObject("LevelManager");
    manager.AddComponent<audio::AudioSource>();
    auto cl = manager.AddComponent<frontend::CLManager>();
    cl->container = container.ref();
    // The container is assigned before this frame, in which the manager reads the saved ratings
    // and adds the labels.
    e.Frame(1 / 60.0f);
    // Looks at the tile's direct children; "(none)" tells a missing label from one with empty
    // text.
    auto starsOf = [&](int i) -> std::string {
        Transform& b = container.transform().GetChild(i);
        for (int c = 0; c < b.childCount(); ++c)
            if (b.GetChild(c).gameObject().name == "Stars")
                return b.GetChild(c).gameObject().GetComponent<ui::Text>()->text;
        return "(none)";
    };
    EXPECT_EQ(starsOf(0), "\u2605\u2605\u2605");
    // A rating of 1 gives one filled star and two hollow ones, so the label keeps three
    // characters.
    EXPECT_EQ(starsOf(1), "\u2605\u2606\u2606");
    EXPECT_EQ(starsOf(2), "(none)");
    // Quest 3 is open but has no saved rating.
    EXPECT_EQ(starsOf(3), "(none)");
    EXPECT_EQ(starsOf(5), "(none)");
}

}  // namespace
