/*
 * Paints the town's road, facade and corrugated-steel textures texel by texel, and gathers them
 * with the plainer materials and the friction surfaces into one CityLooks. MakeCityLooks drives
 * it: each atlas builder walks its texels, asks RoadTexel or FacadeTexel for a colour, stores it
 * through Put and hands the full buffer to the texture in one go. The fine grain and the choice of
 * lit windows come from a hash of position and a fixed seed, so they come out the same on each
 * run. Geometry finds a floor in the facade atlas through Top and Bottom, which must agree with
 * the row layout that BuildFacadeAtlas paints.
 */
#include "content/world/city_looks.h"

#include "content/builders/texture_builders.h"

namespace slipline::content {
namespace {

constexpr IVec2 kRoadAtlasSize{512, 512};
constexpr int kBandHeight = 96;  ///< Texels of one floor in the facade atlas.
constexpr int kBandMargin = 3;   ///< Texels at each edge of a band that no floor's uvs reach.
constexpr IVec2 kFacadeAtlasSize{512, kBandHeight* facade_atlas::kBands};

// Hashes a texel or a bay with no stored state, so the order of calls doesn't matter. The casts
// come before the products because unsigned arithmetic wraps where signed would overflow; the
// shifts then carry high bits into the low ones, which Random01 keeps.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// From 0 to 1 with both ends possible. Only 24 bits are kept because a float holds integers of
// that size exactly.
float Random01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// x and y must lie inside the buffer, whose rows are `width` texels of four bytes. Channels are
// clamped before rounding, since shading may push a colour above 1 and the cast to a byte would
// wrap it. Alpha is written opaque whatever c holds.
void Put(std::vector<std::uint8_t>& rgba, int width, int x, int y, Color c) {
    std::uint8_t* const at = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    at[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
    at[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
    at[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
    at[3] = 255;
}

// Half-open, so ranges that share an end never both claim a value.
bool Within(float value, float low, float high) { return value >= low && value < high; }

/// Road markings for a texel at u across the strip (0..1) and v along it (0..1 of one repeat).
Color RoadTexel(const RoadStrip& strip, float u, float v, Color asphalt) {
    const Color line = Color::Hex(0xe9e5da);
    const Color centre = Color::Hex(0xe3bd4c);
    // Rescaled so that 0..1 spans this strip alone. It falls below 0 or above 1 for the texels
    // that BuildRoadAtlas asks for just outside the strip.
    const float across = (u - strip.u0) / (strip.u1 - strip.u0);
    // `dashes` should be whole, so that the pattern closes where v repeats. With 3 dashes and a
    // share of 0.45, v = 0.1 gives 0.3 and is painted, while v = 0.2 gives 0.6 and is gap; each
    // dash covers 0.15 of a repeat.
    const auto dashed = [&](float middle, float halfWidth, int dashes, float share) {
        return std::abs(across - middle) < halfWidth && std::fmod(v * static_cast<float>(dashes), 1.f) < share;
    };
    const bool edges = Within(across, 0.035f, 0.06f) || Within(across, 0.94f, 0.965f);
    // Strips are told apart by address, not by value: a copy of a RoadStrip would match no branch
    // and come out as bare asphalt, as kPlain does on purpose.
    if (&strip == &road_atlas::kTwoLane) {
        if (edges || dashed(0.5f, 0.012f, 3, 0.45f)) return line;
    } else if (&strip == &road_atlas::kFourLane) {
        if (edges || dashed(0.25f, 0.01f, 6, 0.4f) || dashed(0.75f, 0.01f, 6, 0.4f)) return line;
        if (Within(across, 0.485f, 0.495f) || Within(across, 0.505f, 0.515f)) return centre;
    } else if (&strip == &road_atlas::kZebra) {
        // Bars run along v, nine to the strip, each 0.55 / 9 or about 0.061 wide; the first is cut
        // short by the 0.04 limit. That limit also keeps out negative `across`, for which fmod is
        // negative and would pass as paint.
        if (across > 0.04f && across < 0.96f && std::fmod(across * 9.f, 1.f) < 0.55f) return line;
    } else if (&strip == &road_atlas::kRing) {
        if (Within(across, 0.04f, 0.09f) || Within(across, 0.91f, 0.96f)) return line;
    }
    return asphalt;
}

Texture BuildRoadAtlas() {
    using namespace road_atlas;
    Texture atlas("Road atlas", kRoadAtlasSize);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kRoadAtlasSize.x) * kRoadAtlasSize.y * 4);
    // Both greys must stay well under a red of 0.6, because the wear step below tells paint from
    // asphalt by that threshold alone.
    const Color dark = Color::Hex(0x393b40), light = Color::Hex(0x4a4c50);
    const RoadStrip* strips[] = {&kTwoLane, &kFourLane, &kPlain, &kZebra, &kRing};
    for (int y = 0; y < kRoadAtlasSize.y; ++y) {
        for (int x = 0; x < kRoadAtlasSize.x; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kRoadAtlasSize.x;
            const float v = (static_cast<float>(y) + 0.5f) / kRoadAtlasSize.y;
            // Grit that repeats with the atlas, and broad patches of wear.
            const float grit = FractalNoise(Vec2(x, y) / 4.f, 128, 3, 17);
            // The period goes with the divisor and the atlas size: 512 / 64 = 8 here and 512 / 4 =
            // 128 for the grit. Change one without the others and a seam shows where the atlas
            // repeats.
            const float wear = FractalNoise(Vec2(x, y) / 64.f, 8, 2, 23);
            Color asphalt = Lerp(dark, light, grit * 0.7f + wear * 0.5f);
            asphalt = asphalt.Shaded(0.94f + 0.12f * Random01(x, y, 3));
            Color texel = asphalt;
            for (const RoadStrip* strip : strips) {
                // The margin of 0.008 * 512, about 4 texels, lies outside 0..1 of `across`, where
                // no marking matches, so it is bare asphalt. Where two strips' reaches overlap,
                // the later in the list wins.
                if (u >= strip->u0 - 0.008f && u < strip->u1 + 0.008f) texel = RoadTexel(*strip, u, v, asphalt);
            }
            // Paint wears too.
            if (texel.r > 0.6f) texel = Lerp(texel, asphalt, 0.25f * wear + 0.15f * Random01(x, y, 9));
            Put(rgba, kRoadAtlasSize.x, x, y, texel);
        }
    }
    atlas.SetPixels({0, 0}, kRoadAtlasSize, rgba.data());
    return atlas;
}

/// One floor of walls and windows, or a shopfront.
struct Band {
    Color wall;
    Color glass;
    Color frame;
    Vec2 windowX{0.2f, 0.8f};   ///< Of the bay.
    Vec2 windowY{0.22f, 0.8f};  ///< Of the floor, from its foot.
    Color shutter = kClear;     ///< Panels beside each window, when not clear.
    bool ribbon = false;        ///< One band of glass across every bay.
    bool shop = false;          ///< A shopfront: big glass, a door and a sign band.
    Color sign = kClear;
    // Chance that a bay is lit, drawn once for the whole bay.
    float lit = 0.15f;
};

// A row's index is the band number that Top and Bottom take, so reordering rows changes which look
// a building gets. Fields left out keep Band's defaults; shops ignore the window ranges, and
// ribbons ignore windowX.
const Band kBandsTable[facade_atlas::kBands] = {
    {.wall = Color::Hex(0xe6d7b9), .glass = Color::Hex(0x51708f), .frame = Color::Hex(0xf6f1e6)},
    {.wall = Color::Hex(0xcfa58a),
     .glass = Color::Hex(0x4c6480),
     .frame = Color::Hex(0xf0e6d6),
     .windowX = {0.3f, 0.7f},
     .windowY = {0.18f, 0.86f},
     .shutter = Color::Hex(0x557f7a)},
    {.wall = Color::Hex(0xb7c2c8),
     .glass = Color::Hex(0x3e5c7c),
     .frame = Color::Hex(0xeef2f4),
     .windowX = {0.12f, 0.88f},
     .windowY = {0.25f, 0.78f}},
    {.wall = Color::Hex(0xe9ecee),
     .glass = Color::Hex(0x5c86ad),
     .frame = Color::Hex(0x9aa5ae),
     .windowY = {0.3f, 0.9f},
     .ribbon = true,
     .lit = 0.1f},
    {.wall = Color::Hex(0xdcc896),
     .glass = Color::Hex(0x4b6584),
     .frame = Color::Hex(0xfaf3e0),
     .windowX = {0.25f, 0.75f},
     .windowY = {0.15f, 0.82f},
     .shutter = Color::Hex(0x8f5f52)},
    {.wall = Color::Hex(0xf2efe8),
     .glass = Color::Hex(0x35506e),
     .frame = Color::Hex(0x4a4f56),
     .windowX = {0.18f, 0.82f},
     .windowY = {0.28f, 0.82f}},
    {.wall = Color::Hex(0xa06a58),
     .glass = Color::Hex(0x3f5670),
     .frame = Color::Hex(0xe9e0d0),
     .windowX = {0.26f, 0.74f},
     .windowY = {0.2f, 0.8f}},
    {.wall = Color::Hex(0xe8e2d6),
     .glass = Color::Hex(0x2f4660),
     .frame = Color::Hex(0x2c2f33),
     .shop = true,
     .sign = Color::Hex(0xa9584a),
     .lit = 0.6f},
    {.wall = Color::Hex(0xd9cdb8),
     .glass = Color::Hex(0x35506b),
     .frame = Color::Hex(0xf3efe6),
     .shop = true,
     .sign = Color::Hex(0x4a7a62),
     .lit = 0.5f},
    {.wall = Color::Hex(0x8a9aa6),
     .glass = Color::Hex(0x2e4258),
     .frame = Color::Hex(0x23272b),
     .shop = true,
     .sign = Color::Hex(0x4d6a94),
     .lit = 0.7f},
};

// The first matching part wins, so the tests run from the innermost outwards. u and v are
// fractions of the bay and the floor, v rising from its foot; x and y are atlas texels and feed
// only the grit.
Color FacadeTexel(const Band& band, int bay, float u, float v, int x, int y, int bandIndex) {
    const Color warm = Color::Hex(0xffcf86);
    const float grit = Random01(x, y, 31) - 0.5f;
    const Color wall = band.wall.Shaded(0.96f + grit * 0.06f);
    // Hashed from the bay and the band, not the texel, so a whole window agrees on being lit.
    const bool lit = Random01(bay, bandIndex, 41) < band.lit;
    if (band.shop) {
        if (v > 0.74f) {
            // The sign band with a lighter lettering strip, and a cornice above it.
            if (v > 0.93f) return band.frame.Shaded(0.9f);
            const bool letters =
                v > 0.79f && v < 0.88f && u > 0.25f && u < 0.75f && std::fmod(u * 23.f, 1.f) < 0.6f && (bay % 2 == 0);
            return letters ? Color::Hex(0xf7f1e3) : band.sign.Shaded(0.95f + grit * 0.05f);
        }
        // Odd bays get a door, even ones lettering. The door is tested before the glass because
        // its rectangle overlaps the glass, and it runs down to v = 0 through the frame.
        const bool door = bay % 2 == 1 && u > 0.38f && u < 0.62f && v < 0.66f;
        const bool glass = u > 0.07f && u < 0.93f && v > 0.06f && v < 0.68f;
        const bool frame = u > 0.05f && u < 0.95f && v > 0.04f && v < 0.7f;
        if (door) return std::abs(u - 0.5f) < 0.01f ? band.frame : band.glass.Shaded(0.7f);
        if (glass) {
            // Warm shop light in the lower part, the sky's reflection higher up.
            const Color inside = lit ? Lerp(warm, band.glass, v * 1.2f) : band.glass.Shaded(0.75f + 0.5f * v);
            return std::abs(u - 0.5f) < 0.008f ? band.frame : inside;
        }
        if (frame) return band.frame;
        return wall.Shaded(0.9f);
    }
    // A ledge at the foot of each floor.
    if (v < 0.07f) return band.frame.Shaded(0.9f);
    if (band.ribbon) {
        if (v > band.windowY.x && v < band.windowY.y) {
            // A thin bar at the start and the middle of each bay: the test holds for u below
            // 0.0075 and from 0.5 to 0.5075.
            if (std::fmod(u * 2.f, 1.f) < 0.015f) return band.frame;
            return (lit ? Lerp(band.glass, warm, 0.55f) : band.glass).Shaded(0.8f + 0.35f * (v - band.windowY.x));
        }
        return wall;
    }
    const bool inWindow = u > band.windowX.x && u < band.windowX.y && v > band.windowY.x && v < band.windowY.y;
    // This rectangle contains the window's, so the glass has to be returned first; what remains is
    // the border.
    const bool inFrame = u > band.windowX.x - 0.03f && u < band.windowX.y + 0.03f && v > band.windowY.x - 0.04f &&
                         v < band.windowY.y + 0.03f;
    if (inWindow) {
        if (std::abs(u - 0.5f) < 0.012f) return band.frame;
        const Color glass = lit ? warm : band.glass.Shaded(0.78f + 0.45f * (v - band.windowY.x));
        return glass;
    }
    if (inFrame) return band.frame;
    if (band.shutter.a > 0) {
        // For a window from 0.3 to 0.7 a panel is 0.4 * 0.42 = 0.168 wide, the left one from 0.102
        // to 0.27. A window wider than about 0.25 to 0.75 would have its shutters cut off at the
        // bay's edge.
        const float width = (band.windowX.y - band.windowX.x) * 0.42f;
        const bool left = u > band.windowX.x - 0.03f - width && u < band.windowX.x - 0.03f;
        const bool right = u > band.windowX.y + 0.03f && u < band.windowX.y + 0.03f + width;
        if ((left || right) && v > band.windowY.x && v < band.windowY.y) {
            return band.shutter.Shaded(std::fmod(v * 14.f, 1.f) < 0.5f ? 0.92f : 1.04f);
        }
    }
    // A sill under each window.
    if (v < band.windowY.x - 0.04f && v > band.windowY.x - 0.09f && u > band.windowX.x - 0.05f &&
        u < band.windowX.y + 0.05f)
        return band.frame.Shaded(0.85f);
    return wall;
}

Texture BuildFacadeAtlas() {
    Texture atlas("Facade atlas", kFacadeAtlasSize);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kFacadeAtlasSize.x) * kFacadeAtlasSize.y * 4);
    // The bay count should divide the width evenly; a remainder would add a sliver of one more bay
    // at the end of each repeat.
    const int bayTexels = kFacadeAtlasSize.x / facade_atlas::kBaysPerRepeat;
    for (int bandIndex = 0; bandIndex < facade_atlas::kBands; ++bandIndex) {
        const Band& band = kBandsTable[bandIndex];
        for (int row = 0; row < kBandHeight; ++row) {
            // Bands are stacked downwards: band 1 fills rows 96 to 191. Within a band, row 0 gives
            // v of about 0.995, the top of the floor, and row 95 about 0.005.
            const int y = bandIndex * kBandHeight + row;
            // Rows run from the top of the texture, and v from the foot of the floor.
            const float v = 1 - (static_cast<float>(row) + 0.5f) / kBandHeight;
            for (int x = 0; x < kFacadeAtlasSize.x; ++x) {
                const int bay = x / bayTexels;
                const float u = (static_cast<float>(x % bayTexels) + 0.5f) / static_cast<float>(bayTexels);
                Put(rgba, kFacadeAtlasSize.x, x, y, FacadeTexel(band, bay, u, v, x, y, bandIndex));
            }
        }
    }
    atlas.SetPixels({0, 0}, kFacadeAtlasSize, rgba.data());
    return atlas;
}

constexpr float kRibPitch = 0.3f;  ///< m from one rib of a container's wall to the next.

/// One rib of corrugated steel across u, light on its crest and dark in its trough; the same all along v.
Texture BuildCorrugation() {
    constexpr IVec2 kSize{32, 4};
    Texture ribs("Corrugation", kSize);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize.x) * kSize.y * 4);
    for (int x = 0; x < kSize.x; ++x) {
        // One full cosine over the width, with the crest at both edges and the trough in the
        // middle, so that neighbouring repeats join without a step. Shade runs from about 1 down
        // to 0.8.
        const float crest = 0.5f + 0.5f * std::cos(2 * kPi * (static_cast<float>(x) + 0.5f) / kSize.x);
        const Color shade = kWhite.Shaded(0.8f + 0.2f * crest);
        for (int y = 0; y < kSize.y; ++y) Put(rgba, kSize.x, x, y, shade);
    }
    ribs.SetPixels({0, 0}, kSize, rgba.data());
    return ribs;
}

