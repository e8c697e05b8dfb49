/*
 * Hands out the leaderboards' public keys as a fixed-size array.
 */
#include "content/settings/leaderboard_keys.h"

namespace slipline::content {

std::array<std::string, LeaderboardManager::kBoardCount> LeaderboardKeys() {
    // Position alone ties a key to its board: two swapped rows would still compile but exchange
    // their boards.
    return {
        "fbec7dddb898e35dfc28c2ed3a94829bacc06a436715f68505e09a585c42909c",  // TopSpeed
        "1f63ee4c5d3d2c63201916556f5c4609e2249dd717ad0ad0cdef694ae524c69c",  // DriftPoint
        "9dbd926bb1cab4a25bb4339daee7fef683bcb9c2e75a1bbec9518f57e99a62ac",  // JumpTime
        "ff1507561629cd98e5b0ca450a697957b1aa379e1b443b213ddb880ccfe87b82",  // DestroyPoint
    };
}

}  // namespace slipline::content
