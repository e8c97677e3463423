// The weapon screen: browsing, buying, choosing, and the rewarded-video offer.
#include <limits>

#include "FrontendScene.h"
#include "frontend/NewWatchVideo.h"
#include "frontend/WeaponManager.h"
#include "frontend/WeaponTurntable.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WeaponModels.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "rules/Weapons.h"

namespace frontendtest {

class Shop : public FrontendScene {
protected:
    const std::string S = "ShopCanvas/";
    // Looked up on each call, because a test that loads the screen again gets another manager.
    frontend::WeaponManager& wm() const { return Get<frontend::WeaponManager>("WeaponManager"); }
    // Coins are saved before the scene loads, so the screen opens with them. A test that needs
    // other saved keys at opening sets them before calling this.
    void Open(int coins) {
        e->prefs.SetInt("TotalScore", coins);
        Load("InAppPurchase");
        Frames(1);
    }
    // Shows weapon `index` (1 = "M4") through the next button.
    void Browse(int index) {
        // Counts clicks from the weapon now shown, so `index` is the weapon's position only when
        // the screen stands on weapon 0. A failed click ends this helper but not the test that
        // called it.
        for (int i = 0; i < index; ++i) ASSERT_TRUE(Click(S + "NextWeapon"));
    }
    // Adds one for each active model; an entry without a model counts as zero.
    int VisibleModels() const {
        int n = 0;
        for (auto& w : wm().weapons) n += w.Model && w.Model->activeSelf();
        return n;
    }
};

TEST_F(Shop, BuyingWithExactlyThePriceLeavesZeroAndOneCoinShortOpensTheFailurePanel) {
    const int price = 1500;  // the M4
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy);
        e->prefs.DeleteAll();
        Open(price - shortBy);
        Browse(1);
        ASSERT_TRUE(Active(S + "BuyButton"));
        ASSERT_TRUE(Click(S + "BuyButton"));
        EXPECT_EQ(VisibleModels(), 1);  // under the popup, still on its stand
        if (shortBy == 0) {
            ASSERT_TRUE(Active(S + "BuySuccessPanel"));
            ASSERT_TRUE(Click(S + "BuySuccessPanel/Confirm"));
            EXPECT_EQ(Coins(), 0);
            EXPECT_EQ(e->prefs.GetInt("M4"), 1);
            EXPECT_TRUE(Active(S + "PlayButton"));
            EXPECT_FALSE(Active(S + "LockPanel"));
            EXPECT_EQ(TextOf(S + "ScorePanel"), "0");
            EXPECT_EQ(VisibleModels(), 1);
        } else {
            EXPECT_TRUE(Active(S + "BuyfailedPanel"));
            EXPECT_FALSE(Active(S + "BuySuccessPanel"));
            EXPECT_EQ(Coins(), price - 1);
            EXPECT_FALSE(e->prefs.HasKey("M4"));
            ASSERT_TRUE(Click(S + "BuyfailedPanel/Close"));
            EXPECT_EQ(VisibleModels(), 1);
        }
    }
}

// Buy and Confirm are separate clicks, and the saved state is changed between them. Confirm
// therefore has to look at coins and ownership again instead of relying on what Buy found.
TEST_F(Shop, BuyRechecksTheCoinsAndNeverChargesForAnOwnedWeapon) {
    Open(5000);
    Browse(1);
    ASSERT_TRUE(Click(S + "BuyButton"));
    // The coins drop while the confirmation is open: the purchase fails instead of going negative.
    e->prefs.SetInt("TotalScore", 100);
    // With 100 coins left against a price of 1500, Confirm must switch from the success panel to
    // the failure panel and write nothing.
    ASSERT_TRUE(Click(S + "BuySuccessPanel/Confirm"));
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(e->prefs.HasKey("M4"));
    EXPECT_TRUE(Active(S + "BuyfailedPanel"));
    EXPECT_FALSE(Active(S + "BuySuccessPanel"));
    ASSERT_TRUE(Click(S + "BuyfailedPanel/Close"));
    // Owned in the meantime: confirming charges nothing.
    e->prefs.SetInt("TotalScore", 5000);
    ASSERT_TRUE(Click(S + "BuyButton"));
    e->prefs.SetInt("M4", 1);
    // The M4 became owned after the panel opened, so the 5000 coins stay whole and the weapon can
    // be played.
    ASSERT_TRUE(Click(S + "BuySuccessPanel/Confirm"));
    EXPECT_EQ(Coins(), 5000);
    EXPECT_TRUE(Active(S + "PlayButton"));
}

