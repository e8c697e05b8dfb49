/*
 * Draws the player cars offscreen and judges the pictures by their pixels. One suite views each
 * car from four sides and counts the pixels in its paint colour, another compares side outlines
 * pair by pair, and the last puts all the cars into one frame. The path is the same each time: a
 * model is built from a design, placed through a template in a test app, drawn by the shared
 * renderer and read back from an offscreen context. Where no context can be had, the tests are
 * skipped. If SLIPLINE_SHOT_DIR is set, the first and last also save their pictures there.
 */
#include <cstdlib>
#include <filesystem>

#include "content/cars/car_model.h"
#include "content/cars/car_object.h"
#include "content/cars/player_cars.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/template.h"
#include "support/test_app.h"

namespace slipline::content {
namespace {

// The context, the app's screen and the drawing all take this size, and the loops over a frame's
// pixels rely on it.
constexpr IVec2 kSize{480, 270};

/// Where the camera stands for each picture, in car lengths from the car's middle.
struct View {
    const char* name;
    Vec3 eye;
};
// The cars point along positive z, so the front view has a positive z and the rear view a negative
// one. The top view stands slightly off the vertical, because straight down the view direction
// would be parallel to up and leave the camera's roll undefined.
constexpr View kViews[] = {{"front", {-0.95f, 0.32f, 1.05f}},
                           {"side", {-1.7f, 0.18f, 0.02f}},
                           {"rear", {1.0f, 0.38f, -1.0f}},
                           {"top", {0.001f, 2.1f, 0.02f}}};

std::shared_ptr<Mesh> Ground() {
    auto mesh = std::make_shared<Mesh>();
    const float h = 400;
    // In this order Cross(b - a, c - a) points up for both triangles, so the winding agrees with
    // the normals. Turned round, the ground would face down and could be culled.
    mesh->positions = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->normals.assign(4, kUp);
    mesh->SubMesh(0) = {0, 1, 2, 0, 2, 3};
    mesh->Changed();
    return mesh;
}

/// A car on calm grey ground in the late-afternoon light, drawn offscreen from around it.
class CarLook : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so Draw can count on having a
        // context and a camera.
        if (!context) GTEST_SKIP() << context.Failure();
        context.MakeCurrent();
        app.SetScreenSize(kSize);
        Quality::SetLevel(3);
        Object::Create("Ground").Add<MeshRenderer>(
            Ground(), std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x8e9196)));
        Template("Car", [&](Object& car) { PlaceCarModel(model, car); }).Instantiate();
        eye = &Object::Create("Camera").Add<Camera>();
        eye->fieldOfView = 32;
        eye->postProcessing = true;
        Object::Create("Grading").Add<PostProcessVolume>();
    }

    Texture Draw(const View& view) {
        // For a car 4 m long the front view puts the eye 3.8 m to the side, 1.73 m up and 4.2 m
        // ahead, so long and short cars fill the picture about equally.
        eye->object.SetPosition(view.eye * design.length + Vec3{0, 0.45f, 0});
        eye->object.LookAt({0, 0.55f * design.height, 0});
        // App and context are both made current right before drawing, so that the shared renderer
        // works with this test's scene and the pixels come from this test's context.
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kSize);
        return context.ReadPixels();
    }

    // Members are built in the order they stand here: the model reads the design, and the context
    // exists before the app and is destroyed after it.
    const CarDesign& design = PlayerCars()[GetParam()];
    const CarModel model = BuildCarModel(design);
    OffscreenContext context{kSize};
    TestApp app;
    Camera* eye = nullptr;
};

