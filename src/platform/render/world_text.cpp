/*
 * Turns a text into textured triangles in world space. The layout is made in ems and cached, then
 * AppendQuads scales it by `size`, places it by the pivot and the object's matrix, and appends to
 * lists that several texts may share. Layout dereferences the font, so callers check for one
 * first.
 */
#include "platform/render/world_text.h"

#include "platform/ui/text.h"

namespace slipline {
namespace {

constexpr float kShadowOffset = 0.05f;  ///< Of the line height, down and to the right.

// Opaque red packs to 0xff0000ff.
std::uint32_t Pack(Color color) {
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255)); };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

}  // namespace

// A change makes a new layout and leaves the old one untouched, because copies of a component
// share it through layout_.
const TextLayout& WorldText::Layout() const {
    if (!layout_ || laidOutText_ != text || laidOutFont_ != font.get()) {
        layout_ = std::make_shared<TextLayout>(LayOutText(*font, text, 1, Text::kUnlimited));
        laidOutText_ = text;
        laidOutFont_ = font.get();
    }
    return *layout_;
}

Vec2 WorldText::BlockSize() const {
    if (!font || text.empty()) return {0, 0};
    return Layout().size * size;
}

void WorldText::AppendQuads(std::vector<WorldTextVertex>& vertices, std::vector<WorldTextBatch>& batches) const {
    if (!font || text.empty() || color.a <= 0 || pixelSize <= 0) return;
    // Laid out in ems, y down from the block's top; placed in metres, y up, with the pivot at the origin.
    const TextLayout& layout = Layout();
    const Mat4& world = object.Matrix();
    const float left = -pivot.x * layout.size.x;
    // With pivot.y 0.5 and a block 2 em high, the top lies 1 em above the origin.
    const float top = (1 - pivot.y) * layout.size.y;
    const float perPixel = 1.f / static_cast<float>(pixelSize);

    const auto place = [&](Vec2 em) { return Vec3(world * Vec4(em.x * size, em.y * size, 0, 1)); };
    const auto glyphs = [&](Vec2 nudge, Color tint) {
        const std::uint32_t rgba = Pack(tint);
        for (const TextLayout::Line& line : layout.lines) {
            // Centres each line in the block: a 4 em line in a 6 em block starts 1 em in.
            const float lineLeft = left + (layout.size.x - line.width) * 0.5f;
            for (std::size_t i = line.first; i < line.first + line.count; ++i) {
                const TextLayout::Glyph& glyph = layout.glyphs[i];
                if (glyph.codePoint == ' ') continue;
                const Font::Glyph& drawn = font->Rasterized(glyph.codePoint, pixelSize);
                if (!drawn.atlas) continue;
                const Vec2 pen{lineLeft + glyph.x + nudge.x, top - line.baseline + nudge.y};
                // Bitmap offsets count pixels downwards, hence the minus; at pixelSize 64, 32
                // pixels are half an em.
                const Vec2 topLeft = pen + Vec2(drawn.offset.x, -drawn.offset.y) * perPixel;
                const Vec2 bottomRight = topLeft + Vec2(drawn.size.x, -drawn.size.y) * perPixel;
                // The last batch may come from an earlier text; on the same page it simply grows,
                // since its vertices end where these begin.
                if (batches.empty() || batches.back().atlas != drawn.atlas) {
                    batches.push_back({drawn.atlas, static_cast<std::uint32_t>(vertices.size()), 0});
                }
                const WorldTextVertex corners[] = {
                    {place(topLeft), drawn.uvTopLeft, rgba},
                    {place({bottomRight.x, topLeft.y}), {drawn.uvBottomRight.x, drawn.uvTopLeft.y}, rgba},
                    {place(bottomRight), drawn.uvBottomRight, rgba},
                    {place({topLeft.x, bottomRight.y}), {drawn.uvTopLeft.x, drawn.uvBottomRight.y}, rgba},
                };
                for (const int corner : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[corner]);
                batches.back().count += 6;
            }
        }
    };
    // The shadow goes first so that the glyphs blend over it. It fades with the text: 0.6 under a
    // text of alpha 0.5 gives 0.3.
    if (shadow.a > 0) glyphs({kShadowOffset, -kShadowOffset}, shadow.WithAlpha(shadow.a * color.a));
    glyphs({0, 0}, color);
}

}  // namespace slipline