// Every weapon, at every turn of its stand, stays inside the preview box (the lock panel's place)
// on a window and on a phone held sideways; none is drawn so small it gets lost in it.
TEST_F(Shop, EveryWeaponFitsThePreviewBoxAtEveryTurn) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{1280, 720}, Screen{915, 412}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        e->screenWidth = s.w;
        e->screenHeight = s.h;
        Open(0);
        const ui::Rect box = ui::ScreenRectOf(*Find(S + "LockPanel"));
        auto cams = render::Camera::allCameras();
        ASSERT_FALSE(cams.empty());
        const render::Camera& cam = *cams.front();
        for (std::size_t w = 0; w < wm().weapons.size(); ++w) {
            SCOPED_TRACE(wm().weapons[w].name);
            GameObject& stand = *wm().weapons[w].Model;
            stand.SetActive(true);  // built on first showing
            auto table = stand.GetComponent<frontend::WeaponTurntable>();
            ASSERT_TRUE(table);
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (int deg = 0; deg < 360; deg += 10) {
                stand.transform().localRotation = Quat::Euler(0, static_cast<float>(deg), 0);
                for (auto& part : stand.GetComponentsInChildren<render::MeshRenderer>()) {
                    if (part->gameObject().name == "FlashBlade") continue;
                    const Mat4 m = part->transform().localToWorldMatrix();
                    for (int c = 0; c < 8; ++c) {
                        const Vec3 corner{(c & 1 ? 0.5f : -0.5f) * part->size.x, (c & 2 ? 0.5f : -0.5f) * part->size.y,
                                          (c & 4 ? 0.5f : -0.5f) * part->size.z};
                        const Vec3 p = cam.WorldToScreenPoint(m.MultiplyPoint(corner));
                        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                    }
                }
            }
            EXPECT_GE(x0, box.x);
            EXPECT_LE(x1, box.xMax());
            EXPECT_GE(y0, box.y);
            EXPECT_LE(y1, box.yMax());
            // Shown large: the long guns reach across most of the box at their widest.
            EXPECT_GT(x1 - x0, box.width * (w == 0 ? 0.3f : 0.75f));
            stand.SetActive(w == static_cast<std::size_t>(wm().count));
        }
    }
}

// Aimed on open sights, the gun is lifted to a tenth of a metre under the eye: nothing of an
// open-sighted model may rise into the line of sight. A scoped gun is put away when aimed.
TEST(WeaponModels, OpenSightedGunsStayUnderTheLineOfSight) {
    for (const rules::WeaponRules& w : rules::Weapons()) {
        const render::WeaponBounds b = render::WeaponModelBounds(w.model);
        ASSERT_FALSE(b.empty()) << w.key;
        EXPECT_GT(b.max.z, 0.1f) << w.key << ": the barrel runs forward of the grip";
        EXPECT_TRUE(w.sight == rules::Sight::Scope || b.max.y <= 0.1f) << w.key << " rises to " << b.max.y;
    }
    EXPECT_TRUE(render::WeaponModelBounds(-1).empty());
    EXPECT_TRUE(render::WeaponModelBounds(render::WeaponModelCount()).empty());
}

TEST_F(Shop, BrowsingWrapsBothWaysAndShowsOneModelWithItsStats) {
    Open(0);
    EXPECT_EQ(wm().count, 0);
    ASSERT_TRUE(Click(S + "Previous"));
    const int last = rules::WeaponCount() - 1;
    EXPECT_EQ(wm().count, last);
    EXPECT_EQ(TextOf(S + "WeaponName/Name"), rules::WeaponFor(last)->displayName);
    ASSERT_TRUE(Click(S + "NextWeapon"));
    EXPECT_EQ(wm().count, 0);
    EXPECT_EQ(VisibleModels(), 1);
    EXPECT_TRUE(wm().weapons[0].Model->activeSelf());
    // The M1911 fires 12 of the best 30 and holds 7 of 30; the Dragunov has the longest range.
    EXPECT_EQ(TextOf(S + "Stats/FireRate"), "12/30");
    EXPECT_FLOAT_EQ(Get<ui::Image>(S + "Stats/FireRate").fillAmount, 12.0f / 30.0f);
    Browse(4);
    EXPECT_EQ(TextOf(S + "Stats/Range"), "100/100");
    EXPECT_FLOAT_EQ(Get<ui::Image>(S + "Stats/Range").fillAmount, 1.0f);
    EXPECT_EQ(TextOf(S + "Price/Amount"), "500");
    EXPECT_TRUE(Active(S + "LockPanel"));
    EXPECT_FALSE(Active(S + "PlayButton"));
}

