/*
 * Reads typefaces with FreeType and serves two kinds of data from them. Advance and the line
 * metrics come in ems, independent of pixel size, for layout; Rasterized renders a glyph at a
 * given pixel size and packs it into a texture page for drawing. Both fill caches on first use and
 * drop nothing while the font lives. FontLibrary sits on top and keeps one Font per path.
 */
#include "platform/ui/font.h"

#include <bit>

#include <fmt/core.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "platform/core/context.h"
#include "platform/core/log.h"

namespace slipline {
namespace {

/// Sizes beyond these draw from the nearest one.
constexpr int kSmallestPixelSize = 4;
constexpr int kLargestPixelSize = 256;
/// Pixels left empty around each glyph, so that linear filtering never bleeds a neighbour in.
constexpr int kGlyphGap = 1;

struct FreeTypeLibrary {
    FreeTypeLibrary() {
        // A null library marks the failure; Load checks it before opening a face.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library library = nullptr;
};

}  // namespace

// A face must be released before its library. The destructor body does that, since the library
// member is only let go after the body has run.
struct Font::Face {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    int pixelSize = 0;  ///< The size that the face is set to now.

    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

/// The glyphs of one pixel size, packed on shelves into textures that are added as they fill.
struct Font::Atlas {
    std::vector<std::shared_ptr<Texture>> pages;
    std::map<char32_t, Glyph> glyphs;
    // Top left of the next glyph's place on the last page. shelfHeight is the tallest glyph on the
    // current shelf, gap included.
    IVec2 cursor{0, 0};
    int shelfHeight = 0;
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto face = std::make_unique<Face>();
    face->library = std::make_shared<FreeTypeLibrary>();
    if (!face->library->library || FT_New_Face(face->library->library, path.c_str(), 0, &face->face) != 0) {
        Log::Error("Cannot read the font {}", path);
        return nullptr;
    }
    const std::size_t slash = path.find_last_of('/');
    // The constructor is private, which rules out std::make_shared. The name is what follows the
    // last slash, so "fonts/Body.ttf" gives "Body.ttf".
    std::shared_ptr<Font> font(new Font(slash == std::string::npos ? path : path.substr(slash + 1), std::move(face)));
    return font;
}

// Converts font units to ems; a font that isn't scalable keeps the default metrics. Lines are
// never tighter than ascender to descender: with 1000 units per em, 800, -200 and a height of 900
// give max(0.9, 1.0) = 1.0.
Font::Font(std::string name, std::unique_ptr<Face> face) : name_(std::move(name)), face_(std::move(face)) {
    const FT_Face f = face_->face;
    const float em = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.f;
    if (FT_IS_SCALABLE(f)) {
        ascender_ = f->ascender / em;
        descender_ = f->descender / em;
        lineHeight_ = std::max(f->height / em, ascender_ - descender_);
    }
}

// Defined here because the unique_ptr members need the complete Face and Atlas to destroy them.
Font::~Font() = default;

// FT_LOAD_NO_SCALE answers in font units, whatever pixel size the face is set to. An advance of
// 512 at 1024 units per em is 0.5, so 16 at font size 32. A failed lookup is cached as 0.
float Font::Advance(char32_t codePoint) const {
    if (const auto known = advances_.find(codePoint); known != advances_.end()) return known->second;
    const FT_Face f = face_->face;
    FT_Fixed advance = 0;
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    float ems = 0;
    if (FT_Get_Advance(f, index, FT_LOAD_NO_SCALE, &advance) == 0 && f->units_per_EM > 0) {
        ems = static_cast<float>(advance) / f->units_per_EM;
    }
    advances_.emplace(codePoint, ems);
    return ems;
}

// FreeType answers index 0 for a character that the font doesn't map.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

// The reference stays valid as long as the font, because std::map doesn't move its entries and
// none are erased.
const Font::Glyph& Font::Rasterized(char32_t codePoint, int pixelSize) const {
    pixelSize = std::clamp(pixelSize, kSmallestPixelSize, kLargestPixelSize);
    std::unique_ptr<Atlas>& atlas = atlases_[pixelSize];
    if (!atlas) atlas = std::make_unique<Atlas>();
    if (const auto known = atlas->glyphs.find(codePoint); known != atlas->glyphs.end()) return known->second;

    // The entry is made before rendering, so a glyph that fails or has no pixels is remembered
    // with a null atlas and not tried again.
    Glyph& glyph = atlas->glyphs[codePoint];
    const FT_Face f = face_->face;
    // All atlases share one face, which holds a single current size.
    if (face_->pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        face_->pixelSize = pixelSize;
    }
    // Light hinting snaps only vertically: crisp stems without changing the advances that layout used.
    if (FT_Load_Char(f, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    const IVec2 size(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    if (size.x == 0 || size.y == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;

    // A page holds about a hundred glyphs of its size.
    const int side = std::clamp(static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixelSize * 12))), 128, 2048);
    // At 32 pixels, 384 rounds up to a side of 512; at 256, 3072 rounds up to 4096 and is capped
    // at 2048. A glyph that wouldn't fit even an empty page keeps its null atlas.
    if (size.x + kGlyphGap > side || size.y + kGlyphGap > side) return glyph;
    // When the shelf has no width left, a new one starts below its tallest glyph. This comes
    // before the height check, which needs the new cursor.
    if (atlas->pages.empty() || atlas->cursor.x + size.x + kGlyphGap > side) {
        atlas->cursor = {0, atlas->cursor.y + atlas->shelfHeight};
        atlas->shelfHeight = 0;
    }
    // On a side of 512, a glyph 30 high at y 490 needs 521, so a new page starts. Earlier pages
    // stay, as their glyphs still point to them.
    if (atlas->pages.empty() || atlas->cursor.y + size.y + kGlyphGap > side) {
        auto page = std::make_shared<Texture>(fmt::format("{} {}px {}", name_, pixelSize, atlas->pages.size()),
                                              IVec2(side), Texture::Filter::Linear, Texture::Wrap::Clamp);
        // Transparent white, not black, so that filtering at a glyph's edge fades the alpha
        // without darkening the colour.
        page->Fill({1, 1, 1, 0});
        atlas->pages.push_back(std::move(page));
        atlas->cursor = {0, 0};
        atlas->shelfHeight = 0;
    }

    // White pixels with the glyph's coverage as alpha. Source rows are pitch bytes apart, which
    // may be more than the width, while the copy is tightly packed.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4, 255);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            rgba[(static_cast<std::size_t>(y) * size.x + x) * 4 + 3] = bitmap.buffer[y * bitmap.pitch + x];
        }
    }
    Texture& page = *atlas->pages.back();
    page.SetPixels(atlas->cursor, size, rgba.data());

    const Vec2 pageSize(page.Size());
    glyph.atlas = atlas->pages.back();
    // FreeType measures bitmap_top upwards from the baseline, so it is negated for y down: 20
    // becomes -20.
    glyph.offset = {static_cast<float>(f->glyph->bitmap_left), -static_cast<float>(f->glyph->bitmap_top)};
    glyph.size = Vec2(size);
    glyph.uvTopLeft = Vec2(atlas->cursor) / pageSize;
    glyph.uvBottomRight = Vec2(atlas->cursor + size) / pageSize;
    // Moves on only after the texture coordinates are taken, and they leave out the gap.
    atlas->cursor.x += size.x + kGlyphGap;
    atlas->shelfHeight = std::max(atlas->shelfHeight, size.y + kGlyphGap);
    return glyph;
}

// A failed load is stored as null too, so an unreadable file is tried and logged only once.
FontRef FontLibrary::Get(const std::string& path) {
    if (const auto known = fonts_.find(path); known != fonts_.end()) return known->second;
    FontRef font = Font::Load(path);
    fonts_.emplace(path, font);
    return font;
}

FontRef LoadFont(const std::string& path) { return Shared<FontLibrary>().Get(path); }

}  // namespace slipline
