// The mission's settings: first-run defaults, saved values applied through the sliders' ranges.
#include <gtest/gtest.h>

#include "mission/SoundAndSensitivityManager.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/LookController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSetup.h"

namespace frontendtest {

using namespace engine;

// Wires the mission's settings manager to two sliders, a look controller and an audio source, then
// checks what one frame makes of the saved preferences. SetUp registers the component types, a
// test fills the preferences, and Start builds the objects and steps that frame. Saved values must
// therefore be in place before Start is called. The checks read the manager, the sliders and the
// components it drives.
class Settings : public ::testing::Test {
protected:
    Engine e;
    LogCapture log;
    Ref<mission::SoundAndSensitivityManager> manager;
    Ref<kit::LookController> look;
    Ref<audio::AudioSource> source;
    Ref<ui::Slider> sensitivity, volume;

    void SetUp() override {
        ui::Register();
        audio::Register();
        kit::Register();
        EnsureComponentType<mission::SoundAndSensitivityManager>();
    }
    void Start() {
        GameObject& cam = e.CreateObject("Camera");
        look = cam.AddComponent<kit::LookController>();
        GameObject& gm = e.CreateObject("GameManager");
        source = gm.AddComponent<audio::AudioSource>();
        GameObject& s1 = e.CreateObject("Sensitivity");
        sensitivity = s1.AddComponent<ui::Slider>();
        // This range is why a saved 500 is expected to arrive as 10. The volume slider below keeps
        // its default range, which is expected to hold -3 at 0.
        sensitivity->minValue = 0.1f;
        sensitivity->maxValue = 10;
        GameObject& s2 = e.CreateObject("Volume");
        volume = s2.AddComponent<ui::Slider>();
        manager = gm.AddComponent<mission::SoundAndSensitivityManager>();
        // The references are set before the frame below steps the manager.
        manager->SensitivitySlider = sensitivity;
        manager->VolumeSlider = volume;
        manager->fpsCamera = cam.ref();
        manager->audioSource = source;
        e.Frame(1.0f / 60);
    }
};

TEST_F(Settings, FirstRunWritesTheDefaultsAndShowsThemOnTheSliders) {
    Start();
    EXPECT_FLOAT_EQ(e.prefs.GetFloat("MouseSensitivity"), 1.5f);
    EXPECT_FLOAT_EQ(e.prefs.GetFloat("VolumeLevel"), 1.0f);
    EXPECT_EQ(e.prefs.GetInt("Set"), 1);
    EXPECT_FLOAT_EQ(sensitivity->value(), 1.5f);
    EXPECT_FLOAT_EQ(volume->value(), 1.0f);
    EXPECT_FLOAT_EQ(look->sensitivity, 1.5f);
}

TEST_F(Settings, SavedValuesReachTheLookAndVolumeThroughTheSliders) {
    struct Case {
        const char* what;
        std::function<void(SavedState&)> save;
        float look, volume;
    };
    const Case cases[] = {
        {"saved 2.0",
         [](SavedState& p) {
             p.SetFloat("MouseSensitivity", 2.0f);
             p.SetFloat("VolumeLevel", 0.25f);
         },
         2.0f, 0.25f},
        {"out of range",
         [](SavedState& p) {
             p.SetFloat("MouseSensitivity", 500.0f);
             p.SetFloat("VolumeLevel", -3.0f);
         },
         10.0f, 0.0f},
        {"not numbers",
         [](SavedState& p) {
             // Text under a float key and a NaN are expected to give the first-run defaults, 1.5
             // and 1.
             p.SetString("MouseSensitivity", "fast");
             p.SetFloat("VolumeLevel", std::nanf(""));
         },
         1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.prefs.DeleteAll();
        // DeleteAll removed this key too; a first run leaves it at 1, so setting it marks the
        // case's values as already saved.
        e.prefs.SetInt("Set", 1);
        c.save(e.prefs);
        // Each case adds new objects to the same engine, and the fixture's fields then point at
        // the newest set.
        Start();
        EXPECT_FLOAT_EQ(look->sensitivity, c.look);
        EXPECT_FLOAT_EQ(look->baseSensitivity, c.look);
        EXPECT_FLOAT_EQ(manager->Sensitivity, c.look);
        EXPECT_FLOAT_EQ(source->volume, c.volume);
        EXPECT_FLOAT_EQ(manager->Volume, c.volume);
    }
}

}  // namespace frontendtest
