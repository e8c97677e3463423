/*
 * Spawns a temporary object with an audio source at a world point, starts it and schedules its
 * removal.
 */
#include "platform/kit/OneShotAudio.h"

#include "platform/audio/AudioSource.h"

namespace kit {

engine::Ref<engine::GameObject> OneShotAudio::PlayClipAt(const audio::AudioClipRef& clip, engine::Vec3 position,
                                                         float volume, float spatialBlend, float pitch,
                                                         float minDistance, float maxDistance) {
    if (!clip) return {};
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject& o = e.CreateObject("One shot audio");
    o.transform().SetPosition(position);
    auto src = o.AddComponent<audio::AudioSource>();
    src->playOnAwake = false;
    src->clip = clip;
    src->volume = volume;
    src->spatialBlend = spatialBlend;
    // Kept above zero because the lifetime below divides by it: a 2 s clip at pitch 0.5 stays for
    // 2 / 0.5 + 0.1 = 4.1 s.
    src->pitch = std::clamp(pitch, 0.01f, 3.0f);
    src->minDistance = std::max(0.0f, minDistance);
    // Keeps the far distance strictly beyond the near one: 5 and 3 become 5 and 5.01.
    src->maxDistance = std::max(src->minDistance + 0.01f, maxDistance);
    src->Play();
    // Gone once the clip has played at its pitch (game time: a paused game holds it).
    e.Destroy(o, clip->length() / src->pitch + 0.1f);
    return o.ref();
}

}  // namespace kit
