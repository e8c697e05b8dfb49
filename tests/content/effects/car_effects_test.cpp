// The car effects on a real player car on the proving ground, looked at as a player would. With SLIPLINE_SHOT_DIR set,
// each case also leaves its pictures there.

#include <cstdlib>
#include <filesystem>

#include "content/builders/mesh_builders.h"
#include "content/cars/damage_setup.h"
#include "content/settings/vehicle_settings.h"
#include "content/test_drive.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/find.h"
#include "vehicle/damage/damage.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/effects/skidmarks.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

constexpr IVec2 kSize{480, 270};
constexpr int kAsphalt = 0, kGrass = 1, kSand = 2;

/// A player car with a camera of the test's own, drawn offscreen.
class CarEffects : public testing::Test {
protected:
    void SetUp() override {
        if (!context) GTEST_SKIP() << context.Failure();
        drive.app.MakeCurrent();
        drive.app.SetScreenSize(kSize);
        Quality::SetLevel(3);
        Camera& camera = Object::Create("Look").Add<Camera>();
        camera.depth = 100;
        camera.fieldOfView = 50;
        eye = &camera;
    }

    /// From behind and above the car, or from `offset` in the car's axes, looking at `target` in them.
    Texture Shoot(const std::string& name, Vec3 offset = {0, 3.2f, -8.5f}, Vec3 target = {0, 0.6f, 2}) {
        const Object& car = drive.car->object;
        drive.app.MakeCurrent();
        eye->object.SetPosition(car.ToWorldPoint(offset));
        eye->object.LookAt(car.ToWorldPoint(target));
        context.MakeCurrent();
        Shared<Renderer>().Draw(kSize);
        Texture frame = context.ReadPixels();
        if (const char* folder = std::getenv("SLIPLINE_SHOT_DIR")) {
            EXPECT_EQ(WritePng((std::filesystem::path(folder) / (name + ".png")).string(), frame), "");
        }
        return frame;
    }

    /// Throttle, one steering key and a flick of the handbrake: the car swings into a slide.
    void Drift(float seconds) {
        drive.ReachSpeed(55, 10);
        drive.Hold(Key::Right);
        drive.Hold(Key::Handbrake);
        drive.Run(0.5f);
        drive.Release(Key::Handbrake);
        drive.Run(seconds);
    }

    QVX_Skidmarks& Marks(int row) { return *QVX_SkidmarksManager::Instance().skidmarks.at(row); }

    /// Living particles of the wheel clouds of one ground row, over all wheels.
    int Cloud(int row) {
        int count = 0;
        for (const QVX_Particles::WheelParticles& wheel : drive.car->Particles()->wheelParticles) {
            if (QVX_WheelSlipParticles* const slip = wheel.allWheelParticles.at(row))
                count += slip->WheelParticles()->ParticleCount();
        }
        return count;
    }

    OffscreenContext context{kSize};
    TestDrive drive{0, 60, BehaviorPreset(1)};
    Camera* eye = nullptr;
};

/// Mean brightness, 0..1, of a rectangle of the picture given as fractions of its size.
float Brightness(const Texture& frame, Vec4 area) {
    double sum = 0;
    int count = 0;
    for (int y = int(area.y * kSize.y); y < int((area.y + area.w) * kSize.y); ++y) {
        for (int x = int(area.x * kSize.x); x < int((area.x + area.z) * kSize.x); ++x) {
            const Color c = frame.GetPixel(x, y);
            sum += (c.r + c.g + c.b) / 3;
            ++count;
        }
    }
    return count ? float(sum / count) : 0;
}

/// Mean colour, linear-ish 0..1 sRGB values, of a rectangle of the picture given as fractions of its size.
Color MeanColor(const Texture& frame, Vec4 area) {
    Vec3 sum{0};
    int count = 0;
    for (int y = int(area.y * kSize.y); y < int((area.y + area.w) * kSize.y); ++y) {
        for (int x = int(area.x * kSize.x); x < int((area.x + area.z) * kSize.x); ++x) {
            const Color c = frame.GetPixel(x, y);
            sum += Vec3(c.r, c.g, c.b);
            ++count;
        }
    }
    sum /= float(std::max(count, 1));
    return {sum.x, sum.y, sum.z, 1};
}

/// Night: the sun and the sky all but out.
void Nightfall() {
    Environment& environment = Shared<Environment>();
    for (Light* light : FindAll<Light>()) {
        if (light->type == Light::Type::Directional) light->intensity = 0.02f;
    }
    environment.sunIntensity = 0.02f;
    environment.ambientIntensity = 0.08f;
    environment.skyZenith = Color::Hex(0x05070d);
    environment.skyHorizon = Color::Hex(0x0c1018);
}

