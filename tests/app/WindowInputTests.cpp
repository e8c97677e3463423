// The window's reading of keys and pad buttons, without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Window.h"

namespace {

using engine::Key;

TEST(WindowInput, KeysAreReadByTheirPlaceAndEveryKeyHasOne) {
    // The places a US keyboard prints these on: an AZERTY player's Z key (at W's place) walks forward.
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_W), Key::W);
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_1), Key::Alpha1);
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_0), Key::Alpha0);
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_F11), Key::F11);
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_AC_BACK), Key::Escape);  // a phone's back key
    EXPECT_EQ(app::KeyAtPlace(SDL_SCANCODE_CAPSLOCK), Key::None);
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Mouse0); ++k) {
        int place = app::PlaceOfKey(static_cast<Key>(k));
        ASSERT_NE(place, SDL_SCANCODE_UNKNOWN) << engine::KeyName(static_cast<Key>(k));
        EXPECT_EQ(app::KeyAtPlace(place), static_cast<Key>(k)) << engine::KeyName(static_cast<Key>(k));
    }
}

TEST(WindowInput, PadButtonsTheGameDoesNotUseAreIgnored) {
    EXPECT_EQ(app::PadButtonOf(SDL_CONTROLLER_BUTTON_A), engine::PadButton::South);
    EXPECT_EQ(app::PadButtonOf(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), engine::PadButton::DpadRight);
    for (int b : {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_PADDLE1,
                  SDL_CONTROLLER_BUTTON_TOUCHPAD})
        EXPECT_EQ(app::PadButtonOf(b), engine::PadButton::Count) << b;
}

TEST(WindowInput, MenusShowTheLayoutsLabelWhenTheWindowGivesOne) {
    EXPECT_EQ(engine::KeyLabel(Key::W), "W");
    engine::SetKeyLabels([](Key k) { return k == Key::W ? std::string("Z") : std::string(); });
    EXPECT_EQ(engine::KeyLabel(Key::W), "Z");
    EXPECT_EQ(engine::KeyLabel(Key::Space), "Space");  // no label of the layout's: the game's name
    engine::SetKeyLabels(nullptr);
    EXPECT_EQ(engine::KeyLabel(Key::W), "W");
}

TEST(WindowInput, PixelsPerPointComesFromTheDrawableAndWindowSizes) {
    struct Case {
        int dw, dh, ww, wh;
        float ratio;
    } cases[] = {
        {2379, 1071, 915, 412, 2.6f},                        // a phone's page held sideways at 2.6
        {1071, 2379, 412, 915, 2.6f},                        // the same upright
        {2560, 1440, 1280, 720, 2},                          // a desktop scaled twice
        {1280, 720, 1280, 720, 1},    {0, 0, 1280, 720, 1},  // sizes not known yet (a minimised window)
        {1280, 720, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(app::PixelsPerPoint(c.dw, c.dh, c.ww, c.wh), c.ratio, 1e-3f) << c.dw << "x" << c.dh;
}

TEST(WindowInput, AnUnpluggedPadReadsAsLostForOneFrame) {
    engine::Input in;
    in.InjectPadLost();
    EXPECT_FALSE(in.padLost());
    in.BeginFrame();
    EXPECT_TRUE(in.padLost());
    in.BeginFrame();
    EXPECT_FALSE(in.padLost());
}

}  // namespace
