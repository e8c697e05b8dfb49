#pragma once

#include <array>
#include <string>

#include "game/leaderboard/leaderboard_manager.h"

namespace slipline::content {

/// The public keys of the game's four boards on the service, by LeaderboardManager::Board; the server keeps boards
/// under the same keys.
std::array<std::string, LeaderboardManager::kBoardCount> LeaderboardKeys();

}  // namespace slipline::content
