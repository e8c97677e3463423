#pragma once
// A sniper bullet's flight: it leaves the muzzle at `muzzleSpeed`, falls under gravity and is
// pushed by the wind, so it drops and drifts more the farther it goes. The arc is answered by the
// physics queries one straight segment at a time (each segment a shot cast from where the bullet
// was to where it is next), so it hits what stands on the arc, not on the line of sight.
// Other weapons stay instant (one straight cast).
//
// The model, with t the flight time, v the muzzle speed, g gravity, w the wind velocity and
// k the wind coupling:  position(t) = origin + dir·v·t + ½·(−g·up + k·w)·t²
// so over a level distance d (t = d / v): drop = ½·g·(d/v)², drift = ½·k·|w|·(d/v)².
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/ImpactEffectsHook.h"
#include "platform/kit/ShotPhysics.h"

namespace kit {

struct BallisticShot {
    engine::Vec3 origin;
    engine::Vec3 direction{0, 0, 1};  // where the barrel points (normalised on use)
    float muzzleSpeed = 900;          // m/s
    float gravity = 9.81f;            // m/s²
    engine::Vec3 wind;                // m/s, world space
    float windCoupling = 0.6f;        // 1/s: how hard the wind pushes the bullet
    float range = 1000;               // metres of path before the bullet is spent
    float segmentLength = 20;         // metres of path per physics query
    std::uint32_t mask = kShotLayers;
};

struct BallisticResult {
    std::optional<ShotHit> hit;      // distance is the path length to the hit
    std::vector<engine::Vec3> path;  // the segment ends from the origin to the hit or the end
    float flightTime = 0;            // seconds to the hit or the end
};

// Where the bullet is `t` seconds after leaving the muzzle.
engine::Vec3 BallisticPosition(const BallisticShot& shot, float t);
// Drop below the line of the barrel after a level distance (metres).
float BallisticDrop(float muzzleSpeed, float gravity, float distance);
// Sideways drift after a level distance in a wind of `windSpeed` across the shot (metres).
float BallisticDrift(float muzzleSpeed, float windSpeed, float windCoupling, float distance);

// Flies the shot segment by segment; each segment skips the shooter (and `alsoIgnore`).
BallisticResult TraceBallistic(const BallisticShot& shot, const engine::GameObject& shooter,
                               const engine::GameObject* alsoIgnore = nullptr);

// Where to hold for a target `distance` away: the drop and the drift as angles in milliradians
// (x: the wind's sideways share against `right`, positive to the right; y: drop, positive down).
engine::Vec2 HoldOverMils(const BallisticShot& shot, engine::Vec3 right, float distance);

// The barrel direction whose arc passes through `target` (the shot's own direction is ignored):
// the line of sight lifted for the drop and turned into the wind.
engine::Vec3 AimThroughArc(const BallisticShot& shot, engine::Vec3 target);

// How far the arc of a shot that lands at `to` stands off the straight line from the muzzle,
// `progress` (0..1) of the way along it: the arc is a parabola through both ends, so the offset
// is −½·a·T²·p·(1 − p) with T the whole flight's time. The bullet camera rides this path.
engine::Vec3 ArcOffset(const BallisticShot& shot, engine::Vec3 to, float progress);

// Range to what stands under the crosshair (a straight cast), or nothing within `maxRange`.
std::optional<float> RangeUnderCrosshair(engine::Vec3 origin, engine::Vec3 direction, float maxRange,
                                         const engine::GameObject& shooter);

}  // namespace kit
