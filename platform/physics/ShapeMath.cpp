/*
 * Answers rays and swept spheres against spheres, capsules and boxes, and finds closest points and
 * bounds for them. Cast first refuses a start inside the shape grown by R, then hands over to the
 * ray helpers, which report a distance or kNoHit; boxes are solved in their own frame and the
 * result is turned back to world space. The helpers take the direction as unit length, so their
 * distances are world distances. Meshes get no hit here, and only their bounds are used for
 * closest points.
 */
#include "ShapeMath.h"

#include <cmath>

namespace physics::shapes {

namespace {

// Negative because every real entry distance is 0 or more. Callers test t < 0, and a running
// minimum has to check best < 0 first, or the sentinel would win as the smallest value.
constexpr float kNoHit = -1.0f;

// Entry distance of a ray into a sphere; kNoHit when missed or behind. The origin is outside.
float RaySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    Vec3 oc = o - c;
    // With d of unit length the quadratic is t² + 2bt + cc = 0, so b is half the usual linear term
    // and no division by the leading coefficient is needed.
    float b = Vec3::Dot(oc, d);
    float cc = Vec3::Dot(oc, oc) - r * r;
    // Outside the sphere (cc > 0) and heading away (b > 0): both roots lie behind the origin.
    // Without this test the clamp at the end would turn such a miss into a hit at 0.
    if (cc > 0 && b > 0) return kNoHit;
    float h = b * b - cc;
    if (h < 0) return kNoHit;
    float t = -b - std::sqrt(h);
    return t < 0 ? 0 : t;
}

// Entry into the side of a cylinder between a and b (caps not included).
float RayCylinderSide(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    Vec3 ba = b - a, oa = o - a;
    float baba = Vec3::Dot(ba, ba);
    if (baba < 1e-12f) return kNoHit;
    // All terms stay multiplied by baba to avoid normalising the axis. For a = (0,0,0), b =
    // (0,2,0), r = 0.5, o = (-3,1,0), d = +x: k2 = 4, k1 = -12, k0 = 35, h = 4, so t = (12 - 2) /
    // 4 = 2.5, at x = -0.5.
    float bard = Vec3::Dot(ba, d), baoa = Vec3::Dot(ba, oa);
    float k2 = baba - bard * bard;
    if (k2 < 1e-9f * baba) return kNoHit;  // parallel to the axis: the caps answer
    float k1 = baba * Vec3::Dot(oa, d) - baoa * bard;
    float k0 = baba * Vec3::Dot(oa, oa) - baoa * baoa - r * r * baba;
    float h = k1 * k1 - k2 * k0;
    if (h < 0) return kNoHit;
    float t = (-k1 - std::sqrt(h)) / k2;
    if (t < 0) return kNoHit;
    // Position along the axis in the same scaled units: 0 is at a and baba is at b. Outside that
    // range the infinite cylinder was hit beyond an end, which is left to the end spheres.
    float y = baoa + t * bard;
    if (y < 0 || y > baba) return kNoHit;
    return t;
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float l = Vec3::Dot(ab, ab);
    // A segment of almost no length would divide by about zero below; either end is then the
    // answer.
    if (l < 1e-12f) return a;
    float t = Mathf::Clamp01(Vec3::Dot(p - a, ab) / l);
    return a + ab * t;
}

// The nearest of the side and the two end spheres. When a and b coincide the side reports no hit
// and the capsule acts as a plain sphere.
float RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    float best = RayCylinderSide(o, d, a, b, r);
    for (Vec3 c : {a, b}) {
        float t = RaySphere(o, d, c, r);
        if (t >= 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

// Slab test against an axis-aligned box at the origin; entry distance and the entry face axis/sign.
float RayAabb(Vec3 o, Vec3 d, Vec3 h, int& axis, float& sign) {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    axis = -1;
    sign = 1;
    for (int i = 0; i < 3; ++i) {
        float oi = o[i], di = d[i], hi = h[i];
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // the slab, otherwise the slab sets no limit. This also keeps 1 / di finite.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return kNoHit;
            continue;
        }
        float inv = 1.0f / di;
        float t1 = (-hi - oi) * inv, t2 = (hi - oi) * inv;
        // The low face is entered first when travelling in the positive direction, so its outward
        // normal is -1; swapping the distances means the high face comes first and flips it to +1.
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tmax) tmax = t2;
        // The ray has left one slab before entering another, so it is never inside all three at
        // once.
        if (tmin > tmax) return kNoHit;
    }
    if (tmax < 0 || axis < 0) return kNoHit;
    return tmin < 0 ? 0 : tmin;
}

Vec3 Axis(int i, float s) { return i == 0 ? Vec3{s, 0, 0} : (i == 1 ? Vec3{0, s, 0} : Vec3{0, 0, s}); }

Vec3 ClampToBox(Vec3 p, Vec3 h) {
    return {Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y), Mathf::Clamp(p.z, -h.z, h.z)};
}