TEST_F(Shop, TheSniperRifleIsBoughtWithTheFirstWinsCoinsAndThenShowsOwned) {
    Open(500);  // a first win pays 500
    Browse(4);
    EXPECT_TRUE(Active(S + "Price/Coin"));
    ASSERT_TRUE(Click(S + "BuyButton"));
    ASSERT_TRUE(Active(S + "BuySuccessPanel"));
    ASSERT_TRUE(Click(S + "BuySuccessPanel/Confirm"));
    EXPECT_EQ(e->prefs.GetInt("Dragunov"), 1);
    EXPECT_EQ(Coins(), 0);
    // Owned: no price and no coin beside it; the pistol (always owned) reads the same, the M4 not.
    EXPECT_EQ(TextOf(S + "Price/Amount"), "OWNED");
    EXPECT_FALSE(Active(S + "Price/Coin"));
    // Round the ring to the pistol, then the M4.
    for (int i = 0; i < rules::WeaponCount() && wm().count != 0; ++i) ASSERT_TRUE(Click(S + "NextWeapon"));
    EXPECT_EQ(TextOf(S + "Price/Amount"), "OWNED");
    ASSERT_TRUE(Click(S + "NextWeapon"));
    EXPECT_EQ(TextOf(S + "Price/Amount"), std::to_string(rules::WeaponFor(1)->price));
    EXPECT_TRUE(Active(S + "Price/Coin"));
}

TEST_F(Shop, PistolIsOwnedAfterAResetAndAnyNonZeroKeyCountsAsOwned) {
    e->prefs.SetInt("AK47", 2);
    Open(0);
    EXPECT_EQ(e->prefs.GetInt("M1911"), 1);
    EXPECT_TRUE(Active(S + "PlayButton"));
    std::vector<bool> owned, expected;
    for (auto& w : wm().weapons) owned.push_back(w.Unlocked);
    for (int i = 0; i < rules::WeaponCount(); ++i) expected.push_back(i == 0 || i == 3);
    EXPECT_EQ(owned, expected);
    e->prefs.DeleteAll();
    Load("InAppPurchase");
    Frames(1);
    EXPECT_EQ(e->prefs.GetInt("M1911"), 1);
    EXPECT_FALSE(wm().weapons[3].Unlocked);
}

TEST_F(Shop, PlayWritesTheChoiceAndGoesToLevelSelectionWithAnInterstitial) {
    e->prefs.SetInt("Shotgun", 1);
    e->prefs.SetInt("SelectedWeapon", 4);
    Open(0);
    Browse(2);
    EXPECT_EQ(e->prefs.GetInt("SelectedWeapon"), 4);  // kept until play is pressed
    ASSERT_TRUE(Click(S + "PlayButton"));
    EXPECT_EQ(e->prefs.GetInt("SelectedWeapon"), 2);
    EXPECT_EQ(e->prefs.GetString("Scene"), "CrazyLevelScene");
    EXPECT_EQ(ads.Count("ShowAdmobInterstial"), 1);
    EXPECT_TRUE(HasEvent("Weapon Selected2"));
    Frames(1);
    EXPECT_EQ(e->scenes.activeScene(), "CrazyLevelScene");
    // Back again: the screen opens on the weapon last chosen, while it is owned; one no longer
    // owned or out of range opens on the first.
    struct Case {
        int selected;
        bool owned;
        int opens;
    };
    for (Case c : {Case{2, true, 2}, Case{2, false, 0}, Case{7, true, 0}, Case{-1, true, 0}}) {
        e->prefs.SetInt("SelectedWeapon", c.selected);
        e->prefs.SetInt("Shotgun", c.owned ? 1 : 0);
        Load("InAppPurchase");
        Frames(1);
        EXPECT_EQ(wm().count, c.opens) << c.selected << " owned " << c.owned;
        EXPECT_EQ(TextOf(S + "WeaponName/Name"), wm().weapons[static_cast<std::size_t>(c.opens)].name);
        EXPECT_TRUE(Active(S + "PlayButton"));
        EXPECT_EQ(VisibleModels(), 1);
    }
}

// Holding the key across a scene change must not count as a second press. Only a release followed
// by a new press leaves the shop for the main menu.
TEST_F(Shop, OneBackPressLeavesOneScreenAndHeldItKeepsLeaving) {
    Load("CrazyLevelScene");
    Frames(1);
    e->input.InjectKey(Key::Escape, true);
    Frames(1);  // level selection goes back to the shop at the end of this frame
    Frames(3);  // still held: the shop did not see it go down
    EXPECT_EQ(e->scenes.activeScene(), "InAppPurchase");
    // One frame with the key up lets the shop see the next injection as a fresh press.
    e->input.InjectKey(Key::Escape, false);
    Frames(1);
    e->input.InjectKey(Key::Escape, true);
    Frames(2);
    EXPECT_EQ(e->scenes.activeScene(), "MainMenu");
}

