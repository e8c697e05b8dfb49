/*
 * Exercises a camera that orbits a target by drag or by itself and eases its distance when
 * zooming. Input and zoom calls only change the orbit's values; running frames clamps the pitch
 * and moves the camera, so most checks come after some time has run.
 */
#include "game/menu/showroom_camera.h"

#include "platform/core/time.h"
#include "support/test_app.h"

namespace slipline {
namespace {

class ShowroomCamera : public testing::Test {
protected:
    TestApp app;
    Object& target = Object::Create("Target", {{0, 0.5f, 0}, kIdentity});
    KZ_ShowroomCamera& camera = [this]() -> KZ_ShowroomCamera& {
        KZ_ShowroomCamera& made = Object::Create("Camera").Add<KZ_ShowroomCamera>();
        made.target = target;
        return made;
    }();
};

TEST_F(ShowroomCamera, TurnsWithADragAndKeepsItsPitchWithinLimits) {
    // Stops the self-turning, so only the drags change the angles.
    camera.orbitingNow = false;
    camera.orbitY = 20;
    camera.OnDrag({.delta = {100, 0}});
    EXPECT_FLOAT_EQ(camera.orbitX, 20);
    camera.OnDrag({.delta = {0, 1000}});
    app.RunFrames();
    // The pitch is held between 5 and 35, and the limit is checked after a frame has run.
    EXPECT_EQ(camera.orbitY, 35);
    camera.OnDrag({.delta = {0, -5000}});
    app.RunFrames();
    EXPECT_EQ(camera.orbitY, 5);
}

TEST_F(ShowroomCamera, CirclesByItselfAndSettlesOnItsOrbit) {
    camera.orbitX = 0;
    camera.orbitY = 10;
    app.Run(2);
    // Two seconds turn it by 10 degrees, so it circles at 5 degrees per second.
    EXPECT_NEAR(camera.orbitX, 10, 0.2f);
    camera.orbitingNow = false;
    // Gives the position time to catch up with the now fixed orbit.
    app.Run(2);
    const Vec3 wanted = target.Position() + Euler(camera.orbitY, camera.orbitX, 0) * Vec3{0, 0, -camera.distance};
    EXPECT_THAT(camera.object.Position(), IsNear(wanted, 0.01f));
    EXPECT_NEAR(Distance(camera.object.Position(), target.Position()), 8, 0.01f);
}

TEST_F(ShowroomCamera, ZoomingBackInReplacesTheZoomOutFromWhereItGot) {
    camera.kameraUzaklastir();
    // Stops partway through the zoom out, so zooming in has to start from an intermediate
    // distance.
    app.Run(0.75f);
    const float halfway = camera.distance;
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 80);
    camera.kameraYakinlastir();
    app.RunFrames();
    EXPECT_LT(camera.distance, halfway) << "the zoom out no longer pulls";
    EXPECT_GT(camera.distance, 8);
    // The ease runs on real time, whatever the game's.
    Time::SetScale(0);
    app.Run(1.6f);
    EXPECT_FLOAT_EQ(camera.distance, 8);
}

TEST_F(ShowroomCamera, WithoutATargetWarnsAndStops) {
    camera.target = nullptr;
    app.RunFrames();
    EXPECT_TRUE(app.Logged("Camera target not found!"));
    EXPECT_FALSE(camera.IsEnabled());
}

}  // namespace
}  // namespace slipline
