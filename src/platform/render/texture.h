#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace slipline {

/// Pixels that live in memory and reach the graphics device when they are first drawn, and again after each change.
/// Content makes them from code, the font atlas from glyphs; nothing here knows of a graphics API.
class Texture {
public:
    enum class Filter { Nearest, Linear, Mipmapped };
    enum class Wrap { Repeat, Clamp };

    Texture(std::string name, IVec2 size, Filter filter = Filter::Mipmapped, Wrap wrap = Wrap::Repeat);

    const std::string& Name() const { return name_; }
    IVec2 Size() const { return size_; }
    Filter GetFilter() const { return filter_; }
    Wrap GetWrap() const { return wrap_; }

    /// RGBA, 8 bits a channel, straight alpha, rows from the top. Colours are sRGB.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Writes a block of rows at once, `rgba` holding size.x * size.y * 4 bytes.
    void SetPixels(IVec2 at, IVec2 size, const std::uint8_t* rgba);
    void Fill(Color color);

    /// Rises with every change, so that a device copy knows when it is stale.
    std::uint32_t Version() const { return version_; }

private:
    std::string name_;
    IVec2 size_;
    Filter filter_;
    Wrap wrap_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace slipline
