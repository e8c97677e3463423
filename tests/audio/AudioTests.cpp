/*
 * Checks sound from the source down to the mixed output, without a sound card. A source starts
 * voices in the mixer, an engine frame works out their gains from distance, blend, bus and
 * listener volume, and the null device then mixes them or just moves them on. The tests read
 * gains, voices, the history of started sounds and the peak of the mix. The listener's volume and
 * pause and the clip library are static and outlive an engine, so the fixture resets the listener
 * around its tests. The last tests turn JSON recipes into clips and name those clips in scene
 * files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"

using namespace engine;
using audio::AudioListener;
using audio::AudioSource;

namespace {

// A clip of constant level: the mix's peak is then exactly the sum of the gains.
audio::AudioClipRef Flat(const std::string& name, float seconds, int rate = 1000) {
    // With a level of 0.5, a voice of gain g adds 0.5 x g to the peak. At the default rate of 1000
    // a one-second clip has 1000 samples.
    auto c = std::make_shared<const audio::AudioClip>(
        name, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.5f));
    // Registering lets a test find the clip by name as well as through the returned reference.
    audio::ClipLibrary::Register(c);
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : sys(audio::Install(e, true)) {
        // Set here as well as in the destructor, because tests outside this fixture may have left
        // other values in this static state.
        AudioListener::SetVolume(1);
        AudioListener::SetPaused(false);
        sys.nullDevice()->SetMeasuring(true);  // these tests read the mix's peaks
        GameObject& cam = e.CreateObject("Main Camera");
        cam.AddComponent<AudioListener>();
        GameObject& gm = e.CreateObject("GameManager");
        src = gm.AddComponent<AudioSource>().get();
        tone = Flat("TestTone", 1.0f);
    }
    // Some tests end with the volume at 0, which would silence whatever runs next in this process.
    ~AudioTest() override { AudioListener::SetVolume(1); }
    void Run(float seconds) {
        // Steps of 0.1 s, so Run(1.2f) is 12 frames. Rounding keeps a product that falls a hair
        // short of a whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) e.Frame(0.1f);
    }

    // Must stay declared before sys: members are built in declaration order, and sys is obtained
    // by installing audio into this engine.
    Engine e;
    audio::AudioSystem& sys;
    AudioSource* src;
    audio::AudioClipRef tone;
};

TEST_F(AudioTest, LinearRollOffBetweenMinAndMaxDistance) {
    src->minDistance = 2;
    src->maxDistance = 12;
    // Full gain up to the minimum, zero from the maximum, and (max - d) / (max - min) between
    // them: at 7 that is 5 / 10 = 0.5, at 11 it is 1 / 10 = 0.1.
    const std::vector<std::pair<float, float>> cases = {{0, 1}, {2, 1}, {7, 0.5f}, {11, 0.1f}, {12, 0}, {100, 0}};
    for (auto [d, g] : cases) EXPECT_NEAR(src->RollOff(d), g, 1e-5f) << d;
    src->maxDistance = 1;  // max below min: silent past min, no division by zero
    EXPECT_FLOAT_EQ(src->RollOff(1.5f), 1);
    EXPECT_FLOAT_EQ(src->RollOff(3), 0);
}

TEST_F(AudioTest, SpatialGainFollowsDistanceBlendPanAndMasterVolume) {
    src->minDistance = 1;
    src->maxDistance = 11;
    src->volume = 0.8f;
    // The roll-off is (11 - 6) / (11 - 1) = 0.5.
    src->transform().SetPosition({6, 0, 0});  // to the listener's right, roll-off 0.5
    struct Case {
        // Blend moves both roll-off and pan from flat to spatial. At 0.5 the roll-off is halfway
        // between 1 and 0.5, so 0.8 x 0.75 = 0.6 on the right; the left channel is halfway to
        // silent and gets half of that, 0.3.
        float blend, master, left, right;
    };
    // blend 0: flat at the volume; blend 1: rolled off, and hard right silences the left channel.
    const std::vector<Case> cases = {
        {0, 1, 0.8f, 0.8f}, {1, 1, 0, 0.4f}, {0.5f, 1, 0.3f, 0.6f}, {1, 0.5f, 0, 0.2f}, {1, 0, 0, 0}};
    for (const auto& c : cases) {
        src->spatialBlend = c.blend;
        AudioListener::SetVolume(c.master);
        src->clip = tone;
        src->loop = true;
        src->Play();
        // Gains are read after a frame has passed, so that they reflect the blend and master
        // volume set just above.
        e.Frame(0.1f);
        auto g = sys.GainsOf(src->mainVoice());
        EXPECT_NEAR(g.left, c.left, 1e-4f) << c.blend << " " << c.master;
        EXPECT_NEAR(g.right, c.right, 1e-4f) << c.blend << " " << c.master;
    }
    // The last case left the master at 0. Raising it again makes the mute the sole reason for the
    // silence checked below.
    AudioListener::SetVolume(1);
    src->mute = true;
    e.Frame(0.1f);
    EXPECT_FLOAT_EQ(sys.GainsOf(src->mainVoice()).right, 0);
}

TEST_F(AudioTest, OneShotsOverlayAndEndOnTheirOwn) {
    src->clip = tone;
    src->loop = true;
    src->Play();
    // Found by name, so this also shows that the library hands back the clip the fixture
    // registered.
    src->PlayOneShot(audio::ClipLibrary::Find("TestTone"), 0.5f);
    ASSERT_EQ(sys.history().size(), 2u);
    EXPECT_EQ(sys.history().back().clip, "TestTone");
    EXPECT_EQ(sys.history().back().source, "GameManager");
    EXPECT_TRUE(sys.history().back().oneShot);
    EXPECT_FLOAT_EQ(sys.history().back().volume, 0.5f);
    e.Frame(0.1f);
    // Both voices sound: 0.5 x 1 + 0.5 x 0.5.
    EXPECT_NEAR(sys.nullDevice()->lastPeak(), 0.75f, 1e-3f);
    EXPECT_EQ(sys.mixer().VoicesOf(src->id()).size(), 2u);
    // Together with the frame before, 1.3 s have passed, longer than the one-second clip.
    Run(1.2f);
    EXPECT_EQ(sys.mixer().VoicesOf(src->id()).size(), 1u);  // the one-shot ended, the loop goes on
    EXPECT_TRUE(src->isPlaying());
    // Turning the loop off lets the current pass finish. At most one second of it is left, so 1.2
    // s is enough.
    src->loop = false;
    Run(1.2f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(sys.nullDevice()->lastPeak(), 0);
}

// Headless, the null device moves the voices on without mixing: they must end and stand exactly
// where a real mix would leave them.
TEST(MixerAdvance, VoicesEndAndStandWhereTheMixLeavesThem) {
    // 700 samples at a rate of 1000: at pitch 1 the clip lasts 0.7 s.
    auto clip = std::make_shared<const audio::AudioClip>("AdvanceTone", 1000, std::vector<float>(700, 0.25f));
    audio::Mixer mixed(1000), advanced(1000);
    struct Case {
        bool loop;
        float pitch;
    };
    // Covers a plain voice, one that reads faster, two loops, one of them with a fractional step,
    // and one that does not move. Later lines refer to these by index: 0 is the paused one, 1 ends
    // early, 4 holds still.
    const Case cases[] = {{false, 1}, {false, 2.5f}, {true, 1}, {true, 1.7f}, {false, 0}};
    std::vector<std::uint64_t> a, b;
    for (const Case& c : cases) {
        a.push_back(mixed.Start(clip, 1, c.loop, c.pitch, 1, 1));
        b.push_back(advanced.Start(clip, 1, c.loop, c.pitch, 1, 1));
    }
    // Voice 0 is held through the first three blocks, so a pause must stop Advance just as it
    // stops Render.
    mixed.SetPaused(a[0], true);
    advanced.SetPaused(b[0], true);
    std::vector<float> buffer;
    // Voice 1 ends in the second block: 100 x 2.5 = 250, then 625 more passes 700. Voice 0 goes on
    // at 333, stands at 333 after it and ends in the block of 600. In the block of 1200 the loop
    // at 1.7 moves 2040 samples, so it wraps more than once in a single step.
    for (std::size_t block : {100u, 250u, 1u, 333u, 600u, 1200u}) {
        if (block == 333u) {
            mixed.SetPaused(a[0], false);
            advanced.SetPaused(b[0], false);
        }
        // Two floats for each frame, left and right, set to silence before each block.
        buffer.assign(block * 2, 0.0f);
        mixed.Render(buffer.data(), block);
        advanced.Advance(block);
        ASSERT_EQ(mixed.voiceCount(), advanced.voiceCount()) << block;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(mixed.Active(a[i]), advanced.Active(b[i])) << i << " after " << block;
            EXPECT_NEAR(mixed.Position(a[i]), advanced.Position(b[i]), 1e-4f) << i << " after " << block;
        }
    }
    EXPECT_TRUE(advanced.Active(b[4]));  // pitch 0 holds still
    EXPECT_FALSE(advanced.Active(b[1]));
}

TEST_F(AudioTest, TheUnmeasuredNullDeviceMixesNothingButVoicesStillEnd) {
    // Turns off what the fixture turned on, which puts the device back to moving voices without
    // mixing.
    sys.nullDevice()->SetMeasuring(false);
    src->clip = tone;
    src->Play();
    Run(0.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(sys.nullDevice()->runPeak(), 0);  // nothing was mixed
    // 0.5 + 0.6 = 1.1 s, past the end of the one-second clip.
    Run(0.6f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PitchPauseAndStop) {
    src->clip = tone;
    src->pitch = 2;
    src->Play();
    Run(0.3f);
    // Time is measured in the clip, not on the clock: 0.3 s at pitch 2 is 0.6.
    EXPECT_NEAR(src->time(), 0.6f, 0.02f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    Run(0.3f);
    // The same value as before the pause, although three more frames have passed.
    EXPECT_NEAR(src->time(), 0.6f, 0.02f);
    src->UnPause();
    Run(0.3f);  // 0.4 s of clip left at double speed: done
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->PlayOneShot(tone);
    // There are two voices here, the main one and a one-shot. Stop has to end both.
    src->Stop();
    EXPECT_TRUE(sys.mixer().VoicesOf(src->id()).empty());
}

TEST_F(AudioTest, DisabledSourcePlaysNothing) {
    src->clip = tone;
    src->loop = true;
    src->Play();
    src->enabled = false;  // the "Sound" key off
    EXPECT_FALSE(src->isPlaying());
    LogCapture log;
    src->Play();
    src->PlayOneShot(tone);
    EXPECT_TRUE(sys.mixer().VoicesOf(src->id()).empty());
    // Two warnings, one from Play and one from PlayOneShot: a refused start is reported with the
    // object's name instead of passing in silence.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can not play a disabled audio source ('GameManager')"), 2);
    // Enabled again with playOnAwake, the clip starts by itself.
    src->enabled = true;
    EXPECT_TRUE(src->isPlaying());
    // A destroyed source's voices end with it.
    e.Destroy(src->gameObject());
    // The voices are counted after one more frame, which gives the destruction time to take
    // effect.
    e.Frame(0.1f);
    EXPECT_EQ(sys.mixer().voiceCount(), 0u);
}

TEST_F(AudioTest, EachBusHasItsOwnVolumeAndTheMasterMuteWinsOverBoth) {
    GameObject& menu = e.CreateObject("Menu");
    auto click = menu.AddComponent<AudioSource>();
    // src keeps its default bus, which the gain of 0.4 below shows to be Effects.
    click->bus = audio::Bus::Interface;
    src->clip = click->clip = tone;
    src->loop = click->loop = true;
    sys.SetBusVolume(audio::Bus::Effects, 0.4f);
    sys.SetBusVolume(audio::Bus::Interface, 0.8f);
    src->Play();
    click->Play();
    e.Frame(0.1f);
    EXPECT_FLOAT_EQ(sys.GainsOf(src->mainVoice()).left, 0.4f);
    EXPECT_FLOAT_EQ(sys.GainsOf(click->mainVoice()).left, 0.8f);
    // The two buses add up in the mix: 0.5 x 1.2 = 0.6.
    EXPECT_NEAR(sys.nullDevice()->lastPeak(), 0.5f * (0.4f + 0.8f), 1e-3f);
    // The history keeps what was asked of the sources, before the player's volumes.
    EXPECT_FLOAT_EQ(sys.history().back().volume, 1);
    // Out-of-range and broken values are held in range.
    sys.SetBusVolume(audio::Bus::Interface, 7);
    EXPECT_FLOAT_EQ(sys.busVolume(audio::Bus::Interface), 1);
    // NaN compares false with everything, so a plain range check can let it through and spoil the
    // whole mix. Here it has to end as full volume.
    sys.SetBusVolume(audio::Bus::Effects, std::nanf(""));
    EXPECT_FLOAT_EQ(sys.busVolume(audio::Bus::Effects), 1);
    AudioListener::SetVolume(0);  // the mute switch
    e.Frame(0.1f);
    e.Frame(0.1f);  // the first block ramps down to it
    EXPECT_FLOAT_EQ(sys.GainsOf(click->mainVoice()).left, 0);
    EXPECT_FLOAT_EQ(sys.nullDevice()->lastPeak(), 0);
}

TEST_F(AudioTest, ClipAtPointPlaysFromATemporaryObject) {
    AudioSource::PlayClipAtPoint(tone, {0, 0, 3}, 0.7f);
    ASSERT_NE(e.Find("One shot audio"), nullptr);
    EXPECT_EQ(sys.history().back().volume, 0.7f);
    // Longer than the one-second clip. The temporary object has to go together with its voice, or
    // objects would pile up with repeated calls.
    Run(1.3f);
    EXPECT_EQ(e.Find("One shot audio"), nullptr);
    EXPECT_EQ(sys.mixer().voiceCount(), 0u);
}

TEST(AudioClips, RecipesAreCheckedAndSynthesisedTheSameEveryTime) {
    // Each recipe is paired with a piece of the message it must give. Layers are numbered from 0,
    // and an unknown field is an error, so a misspelt one cannot pass unnoticed.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {R"({"duration": 1, "layers": [{}]})", "a recipe needs a \"name\""},
        {R"({"name": "X", "layers": []})", "a recipe needs \"layers\""},
        {R"({"name": "X", "duration": -1, "layers": [{}]})", "\"duration\" must be a number"},
        {R"({"name": "X", "layers": [{"wave": "organ"}]})", "layer 0: unknown wave \"organ\""},
        {R"({"name": "X", "layers": [{"frequency": 1e9}]})", "layer 0: \"frequency\" must be a number"},
        {R"({"name": "X", "layers": [{}], "envelope": {"sustain": 2}})", "\"sustain\" must be a number"},
        {R"({"name": "X", "layers": [{}], "colour": 1})", "recipe has no field 'colour'"},
    };
    for (auto [text, reason] : bad) {
        std::string error;
        EXPECT_FALSE(audio::ParseRecipe(json::parse(text), error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    std::string error;
    auto r = audio::ParseRecipe(json::parse(R"({"name": "Zap", "duration": 0.5, "layers": [
        {"wave": "saw", "frequency": 800, "frequencyEnd": 200}, {"wave": "noise", "gain": 0.3}]})"),
                                error);
    ASSERT_TRUE(r) << error;
    audio::AudioClip a = audio::Synthesize(*r, 8000), b = audio::Synthesize(*r, 8000);
    // 0.5 s at a rate of 8000 is 4000 samples.
    EXPECT_EQ(a.frameCount(), 4000u);
    EXPECT_FLOAT_EQ(a.length(), 0.5f);
    // An exact comparison, and the recipe has a noise layer: the noise must come out the same on
    // each synthesis.
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_GT(a.peak(), 0.1f);
    EXPECT_LE(a.peak(), 1.0f);
    EXPECT_FLOAT_EQ(a.samples().back(), 0.0f);  // the release ends in silence
    audio::ClipLibrary::RegisterBuiltins();
    for (const auto& recipe : audio::ClipLibrary::BuiltinRecipes()) {
        auto clip = audio::ClipLibrary::Find(recipe.name);
        ASSERT_TRUE(clip) << recipe.name;
        // A recipe can be valid and still come out almost silent; this catches such a built-in
        // clip.
        EXPECT_GT(clip->peak(), 0.05f) << recipe.name;
    }
}

TEST(AudioClips, RecipeFilesAndSceneFieldsNameClips) {
    // The assets folder's sounds/*.json are read when audio is installed; a bad recipe is skipped.
    auto assets = std::filesystem::temp_directory_path() / ("ls_audio_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "sounds");
    std::ofstream(assets / "sounds" / "ui.json")
        << R"({ "clips": [ { "name": "Beep", "layers": [ { "frequency": 1000 } ] },
                                                                    { "name": "", "layers": [] } ] })";
    std::ofstream(assets / "sounds" / "broken.json") << "{ not json";
    // Must exist before audio is installed, because the recipe files are read and their errors
    // logged during that call.
    LogCapture log;
    Engine::Options options;
    options.assetsDir = assets.string();
    Engine e(std::move(options));
    audio::Install(e, true);
    // The files can go at once, since the clips were made while installing. The later call on
    // ui.json then meets a missing file and has to return 0 clips.
    std::filesystem::remove_all(assets);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "ui.json: clip 1: a recipe needs a \"name\""));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "broken.json"));
    // The second clip in ui.json was refused, but the good one before it is still registered.
    EXPECT_TRUE(audio::ClipLibrary::Has("Beep"));
    EXPECT_EQ(audio::ClipLibrary::LoadRecipeFile((assets / "sounds" / "ui.json").string()), 0);
    json scene = json::parse(R"({ "scene": "T", "objects": [
      { "name": "A", "components": [ { "type": "AudioSource", "fields": { "clip": "Beep", "volume": 3, "playOnAwake": false } } ] },
      { "name": "B", "components": [ { "type": "AudioSource", "fields": { "clip": "NoSuchClip" } } ] } ] })");
    // The lambda holds the scene by reference, so the JSON must outlive the load on the next line.
    e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(e, "T"));
    auto a = e.FindPath("A")->GetComponent<AudioSource>();
    EXPECT_EQ(a->clip->name(), "Beep");
    // The scene asks for volume 3; loading holds it at 1.
    EXPECT_FLOAT_EQ(a->volume, 1);
    // Saved as the clip's name, the same form the scene file uses, so saved fields can be loaded
    // again.
    EXPECT_EQ(SaveFields(*a)["clip"], "Beep");
    // The load above still succeeded: an unknown clip name is logged and does not stop the scene.
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "unknown audio clip 'NoSuchClip'"));
}

}  // namespace
