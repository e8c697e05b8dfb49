#pragma once

#include <string>

#include "content/content.h"
#include "online/sync/vehicle_sync.h"
#include "platform/net/net_fixture.h"
#include "platform/scene/scenes.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {

/// Clients that each hold the game's content on an empty proving ground, where player cars are instantiated over the
/// network.
class OnlineCarsTest : public NetTest {
protected:
    static constexpr const char* kCar = "Player Cars/Finch";
    /// The first car that actor 1 instantiates.
    static constexpr int kCarView = protocol::kViewsPerActor + 1;

    /// A client of the test's server.
    TestApp& Driver(std::string nickname) { return DriverOf(Address(), std::move(nickname)); }
    /// One of the server at `address`, such as through a relay.
    TestApp& DriverOf(std::string address, std::string nickname) {
        TestApp& app = NewClientOf(std::move(address), std::move(nickname));
        content::RegisterAll();
        Scenes().Load("proving-ground");
        app.RunFrames();
        if (QVX_CarController* const parked = QVX_SceneManager::Instance().activePlayerVehicle) {
            parked->object.DestroyNow();
        }
        return app;
    }

    static QVX_CarController* Car(TestApp& app, int viewId = kCarView) { return Find<QVX_CarController>(app, viewId); }
    static QVX_AurexSync& Sync(TestApp& app, int viewId = kCarView) { return *Find<QVX_AurexSync>(app, viewId); }
};

}  // namespace slipline
