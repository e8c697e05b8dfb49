#pragma once

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace slipline {

class Text;
class KZ_UI_LeaderboardItem;

/// A board screen that the game's settings keep switched off: asked to load, it says so on the message line, and it
/// uploads nothing. The city's boards are LeaderboardManager's.
class KZ_LeaderboardManager : public Component {
public:
    static constexpr const char* kDisabledMessage = "LEADERBOARD FEATURES ARE DISABLED IN THE KZ_SETTINGS!";

    Template UILeaderboardItem;  ///< A row.
    std::vector<Ref<KZ_UI_LeaderboardItem>> items;
    Ref<Object> content;  ///< Where rows go.
    Ref<Text> loadingText;

    void LoadEntries();
    void UploadEntry() {}
};

/// One row of a board: the place ("1st", "22th" as the game has always written it), the name, the points, and a mark
/// on the player's own entry.
class KZ_UI_LeaderboardItem : public Component {
public:
    Ref<Text> placeText, nameText, pointsText;
    Ref<Object> youIndication;

    void Set(int place, const std::string& name, int points, bool isMine);
    /// "1st", "2nd", "3rd", and "th" after every other number.
    static std::string Place(int place);
};

}  // namespace slipline
