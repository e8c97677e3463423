/*
 * Turns each frame's real duration into clamped, scaled game time and keeps running totals of
 * both; a scene load clears the pause but keeps the scale.
 */
#include "Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) scale = 0.0f;  // also catches NaN
    scale_ = std::min(scale, 100.0f);
}
void Time::Pause() { paused_ = true; }
void Time::Resume() { paused_ = false; }

void Time::BeginFrame(float unscaledDt) {
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    unscaledDt = std::min(unscaledDt, maximumDeltaTime);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDt;
    // With the default maximum, a 0.5 s frame is cut to 1/3 s, and scale 0.5 then adds 1/6 s of
    // game time.
    deltaTime_ = suspended_ ? 0.0f : unscaledDt * timeScale();
    realTime_ += unscaledDt;
    gameTime_ += deltaTime_;
    // The first frame seeds the average; later ones move it a fifth of the way.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
}
void Time::OnSceneLoaded() {
    paused_ = false;
    levelLoadTime_ = gameTime_;
}

}  // namespace engine
