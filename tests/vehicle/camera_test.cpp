/*
 * Follows a box car with the shipped vehicle camera and checks where the camera ends up and which
 * view it is in. The view tests share a scene, an app with a car and a camera aimed at it, and
 * alternate commands with frames, because a chosen view is kept or dropped only when a frame runs.
 * The chase is checked for distance, smoothness and the same path at several frame rates, and for
 * being pulled in by what stands in its way. The last two tests build no vehicle camera and cover
 * the mounts that a car carries.
 */
#include "vehicle/camera/camera.h"

#include <gtest/gtest.h>

#include "content/settings/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"
#include "support/test_app.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/camera/cinematic_camera.h"
#include "vehicle/camera/exterior_cameras.h"
#include "vehicle/camera/fixed_camera.h"
#include "vehicle/core/car_controller.h"

namespace slipline {
namespace {

using Mode = QVX_Camera::CameraMode;

/// Drives its body round a circle at a steady speed, as a car would be seen to, with its drawn pose interpolated.
class CircleDriver : public Component {
public:
    float speed = 12;      ///< m/s.
    float yawRate = 0.5f;  ///< rad/s.

    // Sets the velocity again at each step along the present heading, which bends the straight
    // push into a circle of radius 12 / 0.5 = 24 m.
    void OnPhysicsStep() override {
        Rigidbody& body = *object.Get<Rigidbody>();
        body.SetVelocity(object.Forward() * speed);
        body.SetAngularVelocity({0, yawRate, 0});
    }
};

/// A box car with the shipped vehicle camera following it.
struct CameraScene {
    // The frame rate is set before anything is built, so the whole run has one rate. Without
    // mounts the car has neither a hood nor a wheel view to go to, which the fallback test relies
    // on.
    explicit CameraScene(float framesPerSecond, bool mounts = false) {
        app.framesPerSecond = framesPerSecond;
        car = Template("Car",
                       [mounts](Object& root) {
                           Rigidbody& body = root.Add<Rigidbody>();
                           // There is no ground in the scene, so gravity would drop the car out of
                           // view. Without angular drag the turn that CircleDriver sets isn't
                           // slowed.
                           body.useGravity = false;
                           body.angularDrag = 0;
                           body.interpolation = Rigidbody::Interpolation::Interpolate;
                           root.Add<BoxCollider>().size = {1.8f, 1.3f, 4.4f};
                           root.Add<QVX_CarController>();
                           if (mounts) {
                               root.AddChild("Hood", {0, 1.1f, 0.4f}).Add<QVX_HoodCamera>();
                               root.AddChild("Wheel", {1, 0.3f, 1.3f}).Add<QVX_WheelCamera>();
                           }
                       })
                  .Instantiate()
                  .Get<QVX_CarController>();
        const Template rig("Camera", BuildVehicleCamera);
        camera = rig.Instantiate(Pose{{0, 3, -8}, kIdentity}).Get<QVX_Camera>();
        camera->TPSAutoFocus = false;
        camera->SetTarget(*car);
    }

