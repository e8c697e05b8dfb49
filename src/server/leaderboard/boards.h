#pragma once

#include <string>
#include <vector>

namespace slipline {

/// One board that the service keeps. Clients address it by its public key.
struct LeaderboardBoard {
    std::string key;   ///< 64 lower-case hexadecimal digits.
    std::string name;  ///< For the log only.
};

/// The game's four boards: top speed, drift points, jump time and destroyed props.
const std::vector<LeaderboardBoard>& DefaultLeaderboardBoards();

}  // namespace slipline
