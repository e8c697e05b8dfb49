/*
 * Checks how a car's shell, wheels and detachable bumper take damage, return to stock on repair
 * and come back from a save. A small car is built in code and handed made-up contacts, then a few
 * frames are run so that the deformation can finish before the vertices are compared with a stock
 * copy. A switch on the scene manager chooses between deforming at once and in worker jobs, and it
 * has to be set before the car is hit. Further tests drive the car into a real wall, destroy it
 * while work is pending, or hit the bumper directly.
 */
#include "vehicle/damage/damage.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "test_car.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/damage/damage_data.h"
#include "vehicle/damage/detachable_part.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using PartType = QVX_DetachablePart::DetachablePartType;

/// A grid of vertices over the car's nose and tail, 1.6 m wide and 0.8 m high.
MeshRef ShellMesh() {
    auto mesh = std::make_shared<Mesh>();
    // Each end gets 17 by 9 vertices 0.1 m apart, 306 in all. The z stored is the literal itself,
    // which lets Dent() pick out an end with an exact comparison.
    for (const float z : {2.f, -2.f}) {
        for (int i = 0; i <= 16; ++i) {
            for (int j = 0; j <= 8; ++j) mesh->positions.push_back({-0.8f + 0.1f * i, 0.2f + 0.1f * j, z});
        }
    }
    mesh->Changed();
    return mesh;
}

/// The test car with a shell that dents, a front bumper that comes off, and its damage part.
struct DamagedCar {
    TestApp& app;
    QVX_CarController& car;
    QVX_Damage& damage;
    MeshRenderer& shell;
    QVX_DetachablePart& bumper;
    BoxCollider& wall;
    // A copy of the vertices, taken before the first frame is run. It has to stay declared after
    // `shell`, because members are initialised in declaration order and this one reads the shell's
    // mesh.
    std::vector<Vec3> stock;

    explicit DamagedCar(TestApp& app)
        : app(app),
          car(*TestCar().Instantiate({{0, 0.45f, 0}, kIdentity}, nullptr, Build).Get<QVX_CarController>()),
          damage(*car.Damage()),
          shell(*car.object.FindChild("Shell")->Get<MeshRenderer>()),
          bumper(*car.object.FindDescendant("BumperFront")->Get<QVX_DetachablePart>()),
          wall(Object::Create("Wall", {{0, 1, 40}}).Add<BoxCollider>()),
          stock(shell.SharedMesh()->positions) {
        // Centred at z = 40 and 1 m deep, the wall has its near face at 39.5, well clear of a car
        // standing at the origin. Hit() only names it as the other collider.
        wall.size = {20, 2, 1};
        app.RunFrames(2);
    }

    // Runs on the car's root inside Instantiate(). The root must already carry its Rigidbody,
    // because the bumper's joint is connected to it here.
    static void Build(Object& root) {
        Object& shell = root.AddChild("Shell");
        shell.Add<MeshRenderer>(ShellMesh(), std::vector<MaterialRef>{});
        Object& bumper = shell.AddChild("BumperFront", {0, 0.4f, 2.1f});
        bumper.Add<Rigidbody>().SetMass(8);
        bumper.AddChild("Box").Add<BoxCollider>().size = {1.6f, 0.3f, 0.2f};
        Joint& joint = bumper.Add<Joint>();
        joint.connectedBody = root.Get<Rigidbody>();
        joint.oneWay = true;
        // These are the authored motions. The part locks the joint at start and returns to them
        // once it is loosened, so this limit is what a loose bumper swings within.
        joint.angularXMotion = Joint::Motion::Limited;
        joint.lowAngularXLimit = -20;
        bumper.Add<QVX_DetachablePart>().partType = PartType::Bumper_F;
        root.AddChild("Damage").Add<QVX_Damage>();
    }

    /// A contact as the body hears it, `impulse` N·s at a point in the car's space.
    void Hit(float impulse, Vec3 local) {
        // No simulation is involved: the contact is filled in by hand and given to the car.
        // Impulse and normal both point to -z, as from a wall ahead. The point is converted with
        // the car's current pose, so it lands on the same spot of the shell even after the car has
        // settled on its wheels.
        Contact contact;
        contact.own = car.object.GetInChildren<Collider>();
        contact.other = wall;
        contact.impulse = {0, 0, -impulse};
        contact.points.push_back({.position = car.object.ToWorldPoint(local), .normal = {0, 0, -1}});
        car.OnContactBegin(contact);
    }

