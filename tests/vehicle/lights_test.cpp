#include "vehicle/effects/lights.h"

#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/scene/template.h"
#include "test_car.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/effects/flare.h"

namespace slipline {
namespace {

using Type = QVX_Light::LightType;

/// The test car with a lights part and one lamp of each kind, driven at 50 frames a second.
class Lights : public testing::Test {
protected:
    Lights() {
        app.framesPerSecond = 50;
        lights = &car.car.object.AddChild("Lights").Add<QVX_Lights>();
        for (const Type type : {Type::Headlight_LowBeam, Type::Headlight_HighBeam, Type::Brakelight, Type::Reverselight,
                                Type::IndicatorLeftLight, Type::IndicatorRightLight}) {
            // Set up before it wakes, as a car's template does: a lamp registers its kind when created.
            Object& lamp = Template("Lamp", [type](Object& root) {
                               root.Add<Light>();
                               QVX_Light& part = root.Add<QVX_Light>();
                               part.lightType = type;
                               part.smoothness = 1;  // at 50 frames a second, it reaches its target in one frame
                               part.intensity = 2;
                           }).Instantiate(car.car.object);
            lamps[static_cast<int>(type)] = lamp.Get<QVX_Light>();
        }
        app.RunFrames();
    }

    float Lit(Type type) { return lamps[static_cast<int>(type)]->LightSource()->intensity; }

