/*
 * Checks how a car's customization reaches another player: the owner dresses up its car in a room,
 * a guest joins afterwards, and the guest's copy is compared with what was set. Neon, engine
 * level, wheel setup and headlight colour must arrive, while spoiler, decal and paint must not.
 * Both clients live in one process, so the test makes a client current before it touches that
 * client's objects or store.
 */
#include "content/content.h"
#include "platform/net/net_fixture.h"
#include "platform/render/decal_projector.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "server/rooms_fixture.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/managers.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/effects/lights.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr const char* kCar = "Player Cars/Finch";
// The key under which the owner's customization is stored, looked up in both clients' stores.
constexpr const char* kSaveName = "Finch";
const Color kIceBlue{0.6f, 0.8f, 1, 1};

/// The owner's car, dressed up in its garage, and another player's copy of it.
class CustomizationSyncTest : public NetTest {
protected:
    TestApp& Driver(std::string nickname) {
        TestApp& app = NewClient(std::move(nickname));
        content::RegisterAll();
        Scenes().Load("proving-ground");
        app.RunFrames();
        // The scene may bring a player car of its own. It is removed at once, so that the car
        // spawned over the network is the one the test deals with.
        if (QVX_CarController* const parked = QVX_SceneManager::Instance().activePlayerVehicle) {
            parked->object.DestroyNow();
        }
        return app;
    }

    static QVX_Customizer& CustomizerOf(QVX_CarController& car) { return *car.Customizer(); }
    static QVX_WheelCollider& FrontLeft(QVX_CarController& car) { return *car.FrontAxle()->leftWheelCollider; }
    static float RearTravel(QVX_CarController& car) {
        return car.RearAxle()->rightWheelCollider->WheelCollider()->suspensionDistance;
    }
};

TEST_F(CustomizationSyncTest, ACopyShowsTheOwnersNeonLevelsAndSetupForTwoSecondsAndNeverTouchesItsStore) {
    TestApp& host = Driver("Ada");
    ASSERT_TRUE(Connected(host));
    On(host).CreateRoom("Garage");
    ASSERT_TRUE(InRoom(host));
    Object* const spawned = On(host).Instantiate(kCar, {0, 0, 0}, kIdentity);
    ASSERT_TRUE(spawned);
    // The view id is the same on both clients, which is how the guest's copy is found later.
    const int viewId = spawned->Get<NetworkView>()->ViewId();
    QVX_CarController& car = *spawned->Get<QVX_CarController>();
    RunFor(0.3f);
    host.MakeCurrent();
    QVX_Customizer& owner = CustomizerOf(car);
    // Index 2 and three engine upgrades give values that the copy is later matched against:
    // `neons[2]` and level 3.
    owner.NeonManager()->Upgrade(owner.NeonManager()->neons[2]);
    for (int i = 0; i < 3; ++i) owner.UpgradeManager()->UpgradeEngine();
    owner.SpoilerManager()->Upgrade(1);
    owner.DecalManager()->Upgrade(QVX_VehicleUpgrade_DecalManager::kLeft, owner.DecalManager()->decals[0]);
    owner.PaintManager()->Paint(kRed);
    QVX_VehicleUpgrade_CustomizationManager& setup = *owner.CustomizationManager();
    setup.SetFrontCambers(-2.5f);
    setup.SetRearSuspensionsDistances(setup.limits.suspensionDistance.maximum);
    setup.SetHeadlightsColor(kIceBlue);
    // Shows that the owner's changes were saved, which gives the guest's empty store further down
    // its meaning.
    ASSERT_TRUE(Prefs::Has(kSaveName));

    TestApp& guest = Driver("Bo");
    ASSERT_TRUE(Connected(guest));
    On(guest).JoinRoom("Garage");
    ASSERT_TRUE(RunUntil([&] { return Find<QVX_CarController>(guest, viewId); }));
    QVX_CarController& copy = *Find<QVX_CarController>(guest, viewId);
    QVX_Customizer& mirror = CustomizerOf(copy);
    // Polled until all four hold at once, as the values may arrive in different frames. The
    // comparisons are exact, so camber and suspension travel must come through unrounded.
    const auto mirrored = [&] {
        QVX_VehicleUpgrade_NeonManager& neon = *mirror.NeonManager();
        return neon.Neon().object.IsActiveSelf() && neon.Neon().neonRenderer->material == neon.neons[2] &&
               mirror.UpgradeManager()->EngineLevel() == 3 && FrontLeft(copy).camber == -2.5f &&
               RearTravel(copy) == setup.limits.suspensionDistance.maximum;
    };
    ASSERT_TRUE(RunUntil(mirrored, 2));
    // Prefs answers for the current client: the same key that was found on the host must be
    // missing here.
    guest.MakeCurrent();
    const std::vector<QVX_Light*> headlights = copy.Lights()->Headlights();
    ASSERT_FALSE(headlights.empty());
    EXPECT_EQ(headlights.front()->GetLightColor(), kIceBlue);
    // What is not streamed stays stock, and what a copy hides stays hidden.
    for (const auto& spoiler : mirror.SpoilerManager()->spoilers) EXPECT_FALSE(spoiler->object.IsActiveSelf());
    EXPECT_FALSE(mirror.DecalManager()->decalLeft->object.IsActiveSelf());
    const MeshRenderer& body = *copy.object.FindDescendant("Body")->Get<MeshRenderer>();
    // The owner painted its car red, so a red body here would mean that paint had been streamed.
    EXPECT_FALSE(body.MaterialFor(0)->GetColor("Color") == kRed);
    EXPECT_FALSE(Prefs::Has(kSaveName)) << "a copy never writes the store";

    // After its window the copy keeps what it showed, and no longer follows.
    RunFor(2.5f);
    host.MakeCurrent();
    setup.SetFrontCambers(1);
    // Time for the new camber of 1 to arrive if the copy were still following; it must stay at
    // -2.5.
    RunFor(0.5f);
    guest.MakeCurrent();
    EXPECT_FLOAT_EQ(FrontLeft(copy).camber, -2.5f);
    EXPECT_FALSE(Prefs::Has(kSaveName));
}

}  // namespace
}  // namespace slipline
