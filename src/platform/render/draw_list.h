#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace slipline {

/// A rectangle in screen pixels, origin at the top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// Flat, textured triangles drawn over the 3D scene in the order given: how the UI reaches the screen. The UI fills
/// one each frame and the renderer draws it last, with blending and without depth.
struct DrawList2D {
    struct Vertex {
        Vec2 position;  ///< Pixels from the top left of the screen.
        Vec2 uv;        ///< Into the batch's texture; ignored without one.
        std::uint32_t rgba = 0xffffffff;  ///< Straight-alpha sRGB tint, red in the lowest byte.
    };

    /// A run of triangles that share a texture and a clip rectangle.
    struct Batch {
        TextureRef texture;  ///< Null draws the tint alone.
        PixelRect clip;      ///< Pixels outside are not drawn; a zero-sized rectangle clips nothing.
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Three a triangle, into `vertices`.
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace slipline