    /// m: the largest shift of a vertex from the stock shell, among those on one end.
    float Dent(float endZ) const {
        float most = 0;
        const std::vector<Vec3>& now = shell.SharedMesh()->positions;
        // Relies on deformation keeping the number and order of vertices, so that index i means
        // the same vertex in both lists. The end is chosen by the stock z, since a dented vertex
        // may have left that plane.
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (stock[i].z == endZ) most = std::max(most, Distance(now[i], stock[i]));
        }
        return most;
    }
};

// Runs each test in both forms. The constructor's body comes after `app` and `world` are built and
// before the test creates its car, so the car meets the chosen form from its first frame.
class Damage : public testing::TestWithParam<bool> {
protected:
    Damage() { QVX_SceneManager::mutlithreadingSupported() = GetParam(); }

    TestApp app;
    TestWorld world;
};

INSTANTIATE_TEST_SUITE_P(Forms, Damage, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WorkerJobs" : "AtOnce"; });

TEST_P(Damage, ALightScrapeDoesNothingAndAHardHitDentsWhereItStruck) {
    DamagedCar rig(app);
    // Scaled like the hard hit below, this would give 3700 / 7500 / 10, about 0.05 m. The dent
    // must be exactly zero instead: a light contact is dropped, not merely made small.
    rig.Hit(3700, {0, 0.6f, 2});
    app.RunFrames(3);
    EXPECT_TRUE(rig.damage.repaired);
    EXPECT_FALSE(rig.damage.deformingNow);
    EXPECT_EQ(rig.Dent(2), 0);

    rig.Hit(20000, {0, 0.6f, 2});  // a 1200 kg car into a wall at 60 km/h
    app.RunFrames(3);
    EXPECT_TRUE(rig.damage.deformed);
    // The point struck lies on a grid vertex (i = 8, j = 4 gives x = 0, y = 0.6), so that vertex
    // takes the full 20000 / 7500 / 10 = 0.267 m with nothing lost to distance.
    EXPECT_NEAR(rig.Dent(2), 0.267f, 0.01f) << "impulse / 7500 / 10 at the point struck";
    EXPECT_EQ(rig.Dent(-2), 0) << "the tail is out of reach";
    EXPECT_LT(rig.bumper.strength, 100);
    EXPECT_FALSE(rig.bumper.broken);
}

TEST_P(Damage, RepairBringsBackTheStockCarExactly) {
    DamagedCar rig(app);
    // A copy taken before the hits, so it still holds the stock wheel positions when the repaired
    // ones are compared with it.
    const std::vector<QVX_Damage::OriginalWheelPos> wheels = rig.damage.originalWheelData;
    for (int i = 0; i < 4; ++i) {
        rig.Hit(90000, {0.7f, 0.3f, 2});
        app.RunFrames(1);
    }
    // Extra frames let the work of the last hit finish in the worker form before anything is read.
    app.RunFrames(3);
    EXPECT_GT(rig.Dent(2), 0.3f);
    EXPECT_TRUE(rig.bumper.broken) << "four hits at the cap wear a bumper down";
    EXPECT_EQ(rig.bumper.object.Parent(), nullptr);
    EXPECT_NE(rig.damage.damagedWheelData, wheels);

    QVX::Repair(rig.car);
    app.RunFrames(3);
    EXPECT_TRUE(rig.damage.repaired);
    EXPECT_FALSE(rig.damage.repairNow);
    // Vertices and wheel positions must match exactly, so a repair has to end on the stock values
    // and not just close to them. Only the bumper's position, checked last, is given a tolerance.
    EXPECT_EQ(rig.shell.SharedMesh()->positions, rig.stock);
    EXPECT_EQ(rig.damage.damagedWheelData, wheels);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        EXPECT_EQ(rig.car.AllWheelColliders()[i]->object.LocalPosition(), wheels[i].wheelPosition);
    }
    EXPECT_FALSE(rig.bumper.broken);
    EXPECT_EQ(rig.bumper.strength, 100);
    EXPECT_EQ(rig.bumper.object.Parent(), &rig.shell.object);
    EXPECT_THAT(rig.bumper.object.LocalPosition(), IsNear(Vec3(0, 0.4f, 2.1f), 1e-5f));
}

