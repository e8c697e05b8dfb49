/*
 * Supplies the screens with their fonts, icon glyphs and the two white shapes that widgets tint.
 * The shapes are computed pixel by pixel rather than loaded, with coverage written to alpha, and
 * are fetched by name through the resource cache. Fonts come from fixed system folders.
 */
#include "content/screens/theme.h"

#include <memory>

#include "platform/scene/resources.h"

namespace slipline {
namespace {

constexpr const char* kInterFolder = "/usr/share/fonts/opentype/inter/";
constexpr const char* kIconFontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

/// Texture pixels of a rounded corner's radius; the nine-slice border is as wide.
constexpr int kCornerPixels = 32;
constexpr int kDiscPixels = 128;

/// Coverage of a pixel at `distance` from an edge, positive inside: a one-pixel ramp keeps the edge smooth.
float Coverage(float distance) { return Clamp01(distance + 0.5f); }

// The side is 66 pixels: two 32 pixel corners and 2 solid pixels between them, which nine-slicing
// can stretch without touching a curve.
TextureRef MakeRounded() {
    const int side = kCornerPixels * 2 + 2;
    auto texture = std::make_shared<Texture>("ui rounded", IVec2(side), Texture::Filter::Linear, Texture::Wrap::Clamp);
    const float radius = kCornerPixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance inside the rounded square: from the corner circle's centre where a corner is near.
            const Vec2 p{x + 0.5f, y + 0.5f};
            // Clamping to 32..34 leaves a middle pixel at distance 0, so it is opaque. Pixel (0,
            // 0) is about 44.5 from (32, 32), which gives -12.5 inside and so alpha 0.
            const Vec2 nearest = glm::clamp(p, Vec2(radius), Vec2(side - radius));
            const float inside = radius - Distance(p, nearest);
            texture->SetPixel(x, y, kWhite.WithAlpha(Coverage(inside)));
        }
    }
    return texture;
}

TextureRef MakeDisc() {
    auto texture =
        std::make_shared<Texture>("ui disc", IVec2(kDiscPixels), Texture::Filter::Linear, Texture::Wrap::Clamp);
    const float radius = kDiscPixels * 0.5f;
    for (int y = 0; y < kDiscPixels; ++y) {
        for (int x = 0; x < kDiscPixels; ++x) {
            // The extra 1 pulls the edge in from the texture's border, so the fade ends within it:
            // pixel (0, 63) comes to about -0.502 and is clear.
            const float inside = radius - 1 - Distance(Vec2(x + 0.5f, y + 0.5f), Vec2(radius));
            texture->SetPixel(x, y, kWhite.WithAlpha(Coverage(inside)));
        }
    }
    return texture;
}

}  // namespace

FontRef ThemeFont(Weight weight) {
    // Indexed by the value of Weight, so the files must keep the enum's order and a new weight
    // needs its file here.
    constexpr const char* kFiles[] = {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf"};
    return LoadFont(std::string(kInterFolder) + kFiles[static_cast<int>(weight)]);
}

FontRef IconFont() { return LoadFont(kIconFontFile); }

std::string IconText(char32_t icon) {
    std::string utf8;
    if (icon < 0x80) {
        utf8 += static_cast<char>(icon);
    } else if (icon < 0x800) {
        utf8 += static_cast<char>(0xc0 | icon >> 6);
        utf8 += static_cast<char>(0x80 | (icon & 0x3f));
    } else if (icon < 0x10000) {
        // The icon font's code points take this three-byte branch: 0xe5c4 becomes ee 97 84.
        utf8 += static_cast<char>(0xe0 | icon >> 12);
        utf8 += static_cast<char>(0x80 | (icon >> 6 & 0x3f));
        utf8 += static_cast<char>(0x80 | (icon & 0x3f));
    } else {
        utf8 += static_cast<char>(0xf0 | icon >> 18);
        utf8 += static_cast<char>(0x80 | (icon >> 12 & 0x3f));
        utf8 += static_cast<char>(0x80 | (icon >> 6 & 0x3f));
        utf8 += static_cast<char>(0x80 | (icon & 0x3f));
    }
    return utf8;
}

TextureRef RoundedTexture() { return Resources::Cached("ui rounded", MakeRounded); }

float RoundedBorder() { return kCornerPixels; }

TextureRef DiscTexture() { return Resources::Cached("ui disc", MakeDisc); }

}  // namespace slipline