// The material's own colour stays white, leaving the texture's colours untinted.
MaterialRef Textured(std::string name, Texture texture, float tiling, float smoothness) {
    auto material = std::make_shared<Material>(Material::Shader::Lit, kWhite, std::move(name));
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(std::move(texture)));
    material->SetFloat(MaterialProperty::kTiling, tiling);
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    return material;
}

// One figure serves for both frictions, so a body has no extra grip to break before it slides.
PhysicsMaterialRef Surface(std::string name, float friction) {
    return std::make_shared<PhysicsMaterial>(
        PhysicsMaterial{.name = std::move(name), .dynamicFriction = friction, .staticFriction = friction});
}

}  // namespace

// Fraction of the atlas's height, counted from its top row, for a band from 0 to kBands - 1. Band
// 1 gives row 99 here and row 189 in Bottom, so 90 of its 96 rows are used; the margin keeps
// texture filtering from mixing in the floor next to it.
float facade_atlas::Top(int band) {
    return (static_cast<float>(band * kBandHeight + kBandMargin)) / static_cast<float>(kFacadeAtlasSize.y);
}
float facade_atlas::Bottom(int band) {
    return (static_cast<float>((band + 1) * kBandHeight - kBandMargin)) / static_cast<float>(kFacadeAtlasSize.y);
}

