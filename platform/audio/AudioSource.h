#pragma once
// Plays clips from a scene object. The main clip plays with Play (looped when `loop`), one-shots
// overlay it with PlayOneShot. Spatial blend 0 is heard flat at `volume`; 1 is fully 3D: full level
// within minDistance of the listener, falling linearly to silence at maxDistance, panned by the
// listener's right. A disabled source (the "Sound" key turns them off) plays nothing: Play and
// PlayOneShot on it are refused with a warning, and disabling stops what it plays.
// Playing needs the AudioSystem module (audio::Install); without it the calls are silent no-ops.
// `bus` says which of the player's two volumes scales it: game sounds (Effects) or the menus'
// clicks and popups (Interface).
#include <cstdint>

#include "AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EnumCodec.h"
#include "platform/ui/UnitFloat.h"

namespace audio {

class AudioSystem;

enum class Bus { Effects = 0, Interface = 1 };

class AudioSource : public engine::Component {
    LS_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);  // a copy starts silent

    AudioClipRef clip;
    ui::UnitFloat volume = 1.0f;
    float pitch = 1;  // playback speed, within [0, 3]
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled and active
    ui::UnitFloat spatialBlend = 0.0f;
    float minDistance = 1;
    float maxDistance = 500;
    bool mute = false;
    Bus bus = Bus::Effects;

    void Play();
    void Stop();  // the main clip and every one-shot of this source
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    bool isPlaying() const;  // the main clip plays (not paused, not finished)
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    float time() const;

    // Distance attenuation, 1 within minDistance, 0 at maxDistance and beyond.
    float RollOff(float distance) const;
    // Gain before the master volume for a listener at `listener` (volume, mute, spatial blend, roll-off).
    float GainFor(engine::Vec3 listener) const;

    // Plays a clip at a point from a temporary object ("One shot audio") destroyed when it ends.
    static void PlayClipAtPoint(const AudioClipRef& clip, engine::Vec3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<AudioSource>& d);

    // Used by the AudioSystem: the id grouping this source's voices, and its main clip's voice.
    std::uint64_t id() const { return id_; }
    std::uint64_t mainVoice() const { return mainVoice_; }

private:
    AudioSystem* System() const;
    void PlayOp() { Play(); }
    static std::uint64_t NextId();
    std::uint64_t id_ = NextId();
    std::uint64_t mainVoice_ = 0;
    bool paused_ = false;
};

}  // namespace audio

LS_ENUM_CODEC(audio::Bus, {"Effects", "Interface"});