bool InsideBox(Vec3 p, Vec3 h) { return std::fabs(p.x) < h.x && std::fabs(p.y) < h.y && std::fabs(p.z) < h.z; }

// Ray against a box at the origin grown by R (local space). Origin known to be outside the grown box.
bool CastLocalBox(Vec3 o, Vec3 d, Vec3 h, float maxT, float R, CastHit& hit) {
    int axis;
    float sign;
    float t = RayAabb(o, d, {h.x + R, h.y + R, h.z + R}, axis, sign);
    // The square-cornered grown box encloses the rounded one, so its entry distance is never
    // beyond the true one, and a miss or an entry past maxT settles the answer early.
    if (t < 0 || t > maxT) return false;
    if (R <= 0) {
        hit.t = t;
        hit.normal = Axis(axis, sign);
        hit.point = o + d * t;
        return true;
    }
    // Grown box: the entry is on a face unless it falls in an edge or corner region.
    Vec3 p = o + d * t;
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(p[i]) > h[i]) ++outside;
    // The entry point is beyond h on the face it came through; a second axis beyond h means an
    // edge or corner region. With h = (1,1,1) and R = 0.5, (-1.5, 0.2, 0) is on a face, while
    // (-1.5, 1.3, 0) is beside an edge.
    if (outside <= 1) {
        hit.t = t;
        hit.normal = Axis(axis, sign);
        hit.point = p - hit.normal * R;
        return true;
    }
    // Rounded edges: the twelve edge capsules (their ends are the corner spheres).
    float best = kNoHit;
    // From such a region the flat parts can be reached only through these capsules, so missing
    // them all is a miss. A ray from (-3, 1.3, 0) along +x enters the square box at 1.5 but meets
    // the rounded edge at 1.6, with normal (-0.8, 0.6, 0).
    for (int ax = 0; ax < 3; ++ax) {
        int u = (ax + 1) % 3, v = (ax + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                float e0[3], e1[3];
                e0[ax] = -h[ax];
                e1[ax] = h[ax];
                e0[u] = e1[u] = su * h[u];
                e0[v] = e1[v] = sv * h[v];
                float tc = RayCapsule(o, d, {e0[0], e0[1], e0[2]}, {e1[0], e1[1], e1[2]}, R);
                if (tc >= 0 && (best < 0 || tc < best)) best = tc;
            }
    }
    if (best < 0 || best > maxT) return false;
    Vec3 c = o + d * best;
    Vec3 q = ClampToBox(c, h);
    hit.t = best;
    hit.normal = (c - q).normalized();
    hit.point = q;
    return true;
}

}  // namespace

// Writes only aabbMin and aabbMax, so the fields of the shape's kind must be set beforehand; a
// capsule is measured from a and b, not from center.
void UpdateBounds(WorldShape& s) {
    switch (s.kind) {
        case ColliderShape::Box: {
            Vec3 e = s.half;
            if (!s.axisAligned) {
                Vec3 ax = s.rotation * Vec3{s.half.x, 0, 0}, ay = s.rotation * Vec3{0, s.half.y, 0},
                     az = s.rotation * Vec3{0, 0, s.half.z};
                // Summing the absolute parts of the rotated half axes gives the farthest corner on
                // each world axis: half (2,1,1) turned 90° about z gives (1,2,1).
                e = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                     std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            }
            s.aabbMin = s.center - e;
            s.aabbMax = s.center + e;
            break;
        }
        case ColliderShape::Sphere:
            s.aabbMin = s.center - Vec3{s.radius, s.radius, s.radius};
            s.aabbMax = s.center + Vec3{s.radius, s.radius, s.radius};
            break;
        case ColliderShape::Capsule: {
            Vec3 r{s.radius, s.radius, s.radius};
            s.aabbMin = Vec3::Min(s.a, s.b) - r;
            s.aabbMax = Vec3::Max(s.a, s.b) + r;
            break;
        }
        case ColliderShape::Mesh:
            break;  // the world fills mesh bounds from the mesh itself
    }
}

