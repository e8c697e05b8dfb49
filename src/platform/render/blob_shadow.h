#pragma once

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

/// A soft dark patch on the ground under its object, drawn while sun shadows are off, so that a car never floats.
class BlobShadow : public Component {
public:
    Vec2 size{2, 4.4f};  ///< m, across and along the object.
    float opacity = 0.55f;
    /// m below the object's origin where the ground is.
    float groundOffset = 0;

    BlobShadow() = default;
    BlobShadow(const BlobShadow&) = default;
    void CloneOnto(Object& clone) const override { clone.Add<BlobShadow>(*this); }
};

}  // namespace slipline
