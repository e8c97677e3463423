#pragma once
// The ears of the scene, usually on the main camera: spatial sources are heard from its position,
// panned by its right direction. The master volume scales everything the game plays; it lasts for the
// run of the application (the settings' mute sets it to 0 and back to 1).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace audio {

class AudioListener : public engine::Component {
    LS_COMPONENT(AudioListener)
public:
    // Master volume in [0, 1].
    static float volume();
    static void SetVolume(float v);
    // While paused nothing is heard and voices hold their place.
    static bool paused();
    static void SetPaused(bool p);

    // The first enabled listener on an active object, or nullptr.
    static AudioListener* Active(const engine::Engine& e);

    static void Describe(engine::Describer<AudioListener>& d);

    // Enabled listeners are listed as they enable, so the mixer's look-up each frame does not walk
    // every object of the scene.
    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

}  // namespace audio
