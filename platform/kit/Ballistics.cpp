/*
 * Treats a bullet's flight as motion under one constant acceleration, gravity plus a wind push,
 * and flies it through the physics world. TraceBallistic samples BallisticPosition at equal time
 * steps and casts along the chords between samples, while AimThroughArc solves the same motion
 * backwards for a barrel direction. The drop, drift and hold-over functions take flight time as
 * plain distance over muzzle speed. No state is kept between calls.
 */
#include "platform/kit/Ballistics.h"

#include <algorithm>
#include <cmath>

namespace kit {

using engine::Vec2;
using engine::Vec3;

Vec3 BallisticPosition(const BallisticShot& shot, float t) {
    Vec3 accel = Vec3{0, -shot.gravity, 0} + shot.wind * shot.windCoupling;
    return shot.origin + shot.direction.normalized() * (shot.muzzleSpeed * t) + accel * (0.5f * t * t);
}

float BallisticDrop(float muzzleSpeed, float gravity, float distance) {
    if (!(muzzleSpeed > 0)) return 0;
    float t = distance / muzzleSpeed;
    // At 900 m/s and 9.81 m/s² over 450 m, t is 0.5 s and the drop about 1.23 m.
    return 0.5f * gravity * t * t;
}

float BallisticDrift(float muzzleSpeed, float windSpeed, float windCoupling, float distance) {
    if (!(muzzleSpeed > 0)) return 0;
    float t = distance / muzzleSpeed;
    return 0.5f * windCoupling * windSpeed * t * t;
}

BallisticResult TraceBallistic(const BallisticShot& shot, const engine::GameObject& shooter,
                               const engine::GameObject* alsoIgnore) {
    BallisticResult out;
    out.path.push_back(shot.origin);
    // The negated tests turn away NaN as well as zero; the result then holds just the origin, no
    // hit and no flight time.
    if (!(shot.muzzleSpeed > 0) || !(shot.range > 0) || shot.direction.sqrMagnitude() < 1e-8f) return out;
    float seg = std::max(1.0f, shot.segmentLength);
    float dt = seg / shot.muzzleSpeed;
    // Never more than a few hundred queries, whatever the settings say.
    int maxSegments = std::min(512, static_cast<int>(std::ceil(shot.range / seg)) + 1);
    float travelled = 0, t = 0;
    Vec3 from = shot.origin;
    for (int i = 0; i < maxSegments && travelled < shot.range; ++i) {
        Vec3 to = BallisticPosition(shot, t + dt);
        Vec3 step = to - from;
        float len = step.magnitude();
        if (len <= 1e-4f) break;
        // The last cast is cut at the range: with 990 m flown and a 20 m step, only 10 m is
        // searched.
        float cast = std::min(len, shot.range - travelled);
        if (auto hit = CastShot(from, step, cast, shooter, alsoIgnore, shot.mask)) {
            // Has to come before `travelled` is added: the distance still counts from this
            // segment's start, so a hit 5 m into a 20 m step adds a quarter of dt.
            out.flightTime = t + dt * (hit->distance / len);
            hit->distance += travelled;
            out.hit = hit;
            out.path.push_back(hit->point);
            return out;
        }
        travelled += cast;
        t += dt * (cast / len);
        from = cast < len ? from + step * (cast / len) : to;
        out.path.push_back(from);
    }
    out.flightTime = t;
    return out;
}

Vec2 HoldOverMils(const BallisticShot& shot, Vec3 right, float distance) {
    if (!(distance > 0)) return {};
    float cross = Vec3::Dot(shot.wind, right.normalized());
    float drift = BallisticDrift(shot.muzzleSpeed, cross, shot.windCoupling, distance);
    float drop = BallisticDrop(shot.muzzleSpeed, shot.gravity, distance);
    // Small-angle form: 1 m off at 1000 m is 1 milliradian.
    return {drift / distance * 1000, drop / distance * 1000};
}

Vec3 AimThroughArc(const BallisticShot& shot, Vec3 target) {
    Vec3 to = target - shot.origin;
    if (!(shot.muzzleSpeed > 0) || to.sqrMagnitude() < 1e-6f) return to.normalized();
    // origin + dir·v·t + ½·a·t² = target, so dir·v·t = to − ½·a·t²; a few rounds settle t.
    Vec3 accel = Vec3{0, -shot.gravity, 0} + shot.wind * shot.windCoupling;
    float t = to.magnitude() / shot.muzzleSpeed;
    Vec3 need = to;
    for (int i = 0; i < 8; ++i) {
        // For a level target 900 m off at 900 m/s, t starts at 1 s and `need` rises 4.9 m; its
        // length barely changes, so t settles at once.
        need = to - accel * (0.5f * t * t);
        t = need.magnitude() / shot.muzzleSpeed;
    }
    return need.normalized();
}

Vec3 ArcOffset(const BallisticShot& shot, Vec3 to, float progress) {
    if (!(shot.muzzleSpeed > 0)) return {};
    float p = engine::Mathf::Clamp01(progress);
    float T = (to - shot.origin).magnitude() / shot.muzzleSpeed;
    Vec3 accel = Vec3{0, -shot.gravity, 0} + shot.wind * shot.windCoupling;
    // Zero at both ends and largest halfway: with T = 1 s and gravity alone, the middle stands
    // 1.23 m above the straight line.
    return accel * (-0.5f * T * T * p * (1 - p));
}

std::optional<float> RangeUnderCrosshair(Vec3 origin, Vec3 direction, float maxRange,
                                         const engine::GameObject& shooter) {
    if (auto hit = CastShot(origin, direction, maxRange, shooter)) return hit->distance;
    return std::nullopt;
}

}  // namespace kit
