/*
 * Supplies the scalar helpers, small vector, rotation and colour values, and 4x4 matrix that
 * engine code passes around by copy. Short operations have their bodies here; longer ones are only
 * declared. Mathf comes first because the structs' inline bodies use its Clamp01, Epsilon and
 * Infinity. Nothing here keeps state between calls: the damping functions take the velocity by
 * reference, so the caller owns it. Division by zero and normalizing a near-zero vector both give
 * a zero vector, so callers need no guard of their own.
 */
#pragma once
// Vector, quaternion and scalar maths in the conventions the game's behaviours are written in:
// y up, z forward, x right (left-handed), angles in degrees, Euler order Z then X then Y.
// Every helper is total: no NaN comes out of a zero vector or a zero smoothing time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

// Whether two values of floats hold the same bits: "is this exactly what was used last time",
// where a NaN equals itself and -0 differs from 0 (value comparison says neither).
template <class T>
bool SameBits(const T& a, const T& b) {
    // This tests the size only: Vec3 at 12 bytes passes, a 6-byte struct does not compile. T must
    // also be free of padding, since memcmp reads each byte.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0, "made of 32-bit floats");
    // Compared as bytes: the browser build's library has no std::bit_cast.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
// The std trigonometric functions take radians, so multiply degrees by this first: 90 becomes
// about 1.5708.
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Vec2::normalized treats lengths up to this as zero. Vec3::normalized has its own, larger limit
// of 1e-5.
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The lower bound is tested first, so with lo above hi a small v gives lo. NaN fails both
// comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is held to 0..1, so the result stays between the ends: Lerp(10, 20, 1.5) gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// t outside 0..1 carries on past the ends: LerpUnclamped(10, 20, 1.5) gives 25.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The equality test prevents a division by zero. The range may run downwards: InverseLerp(10, 0,
// 2.5) is -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Zero counts as positive, so the result is never 0 and can be used as a multiplier.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Abs(float v) { return std::fabs(v); }
// A comparison with NaN is false, so b is returned whenever either argument is NaN: Min(NaN, 1) is
// 1, but Min(1, NaN) is NaN. Max behaves the same way.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
// The tolerance grows with the larger magnitude, about 0.001 at 1000. Below a magnitude of 8 the
// fixed floor of 0.000008 takes over, so values close to zero can still match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Float to integer conversions clamp to the integer range; NaN converts to 0.
int FloorToInt(float v);
int CeilToInt(float v);
int RoundToInt(float v);
int ToIntClamped(double v);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Difference a -> b wrapped to (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Wraps an angle to (-180, 180] and clamps it: the look controller's pitch limit.
float ClampAngle(float angle, float min, float max);
// Critically damped spring; smoothTime 0 (or less) snaps to the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);
float SmoothStep(float from, float to, float t);
}  // namespace Mathf

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor gives the zero vector instead of infinities or NaN.
    Vec2 operator/(float s) const { return s == 0.0f ? Vec2{} : Vec2{x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison by value, with no tolerance: results that differ by rounding are unequal.
    bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root. To test a distance against r, compare this with r * r.
    float sqrMagnitude() const { return x * x + y * y; }
    // The result has length 1 or is exactly zero, so code that needs a direction must handle the
    // zero case.
    Vec2 normalized() const {
        float m = magnitude();
        return m > Mathf::Epsilon ? Vec2{x / m, y / m} : Vec2{};
    }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return s == 0.0f ? Vec3{} : Vec3{x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vec3&) const = default;
    // Index 0 is x, 1 is y, and any other value reads z with no bounds check. It returns a copy,
    // so a component cannot be assigned through it.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order sets the sign: Cross(right, up) is forward, and Cross(up, right) is back.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                           float maxSpeed = Mathf::Infinity);
    static Vec3 Project(Vec3 v, Vec3 onNormal);
    // Takes away the part of v that lies along the normal, which leaves the part within the plane.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
    // The normal must have length 1, as it is not normalized here. With dir (1, -1, 0) and normal
    // up, the dot product is -1 and the result is (1, 1, 0).
    static Vec3 Reflect(Vec3 dir, Vec3 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vec3 a, Vec3 b);
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    // Works on each component separately, so the result may equal neither input: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0). Min and Max together build a bounding box.
    static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }

// Rotation with vector part x, y, z and scalar part w. The default is the identity, not all zeros,
// which would be no rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // Hamilton product, so order matters: (1,0,0,0) * (0,1,0,0) has z = 1, and swapping them gives
    // z = -1. The result is not normalized, so rounding builds up over long chains.
    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Vec3 operator*(Vec3 v) const;
    // Compares components, not rotations: q and its negation turn a vector the same way but are
    // unequal here.
    bool operator==(const Quat&) const = default;
    Quat normalized() const;
    // Negating the vector part reverses the turn, which is the true inverse only at length 1,
    // hence the normalizing.
    Quat inverse() const { return Quat{-x, -y, -z, w}.normalized(); }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as it can be;
    // identity for a zero forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quat& a, const Quat& b);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

// Defaults to opaque white. Channels are not clamped, so values above 1 are kept.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Alpha is blended like the other channels: halfway from clear() to white() is 0.5 in all
    // four.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
};

// Column-major 4x4 matrix for world transforms.
struct Mat4 {
    // Starts as the identity, with ones at 0, 5, 10 and 15. Row r of column c is m[c * 4 + r], so
    // row 1 of column 2 is m[9].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 inverse() const;
};

}  // namespace engine
