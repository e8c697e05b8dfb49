/*
 * Supplies the looks a car can be customized with: paint colours, decal materials and neon
 * materials. Each decal is computed pixel by pixel: a drawing function measures a point's distance
 * to its shapes, turns that into coverage, and lays the inked colours over each other from the
 * bottom layer up. The finished texture goes into a transparent material. SharedLooks builds the
 * decals, the neons and their "none" counterparts together under one Resources key, and the
 * getters at the end read from that shared set.
 */
#include "content/cars/custom_looks.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/builders/texture_builders.h"
#include "platform/render/texture.h"
#include "platform/scene/resources.h"

namespace slipline::content {
namespace {

using enum Material::Shader;

constexpr NamedPaint kPaints[] = {
    {"Signal Red", Color::Hex(0xd3202a)},  {"Sunset Orange", Color::Hex(0xf07a1a)},
    {"Taxi Yellow", Color::Hex(0xf5c518)}, {"Lime", Color::Hex(0x7cc242)},
    {"Lagoon", Color::Hex(0x11a3a8)},      {"Harbour Blue", Color::Hex(0x1f4fb4)},
    {"Orchid", Color::Hex(0x8b3fc0)},      {"Pearl White", Color::Hex(0xf1f2ee)},
    {"Graphite", Color::Hex(0x2b2d31)},
};

constexpr int kDecalSize = 256;

// Drawing decals: shapes by their signed distance, softened over a pixel and a half.

float Coverage(float distance, float pixel) { return Clamp01(0.5f - distance / (1.5f * pixel)); }

// Clamping t keeps the nearest point between the ends, which gives strokes round caps. The ends
// must differ, since the squared length is the divisor.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
    return glm::length(p - (a + ab * t));
}

// Even-odd rule: counts the edges crossed to the right of p. The y test skips horizontal edges, so
// the division never meets a zero height. j starts at the last point, which closes the outline
// without repeating its first point.
bool InsidePolygon(Vec2 p, std::span<const Vec2> polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Negative inside, as Coverage expects; an empty polygon stays at 1e9 and so draws nothing.
float PolygonDistance(Vec2 p, std::span<const Vec2> polygon) {
    float d = 1e9f;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        d = std::min(d, SegmentDistance(p, polygon[i], polygon[j]));
    return InsidePolygon(p, polygon) ? -d : d;
}

/// A decal from a function of the point (0..1 across, 0..1 up) that answers its colour there.
Texture DrawDecal(std::string name, const std::function<Color(Vec2 p, float pixel)>& shade) {
    Texture texture(std::move(name), {kDecalSize, kDecalSize}, Texture::Filter::Mipmapped, Texture::Wrap::Clamp);
    const float pixel = 1.f / kDecalSize;
    for (int y = 0; y < kDecalSize; ++y) {
        for (int x = 0; x < kDecalSize; ++x) {
            // Samples the pixel's centre and flips y: row 0 gets p.y = 0.998, so shapes are
            // written with y growing upwards.
            const Vec2 p{(x + 0.5f) * pixel, 1 - (y + 0.5f) * pixel};
            texture.SetPixel(x, y, shade(p, pixel));
        }
    }
    return texture;
}

/// `over` laid on `under` by its alpha.
Color Over(Color under, Color over) {
    // Colours are not premultiplied, so the mix is divided by the combined alpha. White at 0.5
    // over black at 0.5 gives alpha 0.75 and a white share of 0.5 / 0.75 = 0.67. Two clear layers
    // would divide by zero, hence the early return.
    const float a = over.a + under.a * (1 - over.a);
    if (a <= 0) return kClear;
    const auto mix = [&](float u, float o) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), a};
}

Color Ink(Color color, float coverage) { return color.WithAlpha(color.a * coverage); }

const Color kDecalWhite = Color::Hex(0xf6f6f2);
const Color kDecalBlack = Color::Hex(0x141518);