// A player's car is a continuous body. From about 65 km/h this one goes further in a step than its sweep lets it, and
// it is the sweep that stops it at the wall: that hit must dent the nose all the same.
TEST(DamageFromAWall, AFastCarStopsAtTheWallWithItsNoseDented) {
    // Each speed gets a fresh app, world and car, so no dent or velocity carries over to the next.
    for (const float kmh : {100.f, 150.f, 250.f}) {
        SCOPED_TRACE(kmh);
        TestApp app;
        TestWorld world;
        DamagedCar rig(app);
        Rigidbody& body = *rig.car.object.Get<Rigidbody>();
        body.collisionDetection = Rigidbody::Detection::Continuous;
        body.SetVelocity({0, 0, kmh / kMpsToKmh});
        constexpr float kNose = 2.05f, kWallFace = 39.5f;
        float nose = 0;
        // The nose has 37.45 m to go, from 2.05 to 39.5. At 100 km/h, or 27.8 m/s, that takes
        // about 1.35 s, so the frames must cover more than that or the slowest run ends before the
        // wall.
        for (int frame = 0; frame < 75; ++frame) {
            app.RunFrames();
            // World minus local centre of mass gives the z of the body's origin while the car
            // points straight ahead, and kNose reaches from there to the front. The maximum is
            // kept so that a brief dip into the wall still counts after the car is pushed back.
            nose = std::max(nose, body.WorldCenterOfMass().z - body.CenterOfMass().z + kNose);
        }
        EXPECT_LT(nose, kWallFace + 0.05f);
        EXPECT_LT(std::abs(body.Velocity().z), 2) << "it went on, or bounced";
        EXPECT_TRUE(rig.damage.deformed);
        EXPECT_GT(rig.Dent(2), 0.1f);
        EXPECT_EQ(rig.Dent(-2), 0);
    }
}

// The same contacts give the same car in either form.
TEST(DamageForms, WorkerJobsAndAtOnceAgree) {
    std::vector<Vec3> results[2];
    for (const bool jobs : {false, true}) {
        TestApp app;
        TestWorld world;
        QVX_SceneManager::mutlithreadingSupported() = jobs;
        DamagedCar rig(app);
        rig.Hit(30000, {0.3f, 0.5f, 2});
        app.RunFrames(1);
        // Only one frame separates the hits, so in the worker form the second arrives when the
        // first one's job has been started but not yet joined. The result must still equal the
        // form that deforms at once, to the last bit.
        rig.Hit(50000, {-0.5f, 0.8f, 2});
        app.RunFrames(4);
        results[jobs] = rig.shell.SharedMesh()->positions;
    }
    EXPECT_EQ(results[0], results[1]);
    // Without this, two shells that were never dented would agree as well and the test would pass
    // for nothing.
    EXPECT_NE(results[0], std::vector<Vec3>(ShellMesh()->positions));
}

// A car destroyed, or a scene left, while its jobs run: the jobs' results are dropped, nothing dangles.
TEST(DamageForms, DestroyingTheCarInTheMiddleOfAJobIsSafe) {
    TestApp app;
    TestWorld world;
    QVX_SceneManager::mutlithreadingSupported() = true;
    DamagedCar rig(app);
    rig.Hit(60000, {0, 0.5f, 2});
    app.RunFrames(1);  // the apply starts its job here
    // The hit has had its frame, so the job is already under way when the car is asked to go. From
    // here on the references in `rig` lead to a dying car, and only `app` is read.
    rig.car.object.Destroy();
    app.RunFrames(3);
    EXPECT_TRUE(app.Errors().empty());
}