// The test framework accepts only letters, digits and underscores in these names and wants them
// unique, so the cars' own names have to keep to that.
std::string CarName(const testing::TestParamInfo<std::size_t>& info) {
    return std::string(PlayerCars()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Garage, CarLook, testing::Range<std::size_t>(0, PlayerCars().size()), CarName);

TEST_P(CarLook, ShowsItsPaintFromEverySide) {
    const Vec3 paint = design.paint.ToHsv();
    // Asked for, the four views are also saved side by side on one sheet.
    const char* const folder = std::getenv("SLIPLINE_SHOT_DIR");
    Texture sheet("Sheet", kSize * 2);
    for (std::size_t v = 0; v < std::size(kViews); ++v) {
        const View& view = kViews[v];
        const Texture frame = Draw(view);
        // Checked before any pixel is counted, or a failed drawing would be reported as missing
        // paint.
        ASSERT_EQ(Shared<Renderer>().Failure(), "");
        if (folder) {
            const auto file = std::filesystem::path(folder) / (std::string(design.name) + "-" + view.name + ".png");
            EXPECT_EQ(WritePng(file.string(), frame), "");
            // The views fill a grid of two by two: view 3 goes to column 1 and row 1, so its
            // corner is (480, 270).
            const IVec2 corner{kSize.x * int(v % 2), kSize.y * int(v / 2)};
            for (int y = 0; y < kSize.y; ++y) {
                for (int x = 0; x < kSize.x; ++x) sheet.SetPixel(corner.x + x, corner.y + y, frame.GetPixel(x, y));
            }
        }
        // Enough of the picture is the car's own saturated colour, so it reads as a painted car and not a silhouette.
        int painted = 0;
        for (int y = 0; y < kSize.y; ++y) {
            for (int x = 0; x < kSize.x; ++x) {
                const Vec3 hsv = frame.GetPixel(x, y).ToHsv();
                const float hueGap = std::abs(hsv.x - paint.x);
                // Hue is a circle from 0 to 1, so the gap is taken the shorter way round: 0.98 and
                // 0.01 differ by 0.97 on the line but by 0.03 on the circle, and they match. The
                // limits on saturation and value leave out greys and deep shade, whose hue says
                // little.
                if (std::min(hueGap, 1 - hueGap) < 0.05f && hsv.y > 0.45f && hsv.z > 0.25f) ++painted;
            }
        }
        // 480 * 270 / 32 is 4050 pixels, about three in a hundred.
        EXPECT_GT(painted, kSize.x * kSize.y / 32) << view.name;
    }
    if (folder) {
        EXPECT_EQ(WritePng((std::filesystem::path(folder) / (std::string(design.name) + ".png")).string(), sheet), "");
    }
}

}  // namespace
}  // namespace slipline::content

namespace slipline::content {
namespace {

/// Each car alone, seen square from its side through an orthographic camera against a plain backdrop.
class Outlines : public testing::Test {
protected:
    static constexpr IVec2 kOutlineSize{240, 100};
    static constexpr Color kBackdrop{1, 0, 1, 1};

    /// Which pixels the car covers.
    std::vector<bool> Outline(const CarDesign& design) {
        // Each car gets an app of its own, so no earlier car stands in the picture. The result
        // runs row by row with one entry per pixel, so the same index means the same pixel for
        // each car.
        TestApp app;
        app.SetScreenSize(kOutlineSize);
        const CarModel model = BuildCarModel(design);
        Template("Car", [&](Object& car) { PlaceCarModel(model, car); }).Instantiate();
        Object& eye = Object::Create("Camera", {{-10, 1.1f, 0}, Yaw(90)});
        Camera& camera = eye.Add<Camera>();
        // Without perspective and with one fixed camera, size in the picture follows size in the
        // world, so a car's length and height count towards its outline.
        camera.projection = Camera::Projection::Orthographic;
        camera.orthographicSize = 1.2f;
        // The scene has no ground and no grading volume, so what the car leaves free keeps the
        // backdrop's colour.
        camera.clear = Camera::Clear::Color;
        camera.background = kBackdrop;
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kOutlineSize);
        const Texture frame = context.ReadPixels();
        std::vector<bool> covered;
        for (int y = 0; y < kOutlineSize.y; ++y) {
            for (int x = 0; x < kOutlineSize.x; ++x) {
                const Color c = frame.GetPixel(x, y);
                // Adds up how far each channel is from the backdrop: the backdrop itself gives 0,
                // black gives 2 and middle grey 1.5. The small threshold lets rounding pass as
                // backdrop.
                covered.push_back(std::abs(c.r - 1) + c.g + std::abs(c.b - 1) > 0.15f);
            }
        }
        return covered;
    }

