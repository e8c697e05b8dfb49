#pragma once

// Space is left-handed: x right, y up, z forward. Angles are degrees, and a positive yaw turns right.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace slipline {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;  ///< Identity by default. Its constructor takes (w, x, y, z).
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kMpsToKmh = 3.6f;

inline constexpr Vec3 kZero{0, 0, 0};
inline constexpr Vec3 kOne{1, 1, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Quat kIdentity{1, 0, 0, 0};

// Numbers

/// Unlike std::clamp, defined for crossed limits: `low` wins below it, `high` above.
constexpr float Clamp(float value, float low, float high) { return value < low ? low : value > high ? high : value; }
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
constexpr float Square(float value) { return value * value; }
/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value) { return value >= 0 ? 1.f : -1.f; }
constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
/// Where `value` lies between `from` and `to`, in 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
/// Like Lerp, easing in and out.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}
constexpr float MoveTowards(float from, float to, float maxStep) {
    return (to - from) * Sign(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}
/// Wraps into 0..length.
inline float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0, length); }
inline float PingPong(float value, float length) { return length - std::abs(Repeat(value, 2 * length) - length); }
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }
/// Equal within rounding error.
bool Approximately(float a, float b);
/// Drops the fraction. Saturates, and answers 0 for NaN, where a cast would be undefined.
int TruncateToInt(double value);
/// Nearest whole number, halves to the even one; saturates like TruncateToInt.
inline int RoundToInt(float value) { return TruncateToInt(std::nearbyint(value)); }
inline int CeilToInt(float value) { return TruncateToInt(std::ceil(value)); }
inline int FloorToInt(float value) { return TruncateToInt(std::floor(value)); }

/// A critically damped spring that reaches `to` in about `smoothTime`; `velocity` is its state between calls.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);
float SmoothDampAngle(float from, float to, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime);

// Vectors

inline float Dot(Vec2 a, Vec2 b) { return glm::dot(a, b); }
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float Length(Vec2 v) { return glm::length(v); }
inline float Length(Vec3 v) { return glm::length(v); }
inline float LengthSquared(Vec2 v) { return Dot(v, v); }
inline float LengthSquared(Vec3 v) { return Dot(v, v); }
inline float Distance(Vec2 a, Vec2 b) { return Length(b - a); }
inline float Distance(Vec3 a, Vec3 b) { return Length(b - a); }
/// Vectors up to this length have no direction.
inline constexpr float kShortestVector = 1e-5f;
inline Vec2 Normalized(Vec2 v) { return Length(v) > kShortestVector ? v / Length(v) : Vec2{}; }
inline Vec3 Normalized(Vec3 v) { return Length(v) > kShortestVector ? v / Length(v) : Vec3{}; }
inline Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * Clamp01(t); }
inline Vec3 Lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * Clamp01(t); }
inline Vec2 ClampLength(Vec2 v, float limit) { return Length(v) > limit ? Normalized(v) * limit : v; }
inline Vec3 ClampLength(Vec3 v, float limit) { return Length(v) > limit ? Normalized(v) * limit : v; }
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    return Distance(from, to) <= maxStep ? to : from + Normalized(to - from) * maxStep;
}
inline Vec3 Project(Vec3 v, Vec3 onto) { return Normalized(onto) * Dot(v, Normalized(onto)); }
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) { return v - Project(v, normal); }
/// The vector without its height.
inline Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
/// 0..180; 0 when either vector has no direction.
float Angle(Vec3 a, Vec3 b);
/// -180..180; with `axis` up, positive when `to` lies to the right of `from`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rotations

inline bool IsFinite(Quat q) { return IsFinite(Vec3{q.x, q.y, q.z}) && std::isfinite(q.w); }
/// A zero or non-finite rotation becomes identity.
Quat Normalized(Quat rotation);
inline Quat Inverse(Quat rotation) { return glm::conjugate(rotation); }
/// Rolls about z, then pitches about x (positive dips the nose), then yaws about y.
Quat Euler(float pitch, float yaw, float roll);
inline Quat Euler(Vec3 angles) { return Euler(angles.x, angles.y, angles.z); }
inline Quat Yaw(float angle) { return Euler(0, angle, 0); }
/// The angles that Euler takes, each in 0..360.
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float angle, Vec3 axis);
/// Turns z to `forward` and y as near to `up` as that allows. Identity when `forward` has no direction.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
/// Both take the shorter way round.
Quat Lerp(Quat from, Quat to, float t);
Quat Slerp(Quat from, Quat to, float t);
float Angle(Quat a, Quat b);
Quat RotateTowards(Quat from, Quat to, float maxAngle);

/// A place and a heading.
struct Pose {
    Vec3 position;
    Quat rotation;

    bool operator==(const Pose&) const = default;
};

}  // namespace slipline
