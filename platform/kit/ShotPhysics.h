#pragma once
// The kit's ray work over the physics queries: the nearest hit along a shot that is not part of the
// shooter, and pushes on rigid bodies.
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/kit/ImpactEffectsHook.h"

namespace kit {

// Layers shots test: all but "Ignore Raycast".
inline constexpr std::uint32_t kShotLayers = ~(1u << 2);

// Nearest hit from `origin` along `direction` within `range`, skipping triggers and every collider
// in the hierarchy of `shooter` (and of `alsoIgnore` when given).
std::optional<ShotHit> CastShot(engine::Vec3 origin, engine::Vec3 direction, float range,
                                const engine::GameObject& shooter, const engine::GameObject* alsoIgnore = nullptr,
                                std::uint32_t mask = kShotLayers);
// The hit a shot hands to what it struck: `damage` travelling along `direction` from `origin`,
// made by `source` with `weapon`; the point, normal and collider are the ray's.
Hit HitFromShot(const ShotHit& shot, float damage, engine::Vec3 direction, engine::Vec3 origin,
                engine::Ref<engine::Transform> source, engine::Ref<engine::Component> weapon);
// Whether `object` is `root` or below it.
bool InHierarchy(const engine::GameObject& object, const engine::GameObject& root);
// Gives the hit's rigid body (if any) an impulse along `impulse` at the hit point.
void PushAt(const ShotHit& hit, engine::Vec3 impulse);
// Gives every rigid body in the tree of `root` the impulse (a body thrown by the killing shot).
void PushBodies(engine::GameObject& root, engine::Vec3 impulse);
// A direction within a cone of `degrees` half-angle around `forward`.
engine::Vec3 Spread(engine::Vec3 forward, float degrees, engine::Random& random);

}  // namespace kit
