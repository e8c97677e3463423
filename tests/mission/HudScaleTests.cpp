// The real HUD under the player's HUD scale and colour-blind setting.
#include "MissionScene.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace missiontest {
namespace {

struct HudSettings : MissionScene {
    void TearDown() override {
        kit::ApplyPlayerSettings(*e, {});
        MissionScene::TearDown();
    }
    void Scale(float s) {
        kit::PlayerSettings p;
        p.hudScale = s;
        kit::ApplyPlayerSettings(*e, p);
    }
};

TEST_F(HudSettings, AtOneTheHudSitsAsBeforeAndAtTwoNothingLeavesTheScreen) {
    e->screenWidth = 1280;
    e->screenHeight = 720;
    Load(0);
    Frames(2);
    // Where the pieces were placed before they were anchored where they sit.
    ui::Rect map = ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/Minimap"));
    EXPECT_NEAR(map.center().x, 640 + 540, 0.5f);
    EXPECT_NEAR(map.center().y, 360 + 170, 0.5f);
    ui::Rect ammo = ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/AmmoPanel"));
    EXPECT_NEAR(ammo.center().x, 640 + 540, 0.5f);
    EXPECT_NEAR(ammo.center().y, 360 - 310, 0.5f);

    for (float s : {1.5f, 2.0f}) {
        Scale(s);
        for (GameObject* piece : Find("HUDCanvas/HudPanel")->transform().children()) {
            if (!piece->activeSelf() || !piece->GetComponent<ui::UIRect>()) continue;
            ui::Rect r = ui::ScreenRectOf(*piece);
            EXPECT_GE(r.x, -0.5f) << piece->name << " at " << s;
            EXPECT_GE(r.y, -0.5f) << piece->name << " at " << s;
            EXPECT_LE(r.xMax(), 1280.5f) << piece->name << " at " << s;
            EXPECT_LE(r.yMax(), 720.5f) << piece->name << " at " << s;
        }
        EXPECT_NEAR(ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/Minimap")).width, 180 * s, 0.5f);
    }
    // The popups keep their own size.
    EXPECT_FLOAT_EQ(Find("PopupCanvas")->GetComponent<ui::Canvas>()->scaleFactor(), 1);
}

TEST_F(HudSettings, TheMinimapMarksTargetsByShapeWithTheColourBlindSetting) {
    Load(1);
    Frames(1);
    StartPlay();
    GameObject* dot = e->FindPath("HUDCanvas/HudPanel/Minimap/TargetDot0");
    ASSERT_TRUE(dot) << "quest 1 shows its targets on the map";
    EXPECT_EQ(dot->GetComponent<ui::Image>()->sprite, "dot");
    kit::PlayerSettings p;
    p.colourBlindMarkers = true;
    kit::ApplyPlayerSettings(*e, p);
    Frames(1);
    EXPECT_EQ(dot->GetComponent<ui::Image>()->sprite, "diamond");
    // The breath button waits in the touch controls the aim reads, out of sight until scoped.
    auto breath = e->FindObjectOfType<touch::TouchControls>()->Zone("Breath");
    ASSERT_TRUE(breath);
    EXPECT_FALSE(breath->visible);
}

}  // namespace
}  // namespace missiontest
