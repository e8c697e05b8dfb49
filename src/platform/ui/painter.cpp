/*
 * Appends rectangles and fans to a 2D draw list as indexed triangles. Canvas points go through
 * ToScreen, which scales them and flips y, while ScreenQuad takes pixels as they are. Indices join
 * the last batch if its texture and clip match and open a new one otherwise, so the order of calls
 * is the order in the list. Scale, clip and alpha must be set before the calls they are meant for.
 */
#include "platform/ui/painter.h"

namespace slipline {
namespace {

std::uint32_t Byte(float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255)); }

}  // namespace

std::uint32_t UiPainter::Pack(Color color) const {
    // Red is the lowest byte and alpha the highest, so opaque red is 0xff0000ff. The painter's
    // alpha scales only the alpha channel.
    return Byte(color.r) | Byte(color.g) << 8 | Byte(color.b) << 16 | Byte(color.a * alpha_) << 24;
}

void UiPainter::Reserve(const TextureRef& texture, std::uint32_t indexCount) {
    if (list_.batches.empty() || list_.batches.back().texture != texture || !(list_.batches.back().clip == clip_)) {
        // The batch starts at the current end of the indices, so Reserve must run before its
        // caller adds any, and the caller must then add exactly as many as it announced.
        list_.batches.push_back({texture, clip_, static_cast<std::uint32_t>(list_.indices.size()), 0});
    }
    list_.batches.back().indexCount += indexCount;
}

void UiPainter::ScreenQuad(Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color,
                           const TextureRef& texture) {
    // Leaves before Reserve, so an invisible quad doesn't break a run of batched ones.
    if (color.a * alpha_ <= 0) return;
    Reserve(texture, 6);
    const auto first = static_cast<std::uint32_t>(list_.vertices.size());
    const std::uint32_t rgba = Pack(color);
    list_.vertices.push_back({topLeft, uvTopLeft, rgba});
    list_.vertices.push_back({{bottomRight.x, topLeft.y}, {uvBottomRight.x, uvTopLeft.y}, rgba});
    list_.vertices.push_back({bottomRight, uvBottomRight, rgba});
    list_.vertices.push_back({{topLeft.x, bottomRight.y}, {uvTopLeft.x, uvBottomRight.y}, rgba});
    for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(first + corner);
}

void UiPainter::Quad(const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color, const TextureRef& texture) {
    if (rect.IsEmpty()) return;
    ScreenQuad(ToScreen({rect.min.x, rect.max.y}), ToScreen({rect.max.x, rect.min.y}), uvTopLeft, uvBottomRight, color,
               texture);
}

void UiPainter::Fan(Vec2 centre, std::span<const Vec2> rim, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight,
                    Color color, const TextureRef& texture) {
    if (rim.size() < 2 || rect.IsEmpty() || color.a * alpha_ <= 0) return;
    const auto uvOf = [&](Vec2 point) {
        const Vec2 share = (point - rect.min) / rect.Size();
        // The share counts up from the bottom and v counts down, hence the swapped ends.
        return Vec2{Lerp(uvTopLeft.x, uvBottomRight.x, share.x), Lerp(uvBottomRight.y, uvTopLeft.y, share.y)};
    };
    const std::uint32_t rgba = Pack(color);
    // The fan doesn't close itself: n points make n - 1 triangles, and a full turn has to repeat
    // its first point.
    Reserve(texture, static_cast<std::uint32_t>(rim.size() - 1) * 3);
    const auto first = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.push_back({ToScreen(centre), uvOf(centre), rgba});
    for (const Vec2& point : rim) list_.vertices.push_back({ToScreen(point), uvOf(point), rgba});
    // Vertex `first` is the centre and the rim follows it, so the last triangle ends on the last
    // vertex added.
    for (std::uint32_t i = 1; i < rim.size(); ++i) {
        list_.indices.push_back(first);
        list_.indices.push_back(first + i);
        list_.indices.push_back(first + i + 1);
    }
}

}  // namespace slipline