    TestApp app;
    TestWorld world;
    DrivenCar car{app};
    QVX_Lights* lights = nullptr;
    QVX_Light* lamps[7] = {};
};

TEST_F(Lights, LampsRegisterAndFollowTheirSwitches) {
    EXPECT_EQ(lights->lights.size(), 6u);
    EXPECT_TRUE(lights->highBeamLightFound);
    EXPECT_FALSE(lights->tailLightFound);
    EXPECT_EQ(lights->Headlights().size(), 2u);

    lights->lowBeamHeadlights = true;
    app.RunFrames();
    EXPECT_FLOAT_EQ(Lit(Type::Headlight_LowBeam), 2);
    // Without a tail lamp the brake lamps double as one, at a fixed 0.3.
    EXPECT_FLOAT_EQ(Lit(Type::Brakelight), 0.3f);
    EXPECT_FLOAT_EQ(Lit(Type::Headlight_HighBeam), 0);
    lights->highBeamHeadlights = true;
    lights->highBeamWithLowBeamOnly = true;
    lights->lowBeamHeadlights = false;
    app.RunFrames();
    EXPECT_FLOAT_EQ(Lit(Type::Headlight_HighBeam), 0);
    EXPECT_FLOAT_EQ(car.car.lowBeamLights, false);
}

TEST_F(Lights, AReEnabledCarStartsWithItsLampsOff) {
    lights->lowBeamHeadlights = lights->highBeamHeadlights = lights->indicatorsLeft = lights->indicatorsRight =
        lights->indicatorsAll = true;
    app.RunFrames();
    QVX_CarController& root = car.car;
    ASSERT_TRUE(root.lowBeamLights && root.highBeamLights && root.indicatorsLeftLights && root.indicatorsRightLights &&
                root.indicatorsAllLights);
    root.SetEnabled(false);
    root.SetEnabled(true);
    EXPECT_FALSE(root.lowBeamLights || root.highBeamLights || root.indicatorsLeftLights || root.indicatorsRightLights ||
                 root.indicatorsAllLights);
}

TEST_F(Lights, ABrakeOfATenthLightsTheBrakeLamps) {
    // The root rests, so that the applied brake stays as the test writes it.
    car.car.SetEnabled(false);
    for (const auto& [brake, lit] : {std::pair{0.09f, false}, std::pair{0.1f, true}}) {
        car.car.brakeInput_V = brake;
        app.RunFrames();
        EXPECT_EQ(lights->brakeLights, lit) << brake;
        EXPECT_FLOAT_EQ(Lit(Type::Brakelight), lit ? 2 : 0) << brake;
    }
}

TEST_F(Lights, IndicatorsBlinkOnceASecondAndStartLit) {
    lights->indicatorsLeft = true;
    std::vector<bool> seen;
    for (int frame = 0; frame < 100; ++frame) {
        app.RunFrames();
        seen.push_back(Lit(Type::IndicatorLeftLight) > 1);
        EXPECT_EQ(Lit(Type::IndicatorRightLight), 0);
    }
    // Lit for the first half of each second.
    EXPECT_TRUE(seen[0] && seen[20] && !seen[30] && !seen[45] && seen[55] && !seen[80]);
    lights->indicatorsLeft = false;
    app.RunFrames(10);
    EXPECT_EQ(lights->indicatorTimer, 0);
    lights->indicatorsAll = true;
    app.RunFrames();
    EXPECT_GT(Lit(Type::IndicatorLeftLight), 1);
    EXPECT_GT(Lit(Type::IndicatorRightLight), 1);
}

TEST_F(Lights, ALampBreaksAtItsBreakPointAndComesBackWhenRepaired) {
    QVX_Light& lamp = *lamps[static_cast<int>(Type::Headlight_LowBeam)];
    lights->lowBeamHeadlights = true;
    lamp.OnCollision(3.2f);
    EXPECT_FALSE(lamp.broken);
    lamp.OnRepair();
    lamp.OnCollision(3.25f);
    EXPECT_TRUE(lamp.broken);
    app.RunFrames();
    EXPECT_FLOAT_EQ(Lit(Type::Headlight_LowBeam), 0);
    lamp.OnRepair();
    app.RunFrames();
    EXPECT_FLOAT_EQ(Lit(Type::Headlight_LowBeam), 2);
}

TEST(LampFlare, FadesWithAngleAndDistanceAndSurvivesACameraOnTheLamp) {
    struct Case {
        Vec3 camera;
        float expected;
    };
    const Case cases[] = {
        {{0, 0, 8}, 1.5f},   // straight ahead: full
        {{0, 0, 16}, 1.5f},  // straight ahead at any distance
        {{8 * std::sin(0.5236f), 0, 8 * std::cos(0.5236f)}, 1.5f * (300 - 90) / 300 / 3},  // 30° off at 8 m
        {{0, 0, -8}, 0},                                                                   // behind: never below 0
        {{0, 0, 0}, 1.5f},                                                                 // on the lamp
    };
    for (const Case& c : cases) {
        const float value = QVX_FlareBrightness(1.5f, kZero, kForward, c.camera);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.expected, 1e-3f) << c.camera.x << " " << c.camera.z;
    }
}

TEST(PoliceLights, RedInEvenSecondsAndBlueInOddOnes) {
    TestApp app;
    TestWorld world;
    app.framesPerSecond = 100;
    DrivenCar police{app};
    Object& car = police.car.object.AddChild("Siren");
    QVX_PoliceLights& siren = car.Add<QVX_PoliceLights>();
    Light& red = car.AddChild("Red").Add<Light>();
    Light& blue = car.AddChild("Blue").Add<Light>();
    red.intensity = blue.intensity = 0;
    siren.redLights.emplace_back(red);
    siren.blueLights.emplace_back(blue);
    siren.SetSiren(true);
    float redEven = 0, blueEven = 0, redOdd = 0, blueOdd = 0;
    for (int frame = 0; frame < 400; ++frame) {
        app.RunFrames();
        const bool even = static_cast<long long>(Time::Now()) % 2 == 0;
        (even ? redEven : redOdd) = std::max(even ? redEven : redOdd, red.intensity);
        (even ? blueEven : blueOdd) = std::max(even ? blueEven : blueOdd, blue.intensity);
    }
    EXPECT_GT(redEven, 0.5f);
    EXPECT_GT(blueOdd, 0.5f);
    EXPECT_LT(blueEven, 0.5f);
    siren.SetSiren(false);
    app.RunFrames(20);
    EXPECT_LT(red.intensity + blue.intensity, 0.01f);
}

/// The siren's rule, tick by tick: in a tick whose number k (twentieths of a second) is a multiple of three, red is lit
/// in even seconds and blue in odd ones; every other tick both are dark. In a red tick blue is left as it was.
TEST(PoliceLights, FlashOneTickInThreeAndEaseAtFiftyASecond) {
    TestApp app;
    TestWorld world;
    app.framesPerSecond = 200;
    DrivenCar police{app};
    Object& bar = police.car.object.AddChild("Light Bar");
    QVX_PoliceLights& siren = bar.Add<QVX_PoliceLights>();
    Light& red = bar.AddChild("Red").Add<Light>();
    Light& blue = bar.AddChild("Blue").Add<Light>();
    red.intensity = blue.intensity = 0;
    siren.redLights.emplace_back(red);
    siren.blueLights.emplace_back(blue);
    siren.SetSiren(true);
    constexpr float kStep = 50.f / 200;  // of the way to the target, each frame
    int redTicks = 0, blueTicks = 0, checked = 0;
    for (int frame = 0; frame < 800; ++frame) {
        const float redBefore = red.intensity, blueBefore = blue.intensity;
        app.RunFrames();
        const double now = Time::Now();
        const auto k = static_cast<long long>(now * 20);
        const bool even = static_cast<long long>(now) % 2 == 0, lit = k % 3 == 0;
        const float redTarget = even && lit ? 1 : 0;
        const float blueTarget = !even && lit ? 1 : 0;
        EXPECT_NEAR(red.intensity, redBefore + (redTarget - redBefore) * kStep, 1e-5f) << now;
        if (even && lit) {
            EXPECT_FLOAT_EQ(blue.intensity, blueBefore) << now;
        } else {
            EXPECT_NEAR(blue.intensity, blueBefore + (blueTarget - blueBefore) * kStep, 1e-5f) << now;
        }
        // A lit tick of ten frames brings its colour up to full; a dark one takes it down again.
        const bool lastFrameOfTick = static_cast<long long>((now + 0.005) * 20) != k;
        if (lastFrameOfTick) {
            ++checked;
            EXPECT_EQ(red.intensity > 0.9f, even && lit) << now;
            EXPECT_EQ(blue.intensity > 0.9f, !even && lit) << now;
            redTicks += red.intensity > 0.9f;
            blueTicks += blue.intensity > 0.9f;
        }
    }
    // Four seconds: two even and two odd, each with six or seven lit ticks of its twenty.
    EXPECT_EQ(checked, 80);
    EXPECT_GE(redTicks, 12);
    EXPECT_GE(blueTicks, 12);
}

}  // namespace
}  // namespace slipline