// `hit` is written only when the result is true. Its point lies on the original surface, not the
// grown one: radius 1 with R = 0.5, cast along +x from 4 away, gives t = 2.5 and a point 1 from
// the centre.
bool Cast(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float R, CastHit& hit) {
    switch (s.kind) {
        case ColliderShape::Sphere: {
            float r = s.radius + R;
            if ((o - s.center).sqrMagnitude() < r * r) return false;
            float t = RaySphere(o, d, s.center, r);
            if (t < 0 || t > maxT) return false;
            Vec3 c = o + d * t;
            hit.t = t;
            hit.normal = (c - s.center).normalized();
            hit.point = s.center + hit.normal * s.radius;
            return true;
        }
        case ColliderShape::Capsule: {
            float r = s.radius + R;
            {
                // Cheap reject against the capsule's bounding sphere before the exact test.
                Vec3 oc = o - (s.a + s.b) * 0.5f;
                float br = r + (s.b - s.a).magnitude() * 0.5f;
                float proj = Vec3::Dot(oc, d);
                float oc2 = oc.sqrMagnitude();
                // Starting outside the bounding sphere, the ray misses if it heads away from the
                // centre or if its line passes farther from it than br; oc2 - proj² is that
                // distance squared.
                if (oc2 > br * br && (proj > 0 || oc2 - proj * proj > br * br)) return false;
            }
            if ((o - ClosestOnSegment(o, s.a, s.b)).sqrMagnitude() < r * r) return false;
            float t = RayCapsule(o, d, s.a, s.b, r);
            if (t < 0 || t > maxT) return false;
            Vec3 c = o + d * t;
            Vec3 q = ClosestOnSegment(c, s.a, s.b);
            hit.t = t;
            hit.normal = (c - q).normalized();
            hit.point = q + hit.normal * s.radius;
            return true;
        }
        case ColliderShape::Box: {
            Vec3 lo = o - s.center, ld = d;
            if (!s.axisAligned) {
                lo = s.inverse * lo;
                ld = s.inverse * d;
            }
            if (R <= 0) {
                if (InsideBox(lo, s.half)) return false;
            } else if ((lo - ClampToBox(lo, s.half)).sqrMagnitude() < R * R || InsideBox(lo, s.half)) {
                return false;
            }
            if (!CastLocalBox(lo, ld, s.half, maxT, R, hit)) return false;
            if (!s.axisAligned) {
                // Rotation keeps lengths, so t needs no conversion. The point must be rotated
                // before the centre is added, as it is still relative to the box.
                hit.normal = s.rotation * hit.normal;
                hit.point = s.rotation * hit.point;
            }
            hit.point += s.center;
            return true;
        }
        case ColliderShape::Mesh:
            return false;  // meshes are answered by the world
    }
    return false;
}

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
    switch (s.kind) {
        case ColliderShape::Sphere: {
            Vec3 v = p - s.center;
            return v.sqrMagnitude() <= s.radius * s.radius ? p : s.center + v.normalized() * s.radius;
        }
        case ColliderShape::Capsule: {
            Vec3 q = ClosestOnSegment(p, s.a, s.b);
            Vec3 v = p - q;
            return v.sqrMagnitude() <= s.radius * s.radius ? p : q + v.normalized() * s.radius;
        }
        case ColliderShape::Box: {
            Vec3 l = p - s.center;
            if (!s.axisAligned) l = s.inverse * l;
            Vec3 q = ClampToBox(l, s.half);
            if (!s.axisAligned) q = s.rotation * q;
            return q + s.center;
        }
        case ColliderShape::Mesh:
            // Only the bounds are consulted here, so for a mesh this is the closest point of its
            // box, not of its triangles.
            return Vec3::Min(Vec3::Max(p, s.aabbMin), s.aabbMax);
    }
    return p;
}

}  // namespace physics::shapes