TEST_F(CarEffects, ADriftLeavesDarkMarksAndACloudOfSmoke) {
    Drift(2.5f);
    const Texture frame = Shoot("drift-asphalt");
    EXPECT_GT(Marks(kAsphalt).CurrentMesh()->TriangleCount(), 40u);
    EXPECT_GT(Cloud(kAsphalt), 60);
    EXPECT_EQ(Cloud(kGrass) + Cloud(kSand), 0);
    // The smoke pales the road around the rear wheels.
    Shoot("drift-asphalt-side", {-7, 2.5f, -2});
    EXPECT_GT(Brightness(frame, {0.2f, 0.65f, 0.6f, 0.3f}), 0.3f);
}

struct Strip {
    const char* name;
    float x;  ///< m: the strip's middle.
    int row;  ///< Of the ground table.
};

class DustOnStrips : public CarEffects, public testing::WithParamInterface<Strip> {};

TEST_P(DustOnStrips, EachSurfaceThrowsUpItsOwnDust) {
    const Strip& strip = GetParam();
    drive.Place({strip.x - 16, 0.3f, 1720}, kIdentity);
    drive.Run(0.5f);
    Drift(0.8f);
    Shoot(std::string("drift-") + strip.name);
    EXPECT_GT(Cloud(strip.row), 30);
    EXPECT_EQ(Cloud(kAsphalt), 0);
    EXPECT_GT(Marks(strip.row).CurrentMesh()->TriangleCount(), 10u);
}

INSTANTIATE_TEST_SUITE_P(ProvingGround, DustOnStrips,
                         testing::Values(Strip{"grass", -120, kGrass}, Strip{"sand", 120, kSand}),
                         [](const testing::TestParamInfo<Strip>& info) { return std::string(info.param.name); });

TEST_F(CarEffects, ObjectCountsStopGrowingInALongDrift) {
    Drift(3);
    const std::size_t objects = Shared<World>().ObjectCount();
    const std::size_t marks = Marks(kAsphalt).skidmarks.size();
    // The car circles on for another minute: the pools and the mark ring hold.
    drive.Run(60);
    EXPECT_EQ(Shared<World>().ObjectCount(), objects);
    EXPECT_EQ(Marks(kAsphalt).skidmarks.size(), marks);
    EXPECT_GT(Marks(kAsphalt).numMarks, static_cast<int>(marks));
    for (const QVX_Particles::WheelParticles& wheel : drive.car->Particles()->wheelParticles) {
        const ParticleSystem& smoke = *wheel.allWheelParticles.at(kAsphalt)->WheelParticles();
        EXPECT_EQ(smoke.Capacity(), static_cast<std::size_t>(smoke.maxParticles));
    }
}

TEST_F(CarEffects, AScrapeAlongTheWallSparks) {
    // Nosed in against the wall at a shallow angle, with the throttle held, the car slides along it.
    drive.Place({-60, 0.3f, 2150}, Yaw(25));
    drive.Run(0.5f);
    drive.Hold(Key::Throttle);
    int sparks = 0;
    drive.Run(8, [&] {
        for (const Ref<ParticleSystem>& spark : drive.car->Particles()->scratchSparkeList) {
            if (spark) sparks += spark->ParticleCount();
        }
        return sparks > 20;
    });
    drive.Run(0.1f);
    Shoot("wall-sparks", {-3, 3, -5}, {0.5f, 0.4f, 1});
    EXPECT_GT(sparks, 20);
}

TEST_F(CarEffects, AGlancingScrapeSparksAndDoesNoDamage) {
    // Along the wall at a few degrees to it: by 70 km/h the car's flank meets the wall's face and grinds along it.
    drive.Place({-200, 0.3f, 2195.5f}, Yaw(87));
    drive.Run(0.5f);
    drive.Hold(Key::Throttle);
    int sparks = 0;
    const QVX_Particles& particles = *drive.car->Particles();
    const bool sparked = drive.Run(10, [&] {
        for (const Ref<ParticleSystem>& spark : particles.scratchSparkeList) {
            if (spark) sparks = std::max(sparks, spark->ParticleCount());
        }
        return sparks > 15;
    });
    drive.Run(0.1f);
    Shoot("scrape-sparks", {1.2f, 2.6f, -7}, {-0.6f, 0.6f, 2});
    EXPECT_TRUE(sparked) << "the most sparks of one spray: " << sparks;
    const QVX_Damage& damage = *drive.car->Damage();
    EXPECT_TRUE(damage.repaired) << "a scrape does no damage";
    EXPECT_EQ(LargestDent(damage), 0);
    for (const Ref<QVX_Light>& light : damage.lights) EXPECT_FALSE(light && light->broken);
}

