/*
 * Keeps a pool of short-lived particles, moves them with game time and hands them to the renderer
 * as billboards or streaks. Update() calls Advance(), which first moves and retires the living
 * particles and then emits those due from ratePerSecond; Emit() can also be called directly for a
 * burst. The particles stay in the order they were added, which is how a full pool knows its
 * oldest. CollectFx() only reads the pool and works out opacity and size from the lifetime each
 * particle has left.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/render/Graphics.h"

namespace fx {

using engine::Vec3;

// One stream with a fixed seed, shared by all particle systems. The numbers a system gets depend
// on the order in which systems emit, but drawing them does not advance other random streams.
engine::Random& EffectsRandom() {
    static engine::Random stream(0x5eedf00d);
    return stream;
}

int BurstCount(float emissionRate) {
    // Written as a negated test so that NaN also gives 0. The cap below keeps the value within int
    // before the cast; 2.5 gives 2 and 3.5 gives 4.
    if (!(emissionRate > 0)) return 0;
    return static_cast<int>(std::nearbyint(std::min(emissionRate, 1e6f)));  // default rounding: halves to even
}

void ParticleSystem::Reserve() {
    // Bounds only the memory taken in advance, not the pool: a larger maxParticles still works and
    // the vector grows as needed.
    const auto cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, 1 << 16));
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    int cap = std::max(0, maxParticles);
    if (cap == 0) return;
    Reserve();
    engine::Random& rng = EffectsRandom();
    engine::Transform& t = transform();
    Vec3 origin = t.position(), forward = t.forward(), right = t.right(), up = t.up();
    // 0 degrees sends everything straight forward; 180 covers the whole sphere.
    float cone = std::clamp(coneAngle, 0.0f, 180.0f) * engine::Mathf::Deg2Rad;
    const float vary = std::clamp(variation, 0.0f, 1.0f);
    const float spinMax = spin * engine::Mathf::Deg2Rad;
    // Low (the browser's and slow phones' level) shows half of every burst: the fill is what costs.
    if (render::CurrentGraphicsLevel() == render::GraphicsLevel::Low) count = (count + 1) / 2;
    // A burst bigger than the pool keeps its last particles only.
    count = std::min(count, cap);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap.
        float c = 1 - (1 - std::cos(cone)) * rng.Value();
        // c is the cosine of the angle from forward and s its sine: a 60 degree cone and a draw of
        // 0.5 give c = 0.75 and s of about 0.66. The max guards the root against a tiny negative
        // from rounding.
        float s = std::sqrt(std::max(0.0f, 1 - c * c));
        float phi = rng.Value() * 2 * engine::Mathf::PI;
        Vec3 dir = forward * c + right * (s * std::cos(phi)) + up * (s * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        // The floor keeps startLifetime above zero, because CollectFx divides by it.
        p.remainingLifetime = p.startLifetime = std::max(0.001f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        if (vary > 0) {
            // At vary 0.5 the speed and size factors run from 0.5 to 1.5, while the lifetime
            // factor below runs only from 0.75 to 1.25.
            p.velocity = p.velocity * (1 + vary * (rng.Value() * 2 - 1));
            p.size *= 1 + vary * (rng.Value() * 2 - 1);
            p.remainingLifetime = p.startLifetime = std::max(0.001f, startLifetime * (1 + vary * (rng.Value() - 0.5f)));
        }
        p.angle = rng.Value() * 2 * engine::Mathf::PI;
        if (spinMax != 0) p.spin = spinMax * (rng.Value() * 2 - 1);
        if (static_cast<int>(particles_.size()) >= cap) particles_.erase(particles_.begin());  // the oldest makes room
        particles_.push_back(p);
    }
}

int ParticleSystem::GetParticles(Particle* buffer, int capacity) const {
    int n = std::min(capacity, particleCount());
    if (n <= 0 || !buffer) return 0;
    std::copy_n(particles_.begin(), n, buffer);
    return n;
}

// Replaces the whole pool; a null buffer or a count of 0 just empties it. The pool is cleared
// before the copy, so the buffer must not point into it.
void ParticleSystem::SetParticles(const Particle* buffer, int count) {
    particles_.clear();
    if (!buffer || count <= 0) return;
    Reserve();
    particles_.assign(buffer, buffer + std::min(count, std::max(0, maxParticles)));
}

void ParticleSystem::Simulate(float dt) {
    // With game time standing still dt is 0 and the particles freeze in place.
    if (dt <= 0) return;
    Vec3 g = physics::Physics::gravity() * gravityModifier;
    // Drag as a factor per step that does not depend on the frame rate.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + g * dt) * keep;
        // Drift is added to the movement but not to the stored velocity, so drag never wears it
        // down.
        p.position = p.position + (p.velocity + drift) * dt;
        p.angle += p.spin * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Advance(float dt) {
    // Moving comes before emitting, so new particles are not aged by the step that made them.
    Simulate(dt);
    if (ratePerSecond > 0 && dt > 0) {
        // Whole particles as they come due; a long frame emits no more than a second's worth.
        const float rate = ratePerSecond * (render::CurrentGraphicsLevel() == render::GraphicsLevel::Low ? 0.5f : 1.0f);
        // Carries the fraction over between frames: a rate of 30 at 60 frames a second owes 0.5
        // each frame and emits one particle every second frame. The max with 1 is needed for slow
        // rates; capped at 0.2, a rate of 0.2 would never reach a whole particle.
        owed_ = std::min(owed_ + rate * dt, std::max(1.0f, rate));
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Start() {
    if (!prewarm || !(ratePerSecond > 0)) return;
    // A lifetime in tenths of a second: the column is full when the scene first shows.
    const int steps = std::clamp(static_cast<int>(startLifetime * 10), 0, 600);
    // A lifetime of 4 seconds runs 40 steps. Small steps spread the ages; one long step would put
    // all the particles at the origin with the same age.
    for (int i = 0; i < steps; ++i) Advance(0.1f);
}

void ParticleSystem::Update() { Advance(time().deltaTime()); }

EmitAim ParticleSystem::Aim() const {
    if (aim.empty()) return EmitAim::AsPlaced;
    if (aim == "Normal") return EmitAim::Normal;
    if (aim == "Shot") return EmitAim::Shot;
    // Remembers the last bad name, so the same mistake is logged once and not on each call, while
    // a different bad name is logged again.
    if (warnedAim_ != aim) {
        warnedAim_ = aim;
        engine::LogError("ParticleSystem on '" + ObjectPath() + "': aim '" + aim +
                         "' is not \"\", \"Normal\" or \"Shot\"; it is emitted as placed");
    }
    return EmitAim::AsPlaced;
}

render::FxShape ParticleSystem::Shape() const {
    render::FxShape s = streaks ? render::FxShape::Spark : render::FxShape::Puff;
    // The lookup writes the shape into s. When it fails, the default is worked out afresh at the
    // end instead of trusting s.
    if (shape.empty() || render::FxShapeFromName(shape, s)) return s;
    if (warnedShape_ != shape) {
        warnedShape_ = shape;
        engine::LogError("ParticleSystem on '" + ObjectPath() + "': no shape '" + shape + "'; drawn as " +
                         (streaks ? "Spark" : "Puff"));
    }
    return streaks ? render::FxShape::Spark : render::FxShape::Puff;
}

void ParticleSystem::CollectFx(render::FxBatch& batch) const {
    if (particles_.empty()) return;
    const render::FxShape kind = Shape();
    for (const Particle& p : particles_) {
        engine::Color c = p.color;
        // Runs from 1 at birth to 0 at the end. Particles supplied through SetParticles need a
        // startLifetime above 0 for this division.
        const float left = std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        if (fadeOut) c.a *= left;
        // fadeIn is a share of the lifetime: at 0.2, a particle with 0.9 left has lived 0.1 and
        // shows at half its opacity.
        if (fadeIn > 0) c.a *= std::clamp((1 - left) / fadeIn, 0.0f, 1.0f);
        if (c.a <= 0.002f) continue;
        // Goes in a straight line from the start size to sizeOverLife times it: with 3, a particle
        // is twice its size at half its life.
        const float size = p.size * (1 + (sizeOverLife - 1) * (1 - left));
        if (streaks)
            batch.streaks.push_back(
                {p.position - (p.velocity + drift) * streakLength, p.position, size, c, kind, additive});
        else
            batch.billboards.push_back({p.position, size, c, kind, additive, p.angle});
    }
}

// Covers the settings only; the live particles and the owed fraction are not described.
void ParticleSystem::Describe(engine::Describer<ParticleSystem>& d) {
    d.field("emissionRate", &ParticleSystem::emissionRate);
    d.field("startSpeed", &ParticleSystem::startSpeed);
    d.field("startLifetime", &ParticleSystem::startLifetime);
    d.field("startSize", &ParticleSystem::startSize);
    d.field("coneAngle", &ParticleSystem::coneAngle);
    d.field("gravityModifier", &ParticleSystem::gravityModifier);
    d.field("maxParticles", &ParticleSystem::maxParticles);
    d.field("startColor", &ParticleSystem::startColor);
    d.field("fadeOut", &ParticleSystem::fadeOut);
    d.field("streaks", &ParticleSystem::streaks);
    d.field("streakLength", &ParticleSystem::streakLength);
    d.field("shape", &ParticleSystem::shape);
    d.field("additive", &ParticleSystem::additive);
    d.field("variation", &ParticleSystem::variation);
    d.field("sizeOverLife", &ParticleSystem::sizeOverLife);
    d.field("fadeIn", &ParticleSystem::fadeIn);
    d.field("drag", &ParticleSystem::drag);
    d.field("spin", &ParticleSystem::spin);
    d.field("drift", &ParticleSystem::drift);
    d.field("ratePerSecond", &ParticleSystem::ratePerSecond);
    d.field("prewarm", &ParticleSystem::prewarm);
    d.field("aim", &ParticleSystem::aim);
    d.op("Emit", &ParticleSystem::Emit);
    d.op("Clear", &ParticleSystem::Clear);
}

}  // namespace fx
