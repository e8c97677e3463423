#pragma once
// A particle emitter. Emit(count) spawns particles at the object's position, flying along its
// forward (z) inside a cone of `coneAngle` degrees at `startSpeed`, living `startLifetime`
// seconds; `gravityModifier` times the world gravity pulls them down. They move in game time, so a
// time scale of 0 holds them in the air. Live particles can be read into a buffer, changed and
// written back (the impact effects re-aim them). Drawn as camera-facing quads, or as streaks along
// their velocity when `streaks` is set (tracers); headless nothing is drawn.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/FxSource.h"

namespace fx {

struct Particle {
    engine::Vec3 position;
    engine::Vec3 velocity;
    float remainingLifetime = 0;
    float startLifetime = 1;
    float size = 0.1f;
    engine::Color color;
};

class ParticleSystem : public engine::Component, public render::FxSource {
    LS_COMPONENT(ParticleSystem)
public:
    float emissionRate = 10;  // particles a burst of the impact effects asks for
    float startSpeed = 5;     // metres per second
    float startLifetime = 1;  // seconds
    float startSize = 0.1f;   // metres
    float coneAngle = 25;     // degrees around forward
    float gravityModifier = 0;
    int maxParticles = 256;
    engine::Color startColor{1, 1, 1, 1};
    bool fadeOut = true;         // alpha falls with the remaining lifetime
    bool streaks = false;        // drawn along the velocity (tracers)
    float streakLength = 0.05f;  // seconds of travel a streak shows

    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to `capacity` live particles (oldest first) into `buffer`; returns how many.
    int GetParticles(Particle* buffer, int capacity) const;
    // Replaces the live particles by the first `count` of `buffer`.
    void SetParticles(const Particle* buffer, int count);
    void Clear() { particles_.clear(); }
    // Moves the particles by `dt` seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    void Update() override;
    void CollectFx(render::FxBatch& batch) const override;
    static void Describe(engine::Describer<ParticleSystem>& d);

private:
    std::vector<Particle> particles_;
};

// The emission rate as a particle count (rounded to nearest, halves to even).
int BurstCount(float emissionRate);

}  // namespace fx