TEST(DamageForms, DestroyingTheCarOrLeavingTheSceneBeforeItsJobIsJoinedIsSafe) {
    for (const bool leaveScene : {false, true}) {
        SCOPED_TRACE(leaveScene ? "leaving the scene" : "destroying the car");
        TestApp app;
        Scenes().Register("Crash", [](Scene&) {});
        Scenes().Register("Menu", [](Scene&) {});
        // The scene is loaded and given a frame before the world and the car are created, so that
        // the car belongs to it and goes when "Menu" replaces it.
        ASSERT_TRUE(Scenes().Load("Crash"));
        app.RunFrames();
        TestWorld world;
        QVX_SceneManager::mutlithreadingSupported() = true;
        DamagedCar rig(app);
        // A handle that turns false once the car is gone. The plain references in `rig` can't
        // tell, and must not be used after that frame.
        const Ref<QVX_CarController> car = rig.car;
        rig.Hit(60000, {0, 0.5f, 2});
        // Gone at the end of the frame whose step starts the apply's job, before the job is joined in the next.
        if (leaveScene) {
            ASSERT_TRUE(Scenes().Load("Menu"));
        } else {
            rig.car.object.Destroy();
        }
        app.RunFrames(1);
        EXPECT_FALSE(car);
        app.RunFrames(3);
        EXPECT_TRUE(app.Errors().empty());
    }
}

TEST(DetachableParts, StrengthLoosensThenBreaksAndThePanelIsHiddenLater) {
    TestApp app;
    TestWorld world;
    DamagedCar rig(app);
    QVX_DetachablePart& bumper = rig.bumper;
    // The joint is freed when the part breaks, not removed, which is why this reference can still
    // be read afterwards.
    Joint& joint = *bumper.Joint();
    EXPECT_EQ(joint.angularXMotion, Joint::Motion::Locked) << "locked at start";

    // The hit of 10 becomes 15 by the front bumper's factor and costs 75 points of strength: 100 -
    // 75 = 25. The same hit again would give -50, and strength stops at 0.
    bumper.OnCollision(10);
    EXPECT_EQ(bumper.strength, 25) << "a front bumper takes 1.5 times the hit";
    EXPECT_EQ(joint.angularXMotion, Joint::Motion::Limited) << "loose on its authored motions";
    EXPECT_FALSE(bumper.broken);

    bumper.OnCollision(10);
    EXPECT_EQ(bumper.strength, 0);
    EXPECT_TRUE(bumper.broken);
    EXPECT_EQ(joint.xMotion, Joint::Motion::Free);
    // The part is still shown 4 s after breaking and hidden by 5.2 s, so the delay lies between
    // the two. It hung at about 0.85 m, which makes a height under 0.3 m a real fall.
    app.Run(4);
    EXPECT_TRUE(bumper.object.IsActiveSelf());
    EXPECT_LT(bumper.object.Position().y, 0.3f) << "it fell";
    app.Run(1.2f);
    EXPECT_FALSE(bumper.object.IsActiveSelf());

    bumper.isDetachable = false;
    // Repair restores the strength first, so the next hit starts from 100 again: 20 x 1.5 costs
    // 150 points and empties it in one go.
    bumper.OnRepair();
    bumper.OnCollision(20);
    EXPECT_EQ(bumper.strength, 0);
    EXPECT_FALSE(bumper.broken) << "one that can't come off stays loose";
}

TEST(DetachableParts, ALoosePanelStillHangsOnItsHinge) {
    TestApp app;
    TestWorld world;
    DamagedCar rig(app);
    // Measured in the car's space, so the car's own movement on its springs doesn't count as the
    // bumper drifting.
    const Vec3 hinge = rig.car.object.ToLocalPoint(rig.bumper.object.Position());
    rig.bumper.OnCollision(10);
    for (const bool repaired : {false, true}) {
        app.Run(1);
        EXPECT_LT(Distance(rig.car.object.ToLocalPoint(rig.bumper.object.Position()), hinge), 0.03f)
            << (repaired ? "after a repair" : "loose");
        // Prepares the second round: repaired and then loosened again, so that round checks a
        // loose bumper whose joint has been through a repair, not an intact one.
        rig.bumper.OnRepair();
        rig.bumper.OnCollision(10);
    }
}