Texture TwinStripes() {
    return DrawDecal("Twin Stripes", [](Vec2 p, float px) {
        Color c = kClear;
        for (const float centre : {0.36f, 0.64f}) {
            const float d = std::abs(p.x - centre);
            // The black band is 0.015 wider on each side than the white one laid over it, which
            // leaves a rim of about 4 pixels.
            c = Over(c, Ink(kDecalBlack, Coverage(d - 0.085f, px)));
            c = Over(c, Ink(kDecalWhite, Coverage(d - 0.07f, px)));
        }
        return c;
    });
}

Texture Number() {
    return DrawDecal("Number", [](Vec2 p, float px) {
        const float ring = glm::length(p - Vec2(0.5f)) - 0.44f;
        Color c = Ink(kDecalBlack, Coverage(ring, px));
        c = Over(c, Ink(kDecalWhite, Coverage(ring + 0.03f, px)));
        // A seven: its top bar and its slanted stem.
        const float seven = std::min(SegmentDistance(p, {0.32f, 0.72f}, {0.68f, 0.72f}),
                                     SegmentDistance(p, {0.68f, 0.72f}, {0.44f, 0.24f}));
        return Over(c, Ink(kDecalBlack, Coverage(seven - 0.06f, px)));
    });
}

Texture Flames() {
    return DrawDecal("Flames", [](Vec2 p, float px) {
        Color c = kClear;
        // Tongues that rise from the bottom edge, so that they read the same on either side of a car.
        for (int i = 0; i < 6; ++i) {
            // Tongues are 0.2 wide at the base but 0.16 apart, so neighbours overlap and leave no
            // gap; the six run exactly from 0 to 1. The squared sine keeps reach between 0.5 and
            // 0.9.
            const float x0 = 0.1f + 0.16f * static_cast<float>(i);
            const float reach = 0.5f + 0.4f * Square(std::sin(static_cast<float>(i) * 1.9f + 0.6f));
            const Vec2 tongue[] = {{x0 - 0.1f, 0},
                                   {x0 + 0.1f, 0},
                                   {x0 + 0.05f, reach * 0.55f},
                                   {x0 + 0.07f, reach},
                                   {x0 - 0.03f, reach * 0.6f}};
            const float d = PolygonDistance(p, tongue);
            c = Over(c, Ink(Color::Hex(0xd8261c), Coverage(d, px)));
            // Adding to the distance shrinks the shape, so orange and yellow nest inside the red.
            c = Over(c, Ink(Color::Hex(0xff9a1f), Coverage(d + 0.025f, px)));
            c = Over(c, Ink(Color::Hex(0xffe36a), Coverage(d + 0.05f, px)));
        }
        return c;
    });
}

Texture Checker() {
    return DrawDecal("Checker", [](Vec2 p, float px) {
        if (p.y < 0.3f || p.y > 0.7f) return kClear;
        // Cells are 0.1 wide: ten columns by four rows in the band from 0.3 to 0.7. Only the
        // band's top and bottom edges are softened.
        const int cell = static_cast<int>(p.x * 10) + static_cast<int>((p.y - 0.3f) * 10);
        const float edge = std::min(p.y - 0.3f, 0.7f - p.y);
        return Ink(cell % 2 ? kDecalBlack : kDecalWhite, Clamp01(edge / px));
    });
}

Texture Bolt() {
    return DrawDecal("Bolt", [](Vec2 p, float px) {
        const Vec2 bolt[] = {{0.58f, 0.96f}, {0.24f, 0.46f}, {0.46f, 0.46f}, {0.36f, 0.04f},
                             {0.78f, 0.58f}, {0.54f, 0.58f}, {0.7f, 0.96f}};
        const float d = PolygonDistance(p, bolt);
        return Over(Ink(kDecalBlack, Coverage(d - 0.02f, px)), Ink(Color::Hex(0xffd21f), Coverage(d, px)));
    });
}