    OffscreenContext context{kOutlineSize};
};

TEST_F(Outlines, TellEveryCarApartFromEveryOther) {
    if (!context) GTEST_SKIP() << context.Failure();
    std::vector<std::vector<bool>> outlines;
    for (const CarDesign& design : PlayerCars()) outlines.push_back(Outline(design));
    for (std::size_t a = 0; a < outlines.size(); ++a) {
        for (std::size_t b = a + 1; b < outlines.size(); ++b) {
            int both = 0, either = 0;
            for (std::size_t i = 0; i < outlines[a].size(); ++i) {
                both += outlines[a][i] && outlines[b][i];
                either += outlines[a][i] || outlines[b][i];
            }
            // Shared pixels over pixels that either car covers, so the empty backdrop does not
            // count as likeness. With 4500 shared out of 5000 the overlap is 0.9, which already
            // fails. The maximum with 1 prevents a division by zero.
            const float overlap = static_cast<float>(both) / static_cast<float>(std::max(either, 1));
            EXPECT_LT(overlap, 0.9f) << PlayerCars()[a].name << " and " << PlayerCars()[b].name << " look alike";
        }
    }
}

}  // namespace
}  // namespace slipline::content

namespace slipline::content {
namespace {

TEST(LineUp, ShowsAllSixCarsInTheirOwnColours) {
    constexpr IVec2 size{960, 360};
    OffscreenContext context{size};
    if (!context) GTEST_SKIP() << context.Failure();
    context.MakeCurrent();
    TestApp app;
    app.SetScreenSize(size);
    Quality::SetLevel(3);
    Object::Create("Ground").Add<MeshRenderer>(Ground(),
                                               std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x8e9196)));
    std::vector<CarModel> models;
    for (const CarDesign& design : PlayerCars()) models.push_back(BuildCarModel(design));
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Centres the six cars on the origin: place runs from -2.5 to 2.5, so x runs from 6.875
        // for the first car to -6.875 for the last, in steps of 2.75.
        const float place = static_cast<float>(i) - 2.5f;
        Template("Car", [&](Object& car) {
            PlaceCarModel(models[i], car);
        }).Instantiate({{-place * 2.75f, 0, 0}, Yaw(-40)});
    }
    // From in front, so that the first car stands on the left and the last on the right.
    Object& eye = Object::Create("Camera", {{0, 4.8f, 22.5f}, kIdentity});
    eye.LookAt({0, 0.35f, 0});
    Camera& camera = eye.Add<Camera>();
    camera.fieldOfView = 19;
    camera.postProcessing = true;
    Object::Create("Grading").Add<PostProcessVolume>();
    app.MakeCurrent();
    context.MakeCurrent();
    Shared<Renderer>().Draw(size);
    const Texture frame = context.ReadPixels();
    if (const char* folder = std::getenv("SLIPLINE_SHOT_DIR")) {
        EXPECT_EQ(WritePng((std::filesystem::path(folder) / "lineup.png").string(), frame), "");
    }
    for (const CarDesign& design : PlayerCars()) {
        const Vec3 paint = design.paint.ToHsv();
        int painted = 0;
        // Steps of two in both directions look at a quarter of the pixels, so 400 hits stand for
        // about 1600 pixels of paint.
        for (int y = 0; y < size.y; y += 2) {
            for (int x = 0; x < size.x; x += 2) {
                const Vec3 hsv = frame.GetPixel(x, y).ToHsv();
                const float hueGap = std::abs(hsv.x - paint.x);
                // The limits are tighter than for a car on its own, which helps to tell one paint
                // from the others in the same frame.
                if (std::min(hueGap, 1 - hueGap) < 0.04f && hsv.y > 0.5f && hsv.z > 0.3f) ++painted;
            }
        }
        EXPECT_GT(painted, 400) << design.name;
    }
}

}  // namespace
}  // namespace slipline::content