TEST_F(CarEffects, AtNightTheHeadlightsLightTheRoadAndTheLampsWork) {
    Nightfall();
    QVX_Lights& lights = *drive.car->Lights();
    // From over the roof, looking down the road ahead.
    const Vec3 over{0, 2.6f, -4}, ahead{0, 0, 14};
    const Texture dark = Shoot("night-off", over, ahead);
    lights.lowBeamHeadlights = true;
    drive.Run(0.5f);
    const Texture lit = Shoot("night-low-beam", over, ahead);
    // The road in front of the car, in the lower middle of the picture.
    EXPECT_GT(Brightness(lit, {0.35f, 0.45f, 0.3f, 0.25f}), Brightness(dark, {0.35f, 0.45f, 0.3f, 0.25f}) + 0.08f);

    lights.highBeamHeadlights = true;
    lights.indicatorsAll = true;
    drive.Run(0.5f);
    const Texture main = Shoot("night-high-beam", over, ahead);
    // The main beams light the middle of the road further ahead, just below the horizon of the picture.
    const Vec4 farRoad{0.4f, 0.38f, 0.2f, 0.08f};
    EXPECT_GT(Brightness(main, farRoad), Brightness(lit, farRoad) + 0.05f) << "the main beams reach further";
    // Dipped again for the rear, where the road behind the car shows what the brake and reversing lamps throw.
    lights.highBeamHeadlights = false;
    lights.indicatorsAll = false;
    const Vec3 behind{1.5f, 1.6f, -7};
    const Vec4 roadBehind{0.3f, 0.72f, 0.4f, 0.2f};
    // Rolling forward, so that the brake pedal brakes rather than selects reverse.
    drive.ReachSpeed(30, 10);
    drive.Release(Key::Throttle);
    drive.Run(0.3f);
    const Color rolling = MeanColor(Shoot("night-rear", behind), roadBehind);
    drive.Hold(Key::Brake);
    drive.Run(0.3f);
    const Color braking = MeanColor(Shoot("night-rear-brake", behind), roadBehind);
    for (QVX_Light* brake : lights.Brakelights()) EXPECT_NEAR(brake->LightSource()->intensity, brake->intensity, 0.05f);
    EXPECT_GT(braking.r - braking.b, rolling.r - rolling.b + 0.05f) << "the brake lamps redden the road behind";
    drive.Run(4);
    EXPECT_TRUE(drive.car->reversingNow);
    const Color reversing = MeanColor(Shoot("night-reversing", behind), roadBehind);
    for (QVX_Light* lamp : lights.Reverselights()) EXPECT_GT(lamp->LightSource()->intensity, 0.5f);
    EXPECT_GT(reversing.g, rolling.g + 0.15f) << "the reversing lamps light the road behind";
}

TEST_F(CarEffects, PoliceLampsFlashRedThenBlueOverTheRoof) {
    Nightfall();
    // A light bar across the roof, as the police car will carry: a red lamp on the left, a blue one on the right.
    Object& car = drive.car->object;
    const Bounds body = car.FindDescendant("Body")->Get<MeshRenderer>()->WorldBounds();
    Object& bar = car.AddChild("Light Bar", {0, body.max.y - car.Position().y + 0.08f, -0.2f});
    bar.Add<MeshRenderer>(std::make_shared<Mesh>(BuildBox({1.0f, 0.1f, 0.22f})),
                          std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x202226)));
    QVX_PoliceLights& siren = bar.Add<QVX_PoliceLights>();
    for (const float side : {-1.f, 1.f}) {
        Light& lamp = bar.AddChild(side < 0 ? "Red" : "Blue", {side * 0.3f, 0.25f, 0})
                          .Add<Light>(Light::Type::Point, Color::Hex(side < 0 ? 0xff2a1a : 0x2a5cff), 0, 7);
        (side < 0 ? siren.redLights : siren.blueLights).emplace_back(lamp);
    }
    siren.SetSiren(true);
    const Light& red = *siren.redLights.front();
    const Light& blue = *siren.blueLights.front();
    const Vec3 eye{2.5f, 3.4f, -6}, at{0, 0.4f, 0};
    // The car and the road around it, from behind and above.
    const Vec4 around{0, 0.3f, 1, 0.7f};
    ASSERT_TRUE(drive.Run(3, [&] { return red.intensity > 0.95f; }));
    const Color redFrame = MeanColor(Shoot("police-red", eye, at), around);
    ASSERT_TRUE(drive.Run(3, [&] { return blue.intensity > 0.95f; }));
    const Color blueFrame = MeanColor(Shoot("police-blue", eye, at), around);
    EXPECT_LT(red.intensity, 0.05f);
    EXPECT_GT(redFrame.r, redFrame.b + 0.03f);
    EXPECT_GT(blueFrame.b, blueFrame.r + 0.03f);
    siren.SetSiren(false);
    drive.Run(0.2f);
    EXPECT_LT(red.intensity + blue.intensity, 0.01f);
}

}  // namespace
}  // namespace slipline::content
