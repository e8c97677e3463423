#pragma once
// Plays a clip once at a world point from a temporary object, removed when the clip has played.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace kit {

struct OneShotAudio {
    // Returns the temporary object (none when there is no clip).
    static engine::Ref<engine::GameObject> PlayClipAt(const audio::AudioClipRef& clip, engine::Vec3 position,
                                                      float volume, float spatialBlend, float pitch, float minDistance,
                                                      float maxDistance);
};

}  // namespace kit
