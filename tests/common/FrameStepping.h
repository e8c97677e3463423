#pragma once
// The one way tests drive frames: a fixed frame time, by count, by seconds of unscaled time, or until
// a condition holds. Fixtures that own an engine derive from EngineFixture; fixtures that build
// their engine later call the free functions on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/Engine.h"

namespace testsupport {

inline constexpr float kFrameTime = 1.0f / 60.0f;

inline void StepFrames(engine::Engine& e, int n, float dt = kFrameTime) {
    for (int i = 0; i < n; ++i) e.Frame(dt);
}
// Frames until `seconds` of unscaled time have passed (rounded to whole frames).
inline void StepSeconds(engine::Engine& e, float seconds, float dt = kFrameTime) {
    StepFrames(e, static_cast<int>(std::lround(seconds / dt)), dt);
}
// Steps until `done` holds, at most `maxFrames` frames; false when it never did.
inline bool StepUntil(engine::Engine& e, const std::function<bool()>& done, int maxFrames, float dt = kFrameTime) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        e.Frame(dt);
    }
    return done();
}

struct EngineFixture : ::testing::Test {
    engine::Engine engine;
    void Frames(int n, float dt = kFrameTime) { StepFrames(engine, n, dt); }
    void Seconds(float seconds, float dt = kFrameTime) { StepSeconds(engine, seconds, dt); }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames, float dt = kFrameTime) {
        return StepUntil(engine, done, maxFrames, dt);
    }
};

}  // namespace testsupport
