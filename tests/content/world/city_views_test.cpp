#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "content/content.h"
#include "content/scenes/city.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"

namespace slipline::content {
namespace {

constexpr IVec2 kScreen{1280, 720};
/// What a street-level frame of the city may cost on the software rasteriser at the default quality.
constexpr int kMaxDrawCalls = 200;
constexpr int kMaxTriangles = 250000;

/// Where the main camera stands for one picture, and what it looks at.
struct View {
    const char* name;
    Vec3 eye;
    Vec3 target;
    bool streetLevel = true;
};

const View kViews[] = {
    {"boulevard", {-330, 2.2f, 54}, {-200, 2, 58}},
    {"central-roundabout", {-60, 2.4f, 52}, {0, 4, 60}},
    {"harbour-roundabout", {40, 2.4f, -330}, {0, 3, -300}},
    {"side-street", {-117, 2, -165}, {-121, 2, -60}},
    {"junction", {114, 2.2f, 36}, {122, 1.5f, 60}},
    {"dock-apron", {-300, 2.5f, -430}, {-100, 4, -490}},
    {"prop-yard", {190, 2.2f, -440}, {280, 0.5f, -465}},
    {"jump-lot", {-500, 2.5f, -245}, {-490, 2, -140}},
    {"coast-road", {-430, 2.2f, 376}, {-200, 2, 382}},
    {"ring-corner", {330, 2.2f, 300}, {400, 2, 230}},
    {"park", {-230, 2, 65}, {-180, 3, 120}},
    {"hills", {420, 3, -80}, {560, 10, -60}},
    {"beach", {-300, 2, 400}, {-420, 0, 470}},
    {"quay", {-40, 2.2f, -505}, {-250, 8, -515}},
    {"from-the-sea", {-60, 12, -640}, {-20, 6, -450}, false},
    {"over-the-town", {-380, 160, -420}, {0, 0, 0}, false},
    {"rooftops", {-250, 70, -250}, {-60, 0, -60}, false},
    {"sky", {0, 2, 0}, {0, 100, 1}, false},
};

/// The city as the game loads it, drawn offscreen from fixed poses of the main camera.
class CityViews : public testing::Test {
protected:
    void SetUp() override {
        if (!context) GTEST_SKIP() << context.Failure();
        context.MakeCurrent();
        app.SetScreenSize(kScreen);
        Quality::SetLevel(Quality::kDefaultLevel);
        RegisterAll();
        ASSERT_TRUE(Scenes().Load("city"));
        app.RunFrames(2);
        camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        // The rig would chase a car; here the camera stands where it is put.
        camera->object.SetParent(nullptr);
    }

    Texture Draw(const View& view) {
        camera->object.SetPosition(view.eye);
        camera->object.LookAt(view.target);
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kScreen);
        return context.ReadPixels();
    }

    OffscreenContext context{kScreen};
    TestApp app;
    Camera* camera = nullptr;
};

TEST_F(CityViews, StayWithinTheFrameBudgetAndAreSavedWhenAsked) {
    const char* const folder = std::getenv("SLIPLINE_SHOT_DIR");
    for (const View& view : kViews) {
        Draw(view);  // the first frame uploads the meshes
        const auto started = std::chrono::steady_clock::now();
        const Texture frame = Draw(view);
        const double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ASSERT_EQ(Shared<Renderer>().Failure(), "");
        const FrameStats stats = Shared<Renderer>().LastFrame();
        if (view.streetLevel) {
            EXPECT_LE(stats.drawCalls, kMaxDrawCalls) << view.name;
            EXPECT_LE(stats.triangles, kMaxTriangles) << view.name;
        }
        if (folder) {
            std::printf("%-20s %4d draws %7d triangles %6.1f ms\n", view.name, stats.drawCalls, stats.triangles,
                        milliseconds);
            EXPECT_EQ(WritePng((std::filesystem::path(folder) / (std::string(view.name) + ".png")).string(), frame),
                      "");
        }
    }
}

}  // namespace
}  // namespace slipline::content