Texture Slash() {
    return DrawDecal("Slash", [](Vec2 p, float px) {
        Color c = kClear;
        // Three bands that lean back, thinner towards the rear.
        for (int i = 0; i < 3; ++i) {
            const float offset = 0.22f + 0.2f * static_cast<float>(i);
            // At mid height the bands centre on x = 0.22, 0.42 and 0.62, and each moves 0.6 across
            // per unit of height. Their half widths are 0.07, 0.05 and 0.03, measured along x.
            const float d = std::abs((p.x - 0.6f * p.y) - offset + 0.3f) - (0.07f - 0.02f * static_cast<float>(i));
            // Full strength for y from 0.15 to 0.85, gone at 0.025 and 0.975.
            const float fade = Clamp01((0.95f - std::abs(p.y - 0.5f) * 2) * 4);
            c = Over(c, Ink(i == 1 ? Color::Hex(0x11a3a8) : kDecalWhite, Coverage(d, px) * fade));
        }
        return c;
    });
}

MaterialRef DecalMaterial(Texture texture) {
    // The name has to be read here, before the next statement moves the texture away.
    auto material = std::make_shared<Material>(Transparent, kWhite, texture.Name());
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<const Texture>(std::move(texture)));
    material->SetFloat(MaterialProperty::kSmoothness, 0.7f);
    return material;
}

struct Looks {
    std::vector<MaterialRef> decals;
    MaterialRef nullDecal;
    std::vector<MaterialRef> neons;
    MaterialRef nullNeon;
};

constexpr NamedPaint kNeons[] = {
    {"Cyan", Color::Hex(0x21e6ff)},  {"Magenta", Color::Hex(0xff2bd6)}, {"Lime", Color::Hex(0x8cff2e)},
    {"Amber", Color::Hex(0xffa31a)}, {"Violet", Color::Hex(0x8a4dff)},
};

// The glow texture is shared by the neons; only colour and name set them apart.
MaterialRef NeonMaterial(std::string name, Color color, float strength, const TextureRef& glow) {
    auto material = std::make_shared<Material>(Transparent, color.WithAlpha(0.85f), std::move(name));
    material->SetTexture(MaterialProperty::kMainTexture, glow);
    material->SetColor(MaterialProperty::kEmission, color);
    material->SetFloat(MaterialProperty::kEmissionStrength, strength);
    return material;
}

const Looks& SharedLooks() {
    return Resources::Cached("Customization Looks", [] {
        Looks looks;
        // This order is the order of DecalMaterials(), so inserting a drawing shifts the index of
        // those after it.
        for (Texture (*draw)() : {TwinStripes, Number, Flames, Checker, Bolt, Slash})
            looks.decals.push_back(DecalMaterial(draw()));
        looks.nullDecal = ClearDecalMaterial("No Decal");
        const TextureRef glow = std::make_shared<const Texture>(BuildBlob(128, 0.85f));
        for (const NamedPaint& neon : kNeons)
            looks.neons.push_back(NeonMaterial(std::string(neon.name), neon.color, 1.6f, glow));
        looks.nullNeon = ClearDecalMaterial("Neon Off");
        return looks;
    });
}

}  // namespace

std::span<const NamedPaint> CustomPaints() { return kPaints; }
// Makes a new material at each call, unlike the two null getters, which return the cached ones.
MaterialRef ClearDecalMaterial(std::string name) {
    return std::make_shared<const Material>(Transparent, kClear, std::move(name));
}
// The span views the cached vector and owns nothing.
std::span<const MaterialRef> DecalMaterials() { return SharedLooks().decals; }
MaterialRef NullDecalMaterial() { return SharedLooks().nullDecal; }
std::span<const MaterialRef> NeonMaterials() { return SharedLooks().neons; }
MaterialRef NullNeonMaterial() { return SharedLooks().nullNeon; }

}  // namespace slipline::content
