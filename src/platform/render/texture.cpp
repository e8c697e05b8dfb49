/*
 * Keeps pixels as rows of four-byte texels, converting float colours on the way in and out. Reads
 * outside the image take the nearest edge texel, while SetPixel ignores such places. Writes raise
 * version_, which tells a device copy to upload again.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>

namespace slipline {
namespace {

// Clamped before it is rounded, so 0.5 gives 128 and 1.5 gives 255.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255)); }

}  // namespace

// pixels_ is sized from the clamped size_, so size_ must stay declared before it: a request for 0
// by 5 makes 1 by 5, 20 bytes of opaque white.
Texture::Texture(std::string name, IVec2 size, Filter filter, Wrap wrap)
    : name_(std::move(name)),
      size_(glm::max(size, IVec2(1))),
      filter_(filter),
      wrap_(wrap),
      pixels_(static_cast<std::size_t>(size_.x) * size_.y * 4, 255) {}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, size_.x - 1);
    y = std::clamp(y, 0, size_.y - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * size_.x + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * size_.x + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++version_;
}

void Texture::SetPixels(IVec2 at, IVec2 size, const std::uint8_t* rgba) {
    const IVec2 from = glm::max(at, IVec2(0));
    const IVec2 to = glm::min(at + size, size_);
    for (int y = from.y; y < to.y; ++y) {
        // Skips source texels cut off at the left and top: with at.x = -2, a row's copy starts 8
        // bytes in.
        const std::uint8_t* source = rgba + (static_cast<std::size_t>(y - at.y) * size.x + (from.x - at.x)) * 4;
        std::memcpy(&pixels_[(static_cast<std::size_t>(y) * size_.x + from.x) * 4], source,
                    static_cast<std::size_t>(to.x - from.x) * 4);
    }
    ++version_;
}

void Texture::Fill(Color color) {
    const std::uint8_t rgba[] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
    ++version_;
}

}  // namespace slipline
