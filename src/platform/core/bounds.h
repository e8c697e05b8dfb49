#pragma once

#include <limits>

#include "platform/core/math.h"

namespace slipline {

/// An axis-aligned box. A new one is empty, and grows by what it is given.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds Around(Vec3 center, Vec3 size) { return {center - size / 2.f, center + size / 2.f}; }

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Center() const { return IsEmpty() ? kZero : (min + max) / 2.f; }
    Vec3 Size() const { return IsEmpty() ? kZero : max - min; }
    Vec3 Extents() const { return Size() / 2.f; }

    void Include(Vec3 point) { Include(Bounds{point, point}); }
    void Include(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    Vec3 ClosestPoint(Vec3 point) const { return IsEmpty() ? point : glm::clamp(point, min, max); }
    bool Contains(Vec3 point) const { return Intersects({point, point}); }
    bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }

    /// The box around this one after it has been moved, turned and scaled.
    Bounds Transformed(const Mat4& matrix) const {
        if (IsEmpty()) return {};
        const Mat3 reach{glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2]))};
        return Around(Vec3(matrix * Vec4(Center(), 1)), reach * Size());
    }
};

}  // namespace slipline