    TestApp app;
    // Both point into objects that the templates built and own nothing, so they hold only while
    // those objects live.
    QVX_CarController* car = nullptr;
    QVX_Camera* camera = nullptr;
};

TEST(ChaseCamera, KeepsItsDistanceAndTheSamePathAtAnyFrameRate) {
    constexpr float kSeconds = 4;
    constexpr float kSampleRate = 30;
    std::vector<std::vector<Vec3>> paths;
    for (const float fps : {30.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        CameraScene scene(fps);
        scene.car->object.Add<CircleDriver>();
        // 1, 2 and 4 frames at 30, 60 and 120 frames per second, so each run gives 4 * 30 = 120
        // samples taken at the same moments.
        const int framesPerSample = RoundToInt(fps / kSampleRate);
        std::vector<Vec3> path;
        std::vector<Vec3> cameraPath;
        std::vector<Vec3> carInView;
        for (int frame = 1; frame <= RoundToInt(kSeconds * fps); ++frame) {
            scene.app.RunFrames();
            const Object& rig = scene.camera->object;
            if (frame % framesPerSample == 0) path.push_back(rig.Position());
            cameraPath.push_back(rig.Position());
            // The car as seen from the rig, so a jerk in the camera's turning shows here as well
            // as one in its position.
            carInView.push_back(rig.ToLocalPoint(scene.car->object.Position()));
        }

        // Once it has caught up, it sits its distance behind the car's roof line.
        const Vec3 aboveCar = scene.car->object.Position() + Vec3{0, scene.camera->TPSHeight, 0};
        EXPECT_NEAR(Distance(scene.camera->object.Position(), aboveCar), scene.camera->TPSDistance, 0.3f);

        // No judder, after the first second: the camera's speed through the world, and that of the car across the
        // view, change by little from one frame to the next (m/s). A car drawn only at its steps jumps by 20.
        const auto roughness = [fps](const std::vector<Vec3>& points) {
            float worst = 0;
            // The formula reads a point on either side of i, so the loop starts one past the first
            // second and stops one short of the end.
            for (std::size_t i = static_cast<std::size_t>(fps) + 1; i + 1 < points.size(); ++i) {
                // The second difference is the change from one frame's move to the next; times the
                // frame rate it is a change of speed. The car's own turn gives 12 * 0.5 = 6 m/s²,
                // or 0.2 m/s per frame at 30 frames per second, so a limit of 0.5 leaves room for
                // the curve but not for a stutter.
                worst = std::max(worst, Length(points[i + 1] - 2.f * points[i] + points[i - 1]) * fps);
            }
            return worst;
        };
        EXPECT_LT(roughness(cameraPath), 0.5f);
        EXPECT_LT(roughness(carInView), 0.5f);
        paths.push_back(std::move(path));
    }
    // The path at 30 frames per second is the reference. Samples before index 30, the first
    // second, are passed over while the camera catches up. The sizes are asserted first because
    // the inner loop indexes both paths.
    for (std::size_t rate = 1; rate < paths.size(); ++rate) {
        ASSERT_EQ(paths[rate].size(), paths[0].size());
        for (std::size_t i = kSampleRate; i < paths[0].size(); ++i) {
            EXPECT_THAT(paths[rate][i], IsNear(paths[0][i], 0.08f)) << "rate " << rate << ", sample " << i;
        }
    }
}

TEST(VehicleCamera, CyclesThroughTheViewsThatAreThere) {
    CameraScene scene(50, true);
    // These two views need an object in the world, not a mount on the car.
    Object::Create("Fixed Camera").Add<QVX_FixedCamera>();
    Template("Cinematic", BuildCinematicCamera).Instantiate();
    scene.app.RunFrames();

    QVX_Camera& camera = *scene.camera;
    struct Row {
        Mode chosen;  ///< Right after the command.
        Mode shown;   ///< After the frame.
    };
    // TRUCKTRAILER is chosen like the other modes, but this car has no trailer, so the next frame
    // turns it into TPS. From there the cycle goes on to FPS again.
    const std::vector<Row> cycle{{Mode::FPS, Mode::FPS},          {Mode::WHEEL, Mode::WHEEL},
                                 {Mode::FIXED, Mode::FIXED},      {Mode::CINEMATIC, Mode::CINEMATIC},
                                 {Mode::TRUCKTRAILER, Mode::TPS}, {Mode::TPS, Mode::TPS},
                                 {Mode::FPS, Mode::FPS}};
    for (const Row& row : cycle) {
        camera.ChangeCamera();
        EXPECT_EQ(camera.cameraMode, row.chosen);
        scene.app.RunFrames();
        EXPECT_EQ(camera.cameraMode, row.shown);
    }
    EXPECT_EQ(camera.object.Parent(), &camera.cameraTarget.HoodCamera()->object);

    // The camera is in FPS here. With the wheel view off and the top view on, four changes lead to
    // FIXED, CINEMATIC, TOP and TRUCKTRAILER. Each is noted before its frame runs, so the last is
    // recorded as TRUCKTRAILER though the frame then makes it TPS.
    camera.useTopCameraMode = true;
    camera.useWheelCameraMode = false;
    std::vector<Mode> seen;
    for (int i = 0; i < 4; ++i) {
        camera.ChangeCamera();
        seen.push_back(camera.cameraMode);
        scene.app.RunFrames();
    }
    EXPECT_EQ(seen, (std::vector<Mode>{Mode::FIXED, Mode::CINEMATIC, Mode::TOP, Mode::TRUCKTRAILER}));
    EXPECT_EQ(camera.cameraMode, Mode::TPS);
    // Leaving a mounted view must also detach the rig, or it would go on riding the mount.
    EXPECT_EQ(camera.object.Parent(), nullptr);
}

TEST(VehicleCamera, AViewWithoutItsMountFallsBackToTheChase) {
    CameraScene scene(50);
    scene.app.RunFrames();
    for (const Mode mode : {Mode::FPS, Mode::WHEEL, Mode::FIXED, Mode::CINEMATIC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Asked for by name, a view is not passed over as in the cycle, so it is the frame that
        // has to drop it.
        scene.camera->ChangeCamera(mode);
        scene.app.RunFrames();
        EXPECT_EQ(scene.camera->cameraMode, Mode::TPS);
        EXPECT_EQ(scene.camera->object.Parent(), nullptr);
    }
    // And the cycle passes them over.
    scene.camera->ChangeCamera();
    // From TPS the four absent views are skipped and the top view is off unless asked for, which
    // leaves TRUCKTRAILER.
    EXPECT_EQ(scene.camera->cameraMode, Mode::TRUCKTRAILER);
}

TEST(VehicleCamera, APostThatTheViewGrazesBehindATriggerPullsItIn) {
    CameraScene scene(50);
    // A second lets the camera settle behind the car, which stands still because nothing drives
    // it.
    scene.app.Run(1);
    const Object& car = scene.car->object;
    Object& ghost = Object::Create("Trigger", {car.Position() - car.Forward() * 1.5f, car.Rotation()});
    BoxCollider& trigger = ghost.Add<BoxCollider>();
    trigger.size = {10, 10, 0.4f};
    trigger.isTrigger = true;
    // Its near side 0.15 m off the line from car to camera: thinner than the view's sphere, wider than a ray.
    const Vec3 post = car.Position() - car.Forward() * 3.f + car.Right() * 0.25f;
    // The post is 0.2 m wide with its centre 0.25 m to the right, hence 0.25 - 0.1 = 0.15.
    Object::Create("Post", {post, car.Rotation()}).Add<BoxCollider>().size = {0.2f, 10, 0.2f};
    scene.app.RunFrames(2);

    EXPECT_NE(scene.camera->occluded, kZero);
    EXPECT_LT(Distance(scene.camera->object.Position(), car.Position()), 3.5f);
}

TEST(VehicleCamera, AWallBetweenCarAndCameraPullsItIn) {
    CameraScene scene(50);
    scene.app.Run(1);
    const Vec3 behind = scene.car->object.Position() - scene.car->object.Forward() * 3.f;
    Object& wall = Object::Create("Wall", {behind, scene.car->object.Rotation()});
    wall.Add<BoxCollider>().size = {10, 10, 0.4f};
    Object& ghost = Object::Create("Trigger", {scene.car->object.Position() - scene.car->object.Forward() * 1.5f});
    BoxCollider& trigger = ghost.Add<BoxCollider>();
    trigger.size = {10, 10, 0.4f};
    trigger.isTrigger = true;
    scene.app.RunFrames(2);

    // 0.2 m in front of the wall's face that looks at the car, whatever the trigger in between.
    const float ahead = Dot(scene.camera->object.Position() - behind, scene.car->object.Forward());
    // The distance is measured from the wall's centre: half of its 0.4 m thickness to the face,
    // then 0.2 m of clearance.
    EXPECT_NEAR(ahead, 0.2f + 0.2f, 0.05f);
    EXPECT_NE(scene.camera->occluded, kZero);
}

TEST(CameraMounts, TheHolderFillsTheAddOnsSlot) {
    TestApp app;
    QVX_CarController& car = *Template("Car", [](Object& root) {
                                  root.Add<Rigidbody>().useGravity = false;
                                  root.Add<QVX_CarController>();
                                  Object& addons = root.AddChild("Addons");
                                  addons.Add<QVX_OtherAddons>();
                                  // Deeper than the holder searches: only the claim puts it in the slot.
                                  Object& cameras = addons.AddChild("Parts").AddChild("Cameras");
                                  cameras.Add<QVX_Exterior_Cameras>();
                                  cameras.AddChild("Hood").Add<QVX_HoodCamera>();
                              })
                                  .Instantiate()
                                  .Get<QVX_CarController>();
    // The holder claims its slot once the components run, so nothing can be read from it before a
    // frame has passed.
    app.RunFrames();
    QVX_Exterior_Cameras* const holder = car.object.GetInChildren<QVX_Exterior_Cameras>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsEnabled());
    EXPECT_EQ(car.OtherAddonsManager()->ExteriorCameras(), holder);
    EXPECT_EQ(holder->HoodCamera(), car.object.GetInChildren<QVX_HoodCamera>());
    // A mount that the car lacks reads as null and doesn't keep the holder from finding the other.
    EXPECT_EQ(holder->WheelCamera(), nullptr);
}

TEST(CameraMounts, AHoodMountOnAJointIsHeldToItsVehicleOrLosesTheJoint) {
    for (const bool onVehicle : {true, false}) {
        SCOPED_TRACE(onVehicle);
        TestApp app;
        Object& root = Template("Car", [onVehicle](Object& car) {
                           car.Add<Rigidbody>().useGravity = false;
                           if (onVehicle) car.Add<QVX_CarController>();
                           Object& hood = car.AddChild("Hood", {0, 1.1f, 0.4f});
                           hood.Add<Rigidbody>().useGravity = false;
                           hood.Add<Joint>();
                           hood.Add<QVX_HoodCamera>();
                       }).Instantiate();
        app.RunFrames(2);
        Object& hood = *root.FindChild("Hood");
        const std::string error =
            "Hood camera on Car has a ConfigurableJoint with no connected body. Removing joint and rigidbody.";
        if (onVehicle) {
            ASSERT_NE(hood.Get<Joint>(), nullptr);
            // The joint was built without a connected body; the mount has found the vehicle above
            // it and tied the joint to that body.
            EXPECT_EQ(hood.Get<Joint>()->connectedBody.Get(), root.Get<Rigidbody>());
            EXPECT_FALSE(app.Logged(error));
        } else {
            // With no vehicle above, the joint has nothing to hold to, so it goes together with
            // the rigidbody and the hood is left as a plain child of the root.
            EXPECT_EQ(hood.Get<Joint>(), nullptr);
            EXPECT_EQ(hood.Get<Rigidbody>(), nullptr);
            EXPECT_TRUE(app.Logged(error));
            EXPECT_TRUE(app.Logged("Couldn't find QVX_CarController in parent, this component named Hood"));
        }
    }
}

}  // namespace
}  // namespace slipline
