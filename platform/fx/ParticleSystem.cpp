#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"

namespace fx {

using engine::Vec3;

int BurstCount(float emissionRate) {
    if (!(emissionRate > 0)) return 0;
    return static_cast<int>(std::nearbyint(std::min(emissionRate, 1e6f)));  // default rounding: halves to even
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    int cap = std::max(0, maxParticles);
    engine::Transform& t = transform();
    Vec3 origin = t.position(), forward = t.forward(), right = t.right(), up = t.up();
    float cone = std::clamp(coneAngle, 0.0f, 180.0f) * engine::Mathf::Deg2Rad;
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap.
        float c = 1 - (1 - std::cos(cone)) * random().Value();
        float s = std::sqrt(std::max(0.0f, 1 - c * c));
        float phi = random().Value() * 2 * engine::Mathf::PI;
        Vec3 dir = forward * c + right * (s * std::cos(phi)) + up * (s * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.remainingLifetime = p.startLifetime = std::max(0.001f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        if (static_cast<int>(particles_.size()) >= cap) {
            if (cap == 0) return;
            particles_.erase(particles_.begin());  // the oldest makes room
        }
        particles_.push_back(p);
    }
}

int ParticleSystem::GetParticles(Particle* buffer, int capacity) const {
    int n = std::min(capacity, particleCount());
    if (n <= 0 || !buffer) return 0;
    std::copy_n(particles_.begin(), n, buffer);
    return n;
}

void ParticleSystem::SetParticles(const Particle* buffer, int count) {
    particles_.clear();
    if (!buffer || count <= 0) return;
    particles_.assign(buffer, buffer + std::min(count, std::max(0, maxParticles)));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 g = physics::Physics::gravity() * gravityModifier;
    for (Particle& p : particles_) {
        p.velocity = p.velocity + g * dt;
        p.position = p.position + p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Update() { Simulate(time().deltaTime()); }

void ParticleSystem::CollectFx(render::FxBatch& batch) const {
    for (const Particle& p : particles_) {
        engine::Color c = p.color;
        if (fadeOut) c.a *= std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        if (streaks)
            batch.streaks.push_back({p.position - p.velocity * streakLength, p.position, p.size, c});
        else
            batch.billboards.push_back({p.position, p.size, c});
    }
}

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
    d.op("Emit", &ParticleSystem::Emit);
    d.op("Clear", &ParticleSystem::Clear);
}

}  // namespace fx