TEST(DetachableParts, APartWithoutAJointWarnsAndTakesNoDamage) {
    TestApp app;
    TestWorld world;
    QVX_DetachablePart* part = nullptr;
    // The callback runs within Instantiate(), so `part` is set when the call returns. The door is
    // given no joint on purpose.
    TestCar().Instantiate({{0, 0.45f, 0}, kIdentity}, nullptr,
                          [&](Object& root) { part = &root.AddChild("Door").Add<QVX_DetachablePart>(); });
    app.RunFrames(1);
    EXPECT_TRUE(app.Logged("Configurable Joint not found for Door!"));
    EXPECT_FALSE(part->IsEnabled());
    part->OnCollision(10);
    EXPECT_EQ(part->strength, 100);
}

// A suite of its own, because the instantiation of Damage does not extend to classes derived from
// it.
class DamageSnapshot : public Damage {};

INSTANTIATE_TEST_SUITE_P(Forms, DamageSnapshot, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WorkerJobs" : "AtOnce"; });

TEST_P(DamageSnapshot, SavedDamageComesBackOnTheStockCar) {
    DamagedCar rig(app);
    rig.Hit(40000, {0.4f, 0.4f, 2});
    app.RunFrames(3);
    const std::vector<Vec3> dented = rig.shell.SharedMesh()->positions;
    const std::vector<QVX_Damage::OriginalWheelPos> pushed = rig.damage.damagedWheelData;
    rig.damage.Save();
    app.RunFrames(2);
    EXPECT_TRUE(Prefs::Has(rig.car.object.name + "_DamageData"));

    QVX::Repair(rig.car);
    app.RunFrames(3);
    // Stops here if the repair failed; otherwise the dents found after Load() might just be the
    // old ones.
    ASSERT_EQ(rig.shell.SharedMesh()->positions, rig.stock);
    rig.damage.Load();
    app.RunFrames(3);
    // Exact equality: the positions must survive the trip through the stored text without any
    // rounding.
    EXPECT_EQ(rig.shell.SharedMesh()->positions, dented);
    EXPECT_EQ(rig.damage.damagedWheelData, pushed);
    EXPECT_FALSE(rig.damage.repaired);
    EXPECT_TRUE(app.Errors().empty());
}

TEST_P(DamageSnapshot, ASnapshotThatDoesNotFitIsRefusedAndChangesNothing) {
    DamagedCar rig(app);
    rig.damage.Save();
    app.RunFrames(2);
    const std::string key = rig.car.object.name + "_DamageData";
    const std::string good = Prefs::GetString(key);
    std::string oneVertexLess = good;
    // Cuts from the first `{"x"` up to and including its `},`. From `[{"x":1,"y":2,"z":3},{"x":4`
    // this leaves `[{"x":4`, so the text still parses and only the vertex count is wrong.
    oneVertexLess.replace(oneVertexLess.find("{\"x\""),
                          oneVertexLess.find("},", oneVertexLess.find("{\"x\"")) + 2 - oneVertexLess.find("{\"x\""),
                          "");
    std::string notFinite = good;
    notFinite.replace(notFinite.find("\"y\":") + 4, 1, "1e999");
    const std::string cases[] = {"", "not json", oneVertexLess, notFinite, R"({"originalMeshData":[]})"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // A round with an empty text removes the entry, which tests a load with nothing saved. The
        // others replace it with text that can't be used.
        if (text.empty())
            Prefs::Delete(key);
        else
            Prefs::SetString(key, text);
        rig.damage.Load();
        app.RunFrames(2);
        EXPECT_TRUE(app.Logged("Damage data couldn't found on the vehicle named: " + rig.car.object.name + "!"));
        EXPECT_TRUE(rig.damage.repaired) << "the flags stay";
        EXPECT_EQ(rig.shell.SharedMesh()->positions, rig.stock);
    }
}

// The form at once is over before anything can be destroyed.
TEST(DamageForms, ALoadWhoseCarIsDestroyedMeanwhileStops) {
    TestApp app;
    TestWorld world;
    QVX_SceneManager::mutlithreadingSupported() = true;
    DamagedCar rig(app);
    rig.damage.Save();
    app.RunFrames(2);
    rig.damage.Load();
    // DestroyNow() removes the car before another frame runs, so the load is cut off between its
    // start and its end. Only the log can show that it stopped, as nothing in `rig` may be read
    // any more.
    rig.car.object.DestroyNow();
    app.RunFrames(3);
    EXPECT_FALSE(app.Logged("Damage data loaded"));
}

}  // namespace
}  // namespace slipline
