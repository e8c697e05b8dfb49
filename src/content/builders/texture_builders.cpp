/*
 * Paints textures texel by texel from formulas, on the processor, and uploads each one when it is
 * complete. Each builder hands a colour function to one shared painter, which calls it with the
 * position both as a share of the texture and as a texel number. The irregular patterns rest on a
 * hash of whole coordinates and a seed, so the same arguments give the same picture. The smooth
 * noise repeats after a whole number of cells, which lets the surfaces tile without a visible
 * seam.
 */
#include "content/builders/texture_builders.h"

namespace slipline {
namespace {

// Unsigned arithmetic wraps on overflow, so large and negative coordinates are well defined. The
// shifts carry the high bits down into the low ones, which Random01 uses.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Random01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Only 24 bits are kept because a float holds whole numbers of that size exactly; both 0 and 1
    // can occur.
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// The remainder of a negative number is negative in C++, so the period is added once: -1 with
// period 4 gives -1, then 3. The period must be above zero.
int Wrap(int value, int period) { return ((value % period) + period) % period; }

Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

/// Paints every texel with `paint(u, v)`, u and v in 0..1 across the texture.
template <class Paint>
Texture Painted(std::string name, IVec2 size, Paint paint, Texture::Wrap wrap = Texture::Wrap::Repeat) {
    Texture texture(std::move(name), size, Texture::Filter::Mipmapped, wrap);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Sampled at texel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875,
            // never exactly 0 or 1.
            const Color c = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(size.x),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(size.y), x, y);
            std::uint8_t* const at = &rgba[(static_cast<std::size_t>(y) * size.x + x) * 4];
            // Shading can push a channel above 1; without the clamp the byte could not hold the
            // result.
            at[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
            at[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
            at[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
            at[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
        }
    }
    texture.SetPixels({0, 0}, size, rgba.data());
    return texture;
}

}  // namespace

float ValueNoise(Vec2 point, int period, std::uint32_t seed) {
    period = std::max(period, 1);
    const int x0 = FloorToInt(point.x), y0 = FloorToInt(point.y);
    const float fx = point.x - static_cast<float>(x0), fy = point.y - static_cast<float>(y0);
    // Grid corners are wrapped before hashing, so the corner at the period has the value of corner
    // 0 and the noise tiles.
    const auto at = [&](int x, int y) { return Random01(Wrap(x, period), Wrap(y, period), seed); };
    // The smooth weights have no slope at the corners, which hides the grid: a quarter of the way
    // across, the weight is 0.156 instead of 0.25.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = LerpUnclamped(at(x0, y0), at(x0 + 1, y0), sx);
    const float bottom = LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return LerpUnclamped(top, bottom, sy);
}

float FractalNoise(Vec2 point, int period, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < std::max(octaves, 1); ++octave) {
        sum += ValueNoise(point, period, seed + static_cast<std::uint32_t>(octave) * 101) * weight;
        total += weight;
        weight *= 0.5f;
        point *= 2.f;
        // The period doubles with the point, so each octave still repeats over the same stretch.
        // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that brings the sum back to
        // 0..1.
        period *= 2;
    }
    return sum / total;
}

Texture BuildNoiseTexture(int size, int cells, Color from, Color to, std::uint32_t seed, int octaves) {
    return Painted("Noise", IVec2(size), [&](float u, float v, int, int) {
        // The point spans as many cells as the noise's period, which is what makes opposite edges
        // match.
        return Mix(from, to, FractalNoise(Vec2(u, v) * static_cast<float>(cells), cells, octaves, seed));
    });
}

Texture BuildAsphalt(int size, const AsphaltStyle& style) {
    constexpr float kEdgeLine = 0.06f;  // share of the width from the edge to the line's middle
    constexpr float kLineWidth = 0.022f;
    constexpr float kDashShare = 0.5f;  // of the texture's height that is dash, not gap
    return Painted("Asphalt", IVec2(size), [&](float u, float v, int x, int y) {
        const float patches = FractalNoise(Vec2(u, v) * 6.f, 6, 3, style.seed);
        const float grit = Random01(x, y, style.seed) - 0.5f;
        Color c = style.base.Shaded(0.86f + 0.28f * patches + grit * style.grain);
        // Tyres polish two darker bands where the wheels run.
        const float wheelBands = std::max(0.f, 1 - std::abs(std::abs(u - 0.5f) - 0.25f) * 14);
        // The bands are strongest at u = 0.25 and 0.75, where they darken by 8 percent, and fade
        // out 1/14 of the width to each side.
        c = c.Shaded(1 - 0.08f * wheelBands);
        const auto line = [&](float center) {
            // The distance to the line's edge, measured in texels, becomes coverage: 0.5 on the
            // edge itself, full or none half a texel away. The line is thus smoothed at any
            // texture size.
            return Clamp01((kLineWidth * 0.5f - std::abs(u - center)) * static_cast<float>(size) + 0.5f);
        };
        const float wear = 0.85f + 0.15f * patches;
        if (style.edgeLines) {
            c = Mix(c, style.lineColor.Shaded(wear), std::max(line(kEdgeLine), line(1 - kEdgeLine)));
        }
        // The first half of the height is dash and the rest gap, so repeating the texture along a
        // road gives an even rhythm.
        if (style.centreDashes && std::fmod(v, 1.f) < kDashShare)
            c = Mix(c, style.centreColor.Shaded(wear), line(0.5f));
        return c;
    });
}

Texture BuildGrass(int size, std::uint32_t seed) {
    const Color dark = Color::Hex(0x4f7a32), light = Color::Hex(0x86a84a), dry = Color::Hex(0xa9a65a);
    return Painted("Grass", IVec2(size), [&](float u, float v, int x, int y) {
        const float broad = FractalNoise(Vec2(u, v) * 4.f, 4, 3, seed);
        const float blades = Random01(x, y, seed + 1);
        Color c = Mix(dark, light, Clamp01(broad * 0.9f + blades * 0.35f - 0.1f));
        // Dry grass appears only where its own, separately seeded noise exceeds 0.62, growing to
        // full strength near 0.95.
        return Mix(c, dry, Clamp01((FractalNoise(Vec2(u, v) * 3.f, 3, 2, seed + 7) - 0.62f) * 3));
    });
}

Texture BuildSand(int size, std::uint32_t seed) {
    const Color base = Color::Hex(0xdcc38f), shade = Color::Hex(0xc4a774);
    // The sine makes 18 whole waves over the height, and the noise that bends them tiles too, so
    // the ripples meet at the edges.
    return Painted("Sand", IVec2(size), [&](float u, float v, int x, int y) {
        // Ripples drift across the dunes.
        const float ripple =
            0.5f + 0.5f * std::sin((v * 18 + FractalNoise(Vec2(u, v) * 4.f, 4, 2, seed) * 3) * 2 * kPi);
        const float grain = Random01(x, y, seed) - 0.5f;
        // The share of the darker colour stays between 0.05 and 0.7, so neither colour shows pure.
        return Mix(base, shade, Clamp01(ripple * 0.35f + grain * 0.3f + 0.2f));
    });
}

Texture BuildConcrete(int size, int slabs, std::uint32_t seed) {
    const Color base = Color::Hex(0xb9b5ad);
    slabs = std::max(slabs, 1);
    return Painted("Concrete", IVec2(size), [&](float u, float v, int x, int y) {
        const float su = u * static_cast<float>(slabs), sv = v * static_cast<float>(slabs);
        // Gives the slab a number from its column and row, so that all its texels draw the same
        // tone: column 2 in row 1 is 33.
        const int slab = FloorToInt(su) + FloorToInt(sv) * 31;
        const float tone = 0.93f + 0.1f * Random01(slab, 0, seed);
        const float stain = FractalNoise(Vec2(u, v) * 5.f, 5, 4, seed);
        const float grit = Random01(x, y, seed + 3) - 0.5f;
        Color c = base.Shaded(tone * (0.9f + 0.16f * stain) + grit * 0.06f);
        // One and a half texels, expressed as a share of a slab: 1.5 / 256 * 4 = 0.023 for four
        // slabs on 256 texels.
        const float seamWidth = 1.5f / static_cast<float>(size) * static_cast<float>(slabs);
        const float fu = su - std::floor(su), fv = sv - std::floor(sv);
        // Only two sides of each slab are darkened, since the neighbours supply the other two.
        const bool seam = fu < seamWidth || fv < seamWidth;
        return seam ? c.Shaded(0.72f) : c;
    });
}

Texture BuildGradient(IVec2 size, Color top, Color bottom, bool horizontal) {
    return Painted(
        "Gradient", size, [&](float u, float v, int, int) { return Mix(top, bottom, horizontal ? u : v); },
        Texture::Wrap::Clamp);
}

Texture BuildChecker(int size, int cells, Color a, Color b) {
    cells = std::max(cells, 1);
    return Painted("Checker", IVec2(size), [&](float u, float v, int, int) {
        const int parity = FloorToInt(u * static_cast<float>(cells)) + FloorToInt(v * static_cast<float>(cells));
        // Colours alternate with the sum of column and row. The pattern continues across a repeat
        // only for an even number of cells; with 3, the first and last columns match.
        return parity % 2 == 0 ? a : b;
    });
}

Texture BuildBlob(int size, float softness) {
    // Kept above zero because the fade divides by it.
    softness = Clamp(softness, 0.01f, 1);
    return Painted(
        "Blob", IVec2(size),
        [&](float u, float v, int, int) {
            // The distance from the middle is 1 where the circle touches the texture's edges. With
            // a softness of 0.4 the blob is solid up to 0.6 and gone at 1, leaving the corners
            // clear.
            const float r = Length(Vec2(u, v) * 2.f - 1.f);
            return kWhite.WithAlpha(1 - SmoothStep(0, 1, (r - (1 - softness)) / softness));
        },
        Texture::Wrap::Clamp);
}

Texture BuildFacade(IVec2 size, const FacadeStyle& style) {
    const int floors = std::max(style.floors, 1), columns = std::max(style.columns, 1);
    const Color warm = Color::Hex(0xffd38a);
    return Painted("Facade", size, [&](float u, float v, int x, int y) {
        const float fu = u * static_cast<float>(columns), fv = v * static_cast<float>(floors);
        const int column = FloorToInt(fu), floor = FloorToInt(fv);
        // The position within one cell of the facade, 0..1 each way, with cv growing downwards;
        // the shares below are all measured in it.
        const float cu = fu - static_cast<float>(column), cv = fv - static_cast<float>(floor);
        const float grit = Random01(x, y, style.seed) - 0.5f;
        Color c = style.wall.Shaded(0.95f + grit * 0.06f);
        // A ledge along the foot of each floor.
        if (cv > 0.9f) return style.frame.Shaded(0.92f);
        const bool inWindow = cu > 0.22f && cu < 0.78f && cv > 0.2f && cv < 0.78f;
        const bool inFrame = cu > 0.18f && cu < 0.82f && cv > 0.16f && cv < 0.82f;
        if (inWindow) {
            // Drawn from the cell's column and floor, not the texel, so a whole window is either
            // lit or dark.
            const bool lit = Random01(column, floor, style.seed + 5) < style.litShare;
            // Glass catches the sky brighter at the top.
            Color glass = lit ? warm : style.window.Shaded(0.8f + 0.4f * (0.78f - cv));
            // A thin upright bar divides the pane.
            if (std::abs(cu - 0.5f) < 0.015f) glass = style.frame;
            return glass;
        }
        // The panes have already returned, so only the border around them is left here.
        if (inFrame) return style.frame;
        // Most of this band is hidden by the frame, which returned above; what shows is a thin
        // shadow under it, reaching slightly past its sides.
        if (cv > 0.78f && cv < 0.84f && cu > 0.15f && cu < 0.85f) c = c.Shaded(0.8f);
        return c;
    });
}

}  // namespace slipline
