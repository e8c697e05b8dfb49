/*
 * Builds textures in memory and reads single pixels back to check what a surface needs from them:
 * noise that stays in range and repeats, edges that meet, markings in their places and a blob that
 * fades out. The sample points are fixed, so a changed layout in a builder needs new coordinates
 * here. Many checks compare summed channels, where black is 0 and white 3.
 */
#include "content/builders/texture_builders.h"

#include "support/test_app.h"

namespace slipline {
namespace {

float Brightness(Color c) { return c.r + c.g + c.b; }

TEST(TextureBuilders, NoiseStaysInRangeAndRepeatsWithItsPeriod) {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 400; ++i) {
        // x climbs to about 54.7, well past the period of 8, while y starts again after 17
        // samples, so the points fall at many places within the cells.
        const Vec2 p{float(i) * 0.137f, float(i % 17) * 0.311f};
        const float value = FractalNoise(p, 8, 4, 3);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // The shift is one period in x and minus two in y, so negative coordinates have to wrap as
        // well.
        EXPECT_NEAR(ValueNoise(p, 8, 3), ValueNoise(p + Vec2(8, -16), 8, 3), 1e-5f);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 1);
    EXPECT_GT(highest - lowest, 0.3f) << "it varies";
    EXPECT_NE(ValueNoise({0.5f, 0.5f}, 8, 1), ValueNoise({0.5f, 0.5f}, 8, 2)) << "seeds differ";
}

TEST(TextureBuilders, TexturesTileWithoutASeam) {
    const Texture textures[] = {BuildNoiseTexture(64, 4, kBlack, kWhite), BuildGrass(64), BuildSand(64)};
    for (const Texture& texture : textures) {
        SCOPED_TRACE(texture.Name());
        float seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y) {
            // Columns 63 and 0 touch when the texture repeats. Columns 31 and 32 are ordinary
            // neighbours and show how large a normal step is.
            seam += std::abs(Brightness(texture.GetPixel(63, y)) - Brightness(texture.GetPixel(0, y)));
            inside += std::abs(Brightness(texture.GetPixel(31, y)) - Brightness(texture.GetPixel(32, y)));
        }
        EXPECT_LT(seam, inside * 2 + 1);
    }
}

TEST(TextureBuilders, AsphaltHasItsLinesAndFacadesTheirWindows) {
    const Texture road = BuildAsphalt(256);
    // 256 * 0.06 is 15.36, so the edge sample is taken in column 15.
    const Color centre = road.GetPixel(128, 10), edge = road.GetPixel(FloorToInt(256 * 0.06f), 10),
                lane = road.GetPixel(64, 10), gap = road.GetPixel(128, 200);
    EXPECT_GT(centre.r, lane.r + 0.3f);
    EXPECT_GT(centre.r, centre.b + 0.2f) << "the centre line is yellow";
    EXPECT_GT(Brightness(edge), Brightness(lane) + 1);
    EXPECT_LT(Brightness(gap), Brightness(centre) - 1) << "between dashes";

    const FacadeStyle style;
    const Texture facade = BuildFacade({128, 128}, style);
    const Color glass = facade.GetPixel(128 / style.columns / 2 + 3, 128 / style.floors / 2);
    const Color wall = facade.GetPixel(2, 128 / style.floors / 2);
    EXPECT_GT(glass.b, wall.b - 0.2f);
    EXPECT_GT(std::abs(Brightness(glass) - Brightness(wall)), 0.3f);
}

TEST(TextureBuilders, BlobFadesFromTheMiddleToNothing) {
    const Texture blob = BuildBlob(32);
    EXPECT_NEAR(blob.GetPixel(16, 16).a, 1, 0.02f);
    EXPECT_EQ(blob.GetPixel(0, 0).a, 0);
    EXPECT_LT(blob.GetPixel(31, 16).a, 0.02f);
    EXPECT_GT(blob.GetPixel(16, 16).a, blob.GetPixel(16, 24).a);
    EXPECT_EQ(blob.GetWrap(), Texture::Wrap::Clamp);

    const Texture checker = BuildChecker(8, 2, kBlack, kWhite);
    EXPECT_EQ(checker.GetPixel(0, 0), kBlack);
    // Two cells over 8 pixels are 4 pixels each, so x 4 begins the second cell.
    EXPECT_EQ(checker.GetPixel(4, 0), kWhite);
    EXPECT_EQ(checker.GetPixel(4, 4), kBlack);
    const Texture gradient = BuildGradient({1, 16}, kWhite, kBlack);
    EXPECT_GT(Brightness(gradient.GetPixel(0, 0)), Brightness(gradient.GetPixel(0, 15)) + 2.5f);
}

}  // namespace
}  // namespace slipline
