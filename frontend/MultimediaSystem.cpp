/*
 * Toggles the listener's volume and swaps the two buttons to match, with the volume itself as the
 * only record of the state.
 */
#include "frontend/MultimediaSystem.h"

#include "platform/audio/AudioListener.h"

namespace frontend {

void MultimediaSystem::playStopSound() {
    // Turning sound back on sets full volume: 0.4 becomes 0, then 1.
    if (audio::AudioListener::volume() > 0) {
        audio::AudioListener::SetVolume(0);
        Show(volumeOffBtn, false);
        Show(volumeOnBtn, true);
    } else {
        audio::AudioListener::SetVolume(1);
        Show(volumeOffBtn, true);
        Show(volumeOnBtn, false);
    }
}

void MultimediaSystem::Describe(engine::Describer<MultimediaSystem>& d) {
    d.field("volumeOnBtn", &MultimediaSystem::volumeOnBtn);
    d.field("volumeOffBtn", &MultimediaSystem::volumeOffBtn);
    d.op("playStopSound", &MultimediaSystem::playStopSound);
}

}  // namespace frontend
