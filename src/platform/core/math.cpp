/*
 * Implements the springs, angles and rotations that are too long for the header. Directions and
 * rotations are normalized on the way in or out, and input without a direction falls back to zero
 * or identity instead of dividing by zero. Angles cross the interface in degrees and become
 * radians only around the trigonometric calls.
 */
#include "platform/core/math.h"

#include <limits>

namespace slipline {
namespace {

// Solves the critically damped spring exactly over deltaTime, so two half steps land where one
// whole step does, apart from rounding and the stop at the target. Without elapsed time, velocity
// stays untouched.
template <class Value>
Value SpringStep(Value from, Value to, Value& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return from;
    const float omega = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-omega * deltaTime);
    const Value offset = from - to;
    const Value drift = (velocity + omega * offset) * deltaTime;
    const Value newOffset = (offset + drift) * decay;
    // A negative dot product means the step went past the target, so it stops there and drops its
    // velocity.
    if (glm::dot(offset, newOffset) < 0) {
        velocity = Value{};
        return to;
    }
    velocity = (velocity - omega * drift) * decay;
    return to + newOffset;
}

// Crossing with an axis nearly parallel to `unit` would leave no usable direction, hence the
// switch to up when `unit` lies close to z.
Vec3 AnyPerpendicular(Vec3 unit) { return Normalized(Cross(std::abs(unit.z) < 0.9f ? -kForward : kUp, unit)); }

// Takes -180..180 degrees: -90 becomes 270, but -0.00005 becomes 0 rather than almost 360.
float WrapDegrees(float radians) {
    constexpr float kRoundingNoise = 1e-4f;
    const float degrees = radians * kRadToDeg;
    return degrees < -kRoundingNoise ? degrees + 360 : std::max(0.f, degrees);
}

}  // namespace

// From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340, which becomes
// -20.
float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

// The tolerance is relative: around 1000 it is 0.001, while 0 and 1e-6 count as different.
bool Approximately(float a, float b) {
    constexpr float kTolerance = 1e-6f;
    return std::abs(b - a) <= std::max(kTolerance * std::max(std::abs(a), std::abs(b)), 1e-37f);
}

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    return SpringStep(from, to, velocity, smoothTime, deltaTime);
}

float SmoothDampAngle(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    // Aiming at the nearest equivalent of `to` makes 350 to 10 run up to 370, so the result can
    // leave 0..360.
    return SpringStep(from, from + DeltaAngle(from, to), velocity, smoothTime, deltaTime);
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime) {
    return SpringStep(from, to, velocity, smoothTime, deltaTime);
}

float Angle(Vec3 a, Vec3 b) {
    a = Normalized(a);
    b = Normalized(b);
    if (a == kZero || b == kZero) return 0;
    // Unlike an arc cosine, this stays accurate for nearly parallel and nearly opposite vectors.
    return std::atan2(Length(Cross(a, b)), Dot(a, b)) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) { return Angle(from, to) * Sign(Dot(axis, Cross(from, to))); }

Quat Normalized(Quat rotation) {
    const float length = glm::length(rotation);
    if (!std::isfinite(length) || length <= kShortestVector) return kIdentity;
    // Leaving a unit rotation alone lets a pose be read and written back without creeping.
    return std::abs(length - 1) < 1e-6f ? rotation : rotation / length;
}

Quat Euler(float pitch, float yaw, float roll) {
    const auto about = [](Vec3 axis, float angle) {
        return angle == 0 ? kIdentity : glm::angleAxis(angle * kDegToRad, axis);
    };
    return about(kUp, yaw) * about(kRight, pitch) * about(kForward, roll);
}

Vec3 EulerAngles(Quat rotation) {
    const Mat3 axes = glm::mat3_cast(Normalized(rotation));
    const Vec3 right = axes[0], up = axes[1], forward = axes[2];
    // Since `level` is never negative, pitch stays within 90 degrees of level. Euler(100, 0, 0)
    // therefore comes back as (80, 180, 180), the same rotation.
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = WrapDegrees(std::atan2(-forward.y, level));
    // Pointing straight up or down, yaw and roll are the same turn; call it yaw.
    if (level < 1e-4f) return {pitch, WrapDegrees(std::atan2(-right.z, right.x)), 0};
    return {pitch, WrapDegrees(std::atan2(forward.x, forward.z)), WrapDegrees(std::atan2(right.y, up.y))};
}

Quat AngleAxis(float angle, Vec3 axis) {
    axis = Normalized(axis);
    return axis == kZero ? kIdentity : glm::angleAxis(angle * kDegToRad, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == kZero) return kIdentity;
    const Vec3 right = Normalized(Cross(Normalized(up), forward));
    // `up` is parallel to `forward` or has no direction, so any roll will do.
    if (right == kZero) return FromToRotation(kForward, forward);
    return Normalized(glm::quat_cast(Mat3(right, Cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    if (from == kZero || to == kZero) return kIdentity;
    const float cosine = Dot(from, to);
    // For opposite vectors both parts of the quaternion below vanish, so the axis has to be
    // chosen.
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
    // These parts are proportional to the cosine and sine of half the angle, so normalizing
    // finishes the job without trigonometry.
    return Normalized(Quat(1 + cosine, Cross(from, to)));
}

Quat Lerp(Quat from, Quat to, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign of `to` picks the
    // nearer one.
    return Normalized(from * (1 - t) + to * (t * Sign(glm::dot(from, to))));
}

Quat Slerp(Quat from, Quat to, float t) { return Normalized(glm::slerp(from, to, Clamp01(t))); }

float Angle(Quat a, Quat b) {
    const Quat turn = Inverse(a) * b;
    return 2 * std::atan2(Length(Vec3{turn.x, turn.y, turn.z}), std::abs(turn.w)) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxAngle) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a maxAngle of 30, this goes a third of the way. Equal rotations
    // return `to` before the division.
    return angle <= maxAngle ? to : Slerp(from, to, maxAngle / angle);
}

}  // namespace slipline
