#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/ui/font.h"

namespace slipline {

/// One corner of a world text's glyph, as the renderer uploads it.
struct WorldTextVertex {
    Vec3 position;                    ///< m, world space.
    Vec2 uv;                          ///< Into the glyph's atlas page.
    std::uint32_t rgba = 0xffffffff;  ///< Straight-alpha sRGB, red in the lowest byte.
};

/// A run of a text's glyph quads that share one atlas page.
struct WorldTextBatch {
    TextureRef atlas;
    std::uint32_t first = 0;  ///< Into the vertices, six a glyph.
    std::uint32_t count = 0;
};

/// Text that stands in the world, such as a name over a car: laid out in its object's x-y plane, read from the side
/// that its forward axis points away from, hidden by what stands in front of it and faded by the fog. Turn its object
/// to the camera to face the viewer.
class WorldText : public Component {
public:
    std::string text;  ///< Plain UTF-8; a line break starts a new line.
    FontRef font;
    float size = 1;        ///< m from one line to the next, before the object's scale.
    Color color = kWhite;  ///< sRGB; its alpha fades the whole text.
    /// Behind the glyphs, slightly down and to the right, so that a light text reads over a light sky. Clear for none.
    Color shadow = Color::Hex(0x000000, 0.6f);
    /// Where the object's origin lies in the text's block: (0, 0) its bottom left, (0.5, 0.5) its centre.
    Vec2 pivot{0.5f, 0.5f};
    int pixelSize = 64;  ///< The glyphs are rasterised at this size, which suits a few metres to some tens away.

    WorldText() = default;
    WorldText(const WorldText&) = default;
    void CloneOnto(Object& clone) const override { clone.Add<WorldText>(*this); }

    /// Adds its glyphs' quads in world space, in batches by atlas page; nothing while it is empty or clear.
    void AppendQuads(std::vector<WorldTextVertex>& vertices, std::vector<WorldTextBatch>& batches) const;
    /// The laid-out block in metres of its own plane before the object's scale: (width, height).
    Vec2 BlockSize() const;

private:
    /// In ems, laid out again only when the text or font changes.
    const struct TextLayout& Layout() const;

    mutable std::string laidOutText_;
    mutable const Font* laidOutFont_ = nullptr;
    mutable std::shared_ptr<struct TextLayout> layout_;
};

}  // namespace slipline
