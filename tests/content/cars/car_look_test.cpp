#include <cstdlib>
#include <filesystem>

#include "content/cars/car_model.h"
#include "content/cars/car_object.h"
#include "content/cars/player_cars.h"
#include "platform/render/blob_shadow.h"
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

constexpr IVec2 kSize{480, 270};

/// Where the camera stands for each picture, in car lengths from the car's middle.
struct View {
    const char* name;
    Vec3 eye;
};
constexpr View kViews[] = {{"front", {-0.95f, 0.32f, 1.05f}},
                           {"side", {-1.7f, 0.18f, 0.02f}},
                           {"rear", {1.0f, 0.38f, -1.0f}},
                           {"top", {0.001f, 2.1f, 0.02f}}};

std::shared_ptr<Mesh> Ground() {
    auto mesh = std::make_shared<Mesh>();
    const float h = 400;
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
        if (!context) GTEST_SKIP() << context.Failure();
        context.MakeCurrent();
        app.SetScreenSize(kSize);
        Quality::SetLevel(3);
        Object::Create("Ground").Add<MeshRenderer>(
            Ground(), std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x8e9196)));
        Template("Car", [&](Object& car) {
            PlaceCarModel(model, car);
            car.Add<BlobShadow>().size = {design.width * 1.1f, design.length * 1.05f};
        }).Instantiate();
        eye = &Object::Create("Camera").Add<Camera>();
        eye->fieldOfView = 32;
        eye->postProcessing = true;
        Object::Create("Grading").Add<PostProcessVolume>();
    }

    Texture Draw(const View& view) {
        eye->object.SetPosition(view.eye * design.length + Vec3{0, 0.45f, 0});
        eye->object.LookAt({0, 0.55f * design.height, 0});
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kSize);
        return context.ReadPixels();
    }

    const CarDesign& design = PlayerCars()[GetParam()];
    const CarModel model = BuildCarModel(design);
    OffscreenContext context{kSize};
    TestApp app;
    Camera* eye = nullptr;
};

std::string CarName(const testing::TestParamInfo<std::size_t>& info) {
    return std::string(PlayerCars()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Garage, CarLook, testing::Range<std::size_t>(0, PlayerCars().size()), CarName);

TEST_P(CarLook, ShowsItsPaintFromEverySide) {
    const Vec3 paint = design.paint.ToHsv();
    for (const View& view : kViews) {
        const Texture frame = Draw(view);
        ASSERT_EQ(Shared<Renderer>().Failure(), "");
        if (const char* folder = std::getenv("SLIPLINE_SHOT_DIR")) {
            const auto file = std::filesystem::path(folder) / (std::string(design.name) + "-" + view.name + ".png");
            EXPECT_EQ(WritePng(file.string(), frame), "");
        }
        // Enough of the picture is the car's own saturated colour, so it reads as a painted car and not a silhouette.
        int painted = 0;
        for (int y = 0; y < kSize.y; ++y) {
            for (int x = 0; x < kSize.x; ++x) {
                const Vec3 hsv = frame.GetPixel(x, y).ToHsv();
                const float hueGap = std::abs(hsv.x - paint.x);
                if (std::min(hueGap, 1 - hueGap) < 0.05f && hsv.y > 0.45f && hsv.z > 0.25f) ++painted;
            }
        }
        EXPECT_GT(painted, kSize.x * kSize.y / 25) << view.name;
    }
}

}  // namespace
}  // namespace slipline::content
