/*
 * Steps traffic lights through their cycle and checks the state, the stop box, the lamps and the
 * layer they end up on. The lights come from StopLight(), whose durations are given in the order
 * red, yellow, green, although the cycle runs red, green, yellow.
 */
#include "platform/scene/resources.h"
#include "traffic/core/settings.h"
#include "traffic_scene.h"

namespace slipline::traffic_test {
namespace {

using State = GNV_TrafficLight::LightState;

TEST(TrafficLight, RedThenGreenThenYellowWithTheStopBoxOffOnlyAtGreen) {
    TestApp app;
    RegisterSettings();
    GNV_TrafficLight& light = StopLight(kZero, 30, 2, 20);
    light.waitForThisLight = nullptr;
    struct Case {
        float at;  ///< s into the cycle
        State state;
    };
    float now = 0;
    // One cycle lasts 30 + 20 + 2 = 52 s: green starts at 30 and yellow at 50, so 53 is one second
    // into the next red.
    for (const Case& c :
         {Case{1, State::Red}, Case{29.5f, State::Red}, Case{30.5f, State::Green}, Case{49.5f, State::Green},
          Case{50.5f, State::Yellow}, Case{51.5f, State::Yellow}, Case{53, State::Red}}) {
        SCOPED_TRACE(c.at);
        app.Run(c.at - now);
        now = c.at;
        EXPECT_EQ(light.lightState, c.state);
        EXPECT_EQ(light.triggerCollider->IsEnabled(), c.state != State::Green);
        app.RunFrames();  // the lamps show the state of the frame before
        // The extra frame counts as elapsed time, or each later case would be sampled further off
        // its mark.
        now += 1 / app.framesPerSecond;
        EXPECT_FLOAT_EQ(light.redLightSource->intensity, c.state == State::Red ? 1 : 0);
        EXPECT_FLOAT_EQ(light.greenLightSource->intensity, c.state == State::Green ? 1 : 0);
        EXPECT_FLOAT_EQ(light.yellowLightSource->intensity, c.state == State::Yellow ? 1 : 0);
    }
}

TEST(TrafficLight, APairShowsOppositePhases) {
    TestApp app;
    RegisterSettings();
    GNV_TrafficLight& main = StopLight(kZero, 10, 2, 10);
    GNV_TrafficLight& cross = StopLight({20, 0, 20}, 10, 2, 10);
    cross.waitForThisLight = main;
    cross.timer = 5;  // out of step with its partner, which it follows anyway
    // 22 is the length of one cycle in seconds: 10 red, 10 green and 2 yellow.
    for (int frame = 0; frame < 22 * 50; ++frame) {
        app.RunFrames();
        const State expected = main.lightState == State::Red ? State::Green : State::Red;
        // While main is yellow, the state of cross is left unchecked.
        if (main.lightState != State::Yellow) {
            EXPECT_EQ(cross.lightState, expected) << Time::Now();
        }
    }
}

TEST(TrafficLight, PutsItselfOnTheTrafficLightLayerUnlessTheSettingsNameNone) {
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        // A new app on each pass keeps the settings and the light of one case out of the other.
        TestApp app;
        GNV_Settings settings;
        if (!named) settings.trafficLightsLayer.clear();
        Resources::Register("GNV_Settings", [settings] { return settings; });
        GNV_TrafficLight& light = StopLight(kZero, 30, 2, 20);
        const int expected = named ? Layers::Find("GNV_TrafficLight") : kDefaultLayer;
        EXPECT_EQ(light.object.Layer(), expected);
        EXPECT_EQ(light.triggerCollider->object.Layer(), expected);
        // Keeps the comparisons above from passing merely because both sides are -1.
        EXPECT_NE(expected, -1);
    }
}

}  // namespace
}  // namespace slipline::traffic_test
