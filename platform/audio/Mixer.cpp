/*
 * Mixes playing clips into a stereo buffer by stepping a fractional read position through each
 * clip's samples. Callers hold ids, not pointers, and an id whose voice has ended is simply not
 * found. Public methods here take mutex_, so a change from the game thread lands between rendered
 * blocks, not inside one. Render and Advance move the same positions; a voice that reaches its end
 * gets a negative position and is erased after the loop.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

// The caller must already hold mutex_, and the pointer is good only until voices_ next changes.
Mixer::Voice* Mixer::FindLocked(std::uint64_t voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::FindLocked(std::uint64_t voice) const {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

std::uint64_t Mixer::Start(AudioClipRef clip, std::uint64_t owner, bool loop, float pitch, float gainL, float gainR) {
    // Ids start at 1, so 0 can mean that nothing was started. Refusing empty clips also keeps the
    // length nonzero for the fmod in Render.
    if (!clip || clip->frameCount() == 0) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = nextId_++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.loop = loop;
    v.pitch = pitch;
    // Current and target gain start equal, so a new voice begins at its level instead of fading in
    // over its first block.
    v.gainL = v.curL = gainL;
    v.gainR = v.curR = gainR;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::Stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::StopOwner(std::uint64_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

void Mixer::SetPaused(std::uint64_t voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) v->paused = paused;
}

void Mixer::SetPausedOwner(std::uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

void Mixer::SetParams(std::uint64_t voice, float pitch, float gainL, float gainR) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) {
        v->pitch = pitch;
        v->gainL = gainL;
        v->gainR = gainR;
    }
}

void Mixer::SetLoop(std::uint64_t voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) v->loop = loop;
}

bool Mixer::Active(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return FindLocked(voice) != nullptr;
}

float Mixer::Position(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindLocked(voice);
    return v ? static_cast<float>(v->position / v->clip->sampleRate()) : 0.0f;
}

std::vector<std::uint64_t> Mixer::VoicesOf(std::uint64_t owner) const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint64_t> out;
    for (auto& v : voices_)
        if (v.owner == owner) out.push_back(v.id);
    return out;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::SetAllPaused(bool paused) {
    std::lock_guard lock(mutex_);
    // Kept apart from the voices' own paused flags, so lifting it leaves individually paused
    // voices paused.
    allPaused_ = paused;
}

float Mixer::Render(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (allPaused_ || frames == 0) return 0;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const auto& s = v.clip->samples();
        const double n = static_cast<double>(s.size());
        // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz mixer steps 2 *
        // 22050 / 44100 = 1. The clamp at 0 keeps the position from running back into the negative
        // values that mean finished.
        const double step = std::clamp(static_cast<double>(v.pitch), 0.0, 3.0) * v.clip->sampleRate() / sampleRate_;
        // Ramp the gains across the block so a change of volume or pan does not click.
        const float dl = (v.gainL - v.curL) / static_cast<float>(frames);
        const float dr = (v.gainR - v.curR) / static_cast<float>(frames);
        float gl = v.curL, gr = v.curR;
        bool done = false;
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) {
                    done = true;
                    break;
                }
                // Keeps the overshoot so loops stay in time: position 101.5 in a 100-frame clip
                // resumes at 1.5.
                v.position = std::fmod(v.position, n);
            }
            auto i0 = static_cast<std::size_t>(v.position);
            // The last frame blends towards the first when looping, or towards itself, so nothing
            // is read past the end.
            std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            float frac = static_cast<float>(v.position - static_cast<double>(i0));
            float sample = s[i0] + (s[i1] - s[i0]) * frac;
            // Stepping before use makes the last frame land on the target: 0 to 1 over 4 frames
            // gives 0.25, 0.5, 0.75, 1.
            gl += dl;
            gr += dr;
            out[2 * i] += sample * gl;
            out[2 * i + 1] += sample * gr;
            v.position += step;
        }
        v.curL = v.gainL;
        v.curR = v.gainR;
        if (done || (!v.loop && v.position >= n)) v.position = -1;  // finished: dropped below
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position < 0; });
    // The peak covers whatever the buffer held before the call too, and it can exceed 1 because
    // nothing is clipped here.
    float peak = 0;
    for (std::size_t i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(out[i]));
    return peak;
}

void Mixer::Advance(std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (allPaused_ || frames == 0) return;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const double n = static_cast<double>(v.clip->samples().size());
        const double step = std::clamp(static_cast<double>(v.pitch), 0.0, 3.0) * v.clip->sampleRate() / sampleRate_;
        v.curL = v.gainL;
        v.curR = v.gainR;
        // One jump replaces the per-frame loop: position 900 at step 2 for 50 frames gives 1000,
        // which ends a 1000-frame one-shot.
        double end = v.position + step * static_cast<double>(frames);
        if (!v.loop) {
            v.position = end >= n ? -1 : end;  // finished: dropped below
        } else if (n > 0) {
            v.position = std::fmod(end, n);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position < 0; });
}

}  // namespace audio