TEST_F(Shop, UnderAFullScreenAdTheBackKeyIsTheAdsAlone) {
    Open(0);
    Frames(2);
    ads.showing = true;  // the shop's rewarded video is up
    e->input.InjectKey(Key::Escape, true);
    Frames(3);
    ads.showing = false;  // the press closed it; the key is still down
    Frames(3);
    e->input.InjectKey(Key::Escape, false);
    Frames(1);
    EXPECT_EQ(e->scenes.activeScene(), "InAppPurchase");
    // With the ad gone the next press is the shop's again.
    e->input.InjectKey(Key::Escape, true);
    Frames(2);
    e->input.InjectKey(Key::Escape, false);
    EXPECT_EQ(e->scenes.activeScene(), "MainMenu");
}

TEST_F(Shop, VideoFollowUpAppearsOnlyAfterTheVideoClosesAndMatchesItsOutcome) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned);
        // Both outcomes start from an unowned M4 and an empty call list; otherwise the second pass
        // would count two video requests.
        e->prefs.DeleteAll();
        ads.calls.clear();
        // With no coins, Buy is certain to open the failure panel, which holds the video offer.
        Open(0);
        Browse(1);
        ASSERT_TRUE(Click(S + "BuyButton"));
        ASSERT_TRUE(Click(S + "BuyfailedPanel/WatchVideo"));
        EXPECT_EQ(e->prefs.GetInt("Reward"), 1);
        EXPECT_EQ(ads.Count("ShowAdmobRewardedVideo"), 1);
        Frames(2);  // still loading: nothing offered yet
        EXPECT_FALSE(Active(S + "BuyfailedPanel/VideoWatched"));
        EXPECT_FALSE(Active(S + "BuyfailedPanel/VideoNotWatched"));
        // The fake ad plays for three frames. The follow-up waits for it to have shown and then
        // closed, so neither the loading time before nor the playing time may bring it up.
        ads.showing = true;
        Frames(3);
        EXPECT_FALSE(Active(S + "BuyfailedPanel/VideoWatched"));
        // The outcome is set before the video closes, so the frame that notices the closing
        // already finds it.
        ads.earned = earned;
        ads.showing = false;
        Frames(1);
        const std::string shown = S + (earned ? "BuyfailedPanel/VideoWatched" : "BuyfailedPanel/VideoNotWatched");
        const std::string hidden = S + (earned ? "BuyfailedPanel/VideoNotWatched" : "BuyfailedPanel/VideoWatched");
        ASSERT_TRUE(Active(shown));
        EXPECT_FALSE(Active(hidden));
        ASSERT_TRUE(Click(shown + "/Continue"));
        EXPECT_FALSE(Active(S + "BuyfailedPanel"));
        // An earned video gives the M4 although there are no coins; an unearned one leaves it
        // locked and opens the not-available panel.
        EXPECT_EQ(e->prefs.GetInt("M4"), earned ? 1 : 0);
        EXPECT_EQ(Active(S + "VideoNotAvailablePanel"), !earned);
        EXPECT_EQ(Active(S + "PlayButton"), earned);
    }
}

// A press that brings no video up (no ad network, none loaded, no ad layer at all) says so after a
// moment instead of doing nothing; a video that comes up in that moment is shown as ever.
TEST_F(Shop, WatchVideoWithNoVideoSaysSo) {
    struct Case {
        const char* what;
        bool adLayer;
        int showsAtFrame;  // < 0: never
        bool toldAfterASecond;
    };
    for (const Case& c : std::vector<Case>{{"no video loaded", true, -1, true},
                                           {"no ad layer", false, -1, true},
                                           {"the video comes up", true, 20, false}}) {
        SCOPED_TRACE(c.what);
        e->prefs.DeleteAll();
        ads.showing = false;
        Open(0);
        Browse(1);
        ASSERT_TRUE(Click(S + "BuyButton"));
        if (!c.adLayer) services::AdService::SetInstance(nullptr);
        ASSERT_TRUE(Click(S + "BuyfailedPanel/WatchVideo"));
        if (c.adLayer) {
            Frames(30);  // half a second: the ad layer may still be bringing it
            EXPECT_FALSE(Active(S + "VideoNotAvailablePanel"));
        }
        for (int f = 0; f < 45; ++f) {
            if (f == c.showsAtFrame) ads.showing = true;
            Frames(1);
        }
        EXPECT_EQ(Active(S + "VideoNotAvailablePanel"), c.toldAfterASecond);
        EXPECT_EQ(Active(S + "BuyfailedPanel"), !c.toldAfterASecond);
        services::AdService::SetInstance(&ads);
        ads.showing = false;
        Frames(1);
    }
}

}  // namespace frontendtest
