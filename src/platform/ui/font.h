#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace slipline {

/// A typeface read from a font file. Layout uses its unhinted metrics, which scale exactly with the size, so text
/// wraps the same at every screen size; glyphs are rasterised for each pixel size that they are drawn at, and so
/// stay sharp.
class Font {
public:
    /// One glyph rasterised at one pixel size.
    struct Glyph {
        TextureRef atlas;  ///< Null for a glyph with no pixels, such as a space.
        Vec2 offset;       ///< Pixels from the pen on the baseline to the bitmap's top left, y down.
        Vec2 size;         ///< Pixels.
        Vec2 uvTopLeft;
        Vec2 uvBottomRight;
    };

    /// Logs an error and answers null when the file can't be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& Name() const { return name_; }

    // In ems: multiply by the font size.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }  ///< Below the baseline, so negative.
    float LineHeight() const { return lineHeight_; }
    float Advance(char32_t codePoint) const;

    /// The font has a glyph of its own for it; otherwise a box stands in.
    bool HasGlyph(char32_t codePoint) const;
    const Glyph& Rasterized(char32_t codePoint, int pixelSize) const;

private:
    struct Face;
    struct Atlas;

    Font(std::string name, std::unique_ptr<Face> face);

    std::string name_;
    std::unique_ptr<Face> face_;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
    mutable std::map<char32_t, float> advances_;
    mutable std::map<int, std::unique_ptr<Atlas>> atlases_;  ///< By pixel size.
};

using FontRef = std::shared_ptr<Font>;

/// The application's fonts, each read once.
class FontLibrary {
public:
    /// Null, with one error in the log, when it can't be read.
    FontRef Get(const std::string& path);

private:
    std::map<std::string, FontRef, std::less<>> fonts_;
};

/// The current application's font by file path.
FontRef LoadFont(const std::string& path);

}  // namespace slipline
