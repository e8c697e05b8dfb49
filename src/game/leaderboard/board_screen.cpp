/*
 * Answers a load request with a fixed message and fills board rows from values that the caller
 * passes in.
 */
#include "game/leaderboard/board_screen.h"

#include "game/widgets/informer.h"
#include "platform/ui/text.h"

namespace slipline {

void KZ_LeaderboardManager::LoadEntries() {
    if (KZ_UIInformer* const informer = KZ_UIInformer::Instance()) informer->Info(kDisabledMessage);
}

std::string KZ_UI_LeaderboardItem::Place(int place) {
    const char* suffix = "th";
    if (place == 1) suffix = "st";
    if (place == 2) suffix = "nd";
    if (place == 3) suffix = "rd";
    return std::to_string(place) + suffix;
}

// Unset references are skipped, so a row may lack some parts. Place 2 with 150 points shows "2nd"
// and "150 pnts".
void KZ_UI_LeaderboardItem::Set(int place, const std::string& name, int points, bool isMine) {
    if (nameText) nameText->text = name;
    if (pointsText) pointsText->text = fmt::format("{} pnts", points);
    if (placeText) placeText->text = Place(place);
    if (youIndication) youIndication->SetActive(isMine);
}

}  // namespace slipline