Texture BuildCalmGrass(int size, std::uint32_t seed) {
    // Low contrast, so that its tiles don't show from afar, and muted, so the cars stand out against it.
    return BuildNoiseTexture(size, 16, Color::Hex(0x55733d), Color::Hex(0x7a8f52), seed, 4);
}

// Each call paints the atlases again and makes new materials, so make one set and pass it round,
// as BuildCityWorld does.
CityLooks MakeCityLooks() {
    CityLooks looks;
    // Tiling stays 1 for the atlases, whose uvs are fractions of the whole image; any other value
    // would land on the wrong strip or floor.
    looks.road = Textured("Road", BuildRoadAtlas(), 1, 0.12f);
    looks.paving = Textured("Paving", BuildConcrete(256, 4, 13), 0.25f, 0.1f);
    looks.facade = Textured("Facades", BuildFacadeAtlas(), 1, 0.25f);
    // The texture holds a single rib, so it repeats 1 / 0.3, about 3.3 times, per metre.
    looks.corrugated = Textured("Corrugated", BuildCorrugation(), 1 / kRibPitch, 0.3f);
    auto painted = std::make_shared<Material>(Material::Shader::Lit, kWhite, "Painted");
    painted->SetFloat(MaterialProperty::kSmoothness, 0.3f);
    looks.painted = painted;
    auto sea = std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x265668), "Sea");
    sea->SetTexture(MaterialProperty::kMainTexture,
                    std::make_shared<Texture>(BuildNoiseTexture(128, 8, Color::Hex(0xc9dde0), kWhite, 21, 3)));
    sea->SetFloat(MaterialProperty::kSmoothness, 0.85f);
    sea->drawOrder = kGroundDrawOrder;
    looks.sea = sea;

    // From here on the looks are physics surfaces for colliders, not materials to draw with:
    // `asphalt` is the grip, `road` the picture. Grip falls from 0.9 on asphalt to 0.5 on sand.
    looks.asphalt = Surface("Asphalt", 0.9f);
    looks.concrete = Surface("Concrete", 0.85f);
    looks.grass = Surface("Grass", 0.6f);
    looks.sand = Surface("Sand", 0.5f);
    looks.dirt = Surface("Dirt", 0.6f);
    looks.rock = Surface("Rock", 0.8f);
    return looks;
}

}  // namespace slipline::content
