#pragma once
// A particle emitter. Emit(count) spawns particles at the object's position, flying along its
// forward (z) inside a cone of `coneAngle` degrees at `startSpeed`, living `startLifetime`
// seconds; `gravityModifier` times the world gravity pulls them down (a negative one lifts smoke),
// `drag` slows them and `drift` carries them (wind). `ratePerSecond` emits on its own (a chimney).
// They move in game time, so a time scale of 0 holds them in the air. Live particles can be read
// into a buffer, changed and written back (the impact effects re-aim them).
//
// Drawn as camera-facing sprites of a `shape` drawn in code ("Puff", "Chip", "Droplet", "Glint",
// ...), or as streaks along their velocity when `streaks` is set (tracers, sparks, falling drops);
// headless nothing is drawn. The pool is fixed: at most `maxParticles` live at once, the oldest
// making room, and its storage is taken once. At the Low graphics level every burst and rate is
// halved. Their chance comes from EffectsRandom.
#include <string>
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
    float angle = 0;  // radians about the view axis
    float spin = 0;   // radians per second
};

// Where an impact points an emitter's cone before it bursts (see WeaponEffects).
enum class EmitAim { AsPlaced, Normal, Shot };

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
    // "" draws sprites as "Puff" and streaks as "Spark"; an unknown name is logged once and drawn
    // as the default.
    std::string shape;
    bool additive = false;    // adds light (sparks, flashes) instead of covering what is behind
    float variation = 0;      // 0..1: each particle's speed, size and life vary by up to this much
    float sizeOverLife = 1;   // the size at the end of its life, times its start size (puffs grow)
    float fadeIn = 0;         // 0..1 of its life over which it comes up from clear (smoke)
    float drag = 0;           // per second: a dust cloud slows to hang in the air
    float spin = 0;           // degrees per second, at most, either way
    engine::Vec3 drift{};     // metres per second in the world, added to every particle's own motion
    float ratePerSecond = 0;  // emits on its own at this rate (0: only when asked)
    bool prewarm = false;     // with a rate: starts as if it had run a whole lifetime (a chimney already smoking)
    // What an impact points the cone at: "" as placed (or re-aimed as the impact table says),
    // "Normal" out of the surface, "Shot" on along the bullet's path.
    std::string aim;

    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Room held for particles: taken once, never grown past maxParticles.
    std::size_t poolCapacity() const { return particles_.capacity(); }
    // Copies up to `capacity` live particles (oldest first) into `buffer`; returns how many.
    int GetParticles(Particle* buffer, int capacity) const;
    // Replaces the live particles by the first `count` of `buffer`.
    void SetParticles(const Particle* buffer, int count);
    void Clear() { particles_.clear(); }
    // Moves the particles by `dt` seconds (Update does it with the frame's game time).
    void Simulate(float dt);
    EmitAim Aim() const;
    render::FxShape Shape() const;

    void Start() override;
    void Update() override;
    void CollectFx(render::FxBatch& batch) const override;
    static void Describe(engine::Describer<ParticleSystem>& d);

private:
    void Reserve();
    void Advance(float dt);  // moves the particles and emits what the rate owes
    std::vector<Particle> particles_;
    float owed_ = 0;  // part of a particle ratePerSecond has built up
    mutable std::string warnedShape_, warnedAim_;
};

// The effects' own random numbers: how many particles fly, and where, never moves the game's
// seeded stream (the enemies' aim and pauses).
engine::Random& EffectsRandom();

// The emission rate as a particle count (rounded to nearest, halves to even).
int BurstCount(float emissionRate);

}  // namespace fx
