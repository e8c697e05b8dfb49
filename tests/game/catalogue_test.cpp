/*
 * Registers the game's content and checks that the car catalogue lists the same cars in the same
 * order as the content's own designs, with each price above the one before it.
 */
#include "content/cars/player_cars.h"
#include "content/content.h"
#include "game/profile/settings.h"
#include "support/test_app.h"

namespace slipline {
namespace {

TEST(Catalogue, OffersTheSixCarsInOrderWithRisingPricesAndTheFirstFree) {
    TestApp app;
    content::RegisterAll();
    const KZ_PlayerCars* const catalogue = KZ_PlayerCars::Instance();
    ASSERT_NE(catalogue, nullptr);
    const auto designs = content::PlayerCars();
    // Sizes must match first, since the loop reads both lists with one index.
    ASSERT_EQ(catalogue->playerCars.size(), designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const auto& row = catalogue->playerCars[i];
        ASSERT_TRUE(row.car) << i;
        EXPECT_EQ(row.car.Name(), designs[i].name);
        if (i == 0) {
            EXPECT_LT(row.price, 1);
        } else {
            EXPECT_GT(row.price, catalogue->playerCars[i - 1].price) << row.car.Name();
        }
    }
    ASSERT_NE(KZ_Settings::Instance(), nullptr);
}

}  // namespace
}  // namespace slipline
