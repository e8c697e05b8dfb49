#pragma once

#include <array>
#include <vector>

#include "content/screens/race_screen.h"
#include "game/challenges/prop.h"

namespace slipline {
class QVX_SceneManager;
class TolvarManager;
}  // namespace slipline

namespace slipline::content {

/// What a scene brings to its challenges.
struct ChallengeSetup {
    /// Teleport poses of the speed, drift, jump and destruction zones, in the order of the challenge panels.
    std::array<std::vector<Ref<Object>>, 4> teleports;
    std::vector<Ref<KZ_Prop>> props;  ///< Each counts towards the destruction streak.
    Ref<Object> sea;                  ///< A trigger that sends the player's fallen car to a random zone.
    Ref<QVX_SceneManager> sceneManager;
};

/// The four challenges on the race screen: their panels, which slide in from the left below the combo while a
/// challenge runs; the side panel with today's four boards, each with the button that teleports to its zone; the drift
/// mode, repair, music and boards buttons under the speed; and the popups of coins earned and of the zone reached.
TolvarManager& AddChallenges(const RaceScreen& screen, const ChallengeSetup& setup);

}  // namespace slipline::content
