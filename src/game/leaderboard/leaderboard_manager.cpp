/*
 * Fetches four boards from the leaderboard service, shows them and uploads new scores to them.
 * LoadEntries sends one request per board, and each successful reply goes to ShowEntries, which
 * fills the rows and bar and stores the lowest score shown. The public upload methods all pass
 * through Upload, which saves the accepted score and then asks for a reload. One table of member
 * pointers tells the shared code which fields belong to a board, and the loading flag limits how
 * often batches start.
 */
#include "game/leaderboard/leaderboard_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/profile/api.h"
#include "platform/net/leaderboard_client.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

using Board = LeaderboardManager::Board;

constexpr Color kOwnEntry{0, 1, 0, 1};
constexpr Color kOtherEntry{1, 1, 1, 1};

/// Where one board lives on the manager, and the saved key of what it last accepted.
struct BoardFields {
    // Pointers to members, applied with this->*, let the same code serve every board.
    std::vector<Ref<Text>> LeaderboardManager::*rows;
    Ref<Slider> LeaderboardManager::*slider;
    Ref<Text> LeaderboardManager::*sliderText;
    int LeaderboardManager::*worst;
    const char* lastUpdatedKey;
    bool savedAsFloat;
};

// Indexed by the Board value, so the entries must stay in the enum's order; swapping two would
// show one board's scores in another's rows.
constexpr std::array<BoardFields, LeaderboardManager::kBoardCount> kBoards{{
    {&LeaderboardManager::_TOPSPEEDentryTextObjects, &LeaderboardManager::topspeedSlider,
     &LeaderboardManager::topspeedSliderTxt, &LeaderboardManager::WorstSpeed, LeaderboardManager::kLastUpdatedBestSpeed,
     false},
    {&LeaderboardManager::_DRIFTPOINTentryTextObjects, &LeaderboardManager::driftpointSlider,
     &LeaderboardManager::driftpointSliderTxt, &LeaderboardManager::WorstDriftPoint,
     LeaderboardManager::kLastUpdatedBestDriftPoint, false},
    {&LeaderboardManager::_JUMPTIMEentryTextObjects, &LeaderboardManager::jumptimeSlider,
     &LeaderboardManager::jumptimeSliderTxt, &LeaderboardManager::WorstJumpTime,
     LeaderboardManager::kLastUpdatedBestJumpTime, true},
    {&LeaderboardManager::_DESTROYPOINTentryTextObjects, &LeaderboardManager::destroypointSlider,
     &LeaderboardManager::destroypointSliderTxt, &LeaderboardManager::WorstDestroyPoint,
     LeaderboardManager::kLastUpdatedBestDestroyPoint, false},
}};

const BoardFields& FieldsOf(Board board) { return kBoards[static_cast<std::size_t>(board)]; }

/// A score as an int field holds it: the service keeps 64 bits, the game's bests fit in 32.
int Clipped(std::int64_t score) {
    // Negative scores become 0, and 3,000,000,000 becomes 2,147,483,647 instead of wrapping in the
    // cast.
    return static_cast<int>(std::clamp<std::int64_t>(score, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void LeaderboardManager::OnStart() { LoadEntries(); }

void LeaderboardManager::LoadEntries() {
    // A call during the wait is dropped, not queued, and this includes the reload after an
    // accepted upload.
    if (loading) {
        Log::Info("zaten suan scoreler loading");  // "scores are already loading"
        return;
    }
    loading = true;
    // LoadingKapat can also be called directly, which leaves its timer running; an old timer would
    // end the new wait too early.
    CancelTimer("LoadingKapat");
    StartTimer("LoadingKapat", kLoadingSeconds, &LeaderboardManager::LoadingKapat);
    for (const Board board : {Board::TopSpeed, Board::DriftPoint, Board::JumpTime, Board::DestroyPoint}) {
        Leaderboards().FetchToday(
            Life(), boardKeys[static_cast<std::size_t>(board)],
            [this, board](const LeaderboardReply& reply) {
                if (reply.ok) {
                    ShowEntries(board, reply);
                } else {
                    // A failed fetch leaves the board's rows, bar and lowest score as they were.
                    Log::Info("Leaderboard fetch failed: {}", reply.error);
                }
            },
            kShownEntries);
    }
}

void LeaderboardManager::ShowEntries(Board board, const LeaderboardReply& reply) {
    const BoardFields& fields = FieldsOf(board);
    const std::vector<Ref<Text>>& rows = this->*fields.rows;
    // All rows are emptied first, so a reply with fewer entries than the last leaves no old names
    // behind.
    for (const Ref<Text>& row : rows) {
        if (row) row->text.clear();
    }
    const std::size_t shown = std::min<std::size_t>(reply.entries.size(), kShownEntries);
    int lowest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < shown; ++i) {
        const LeaderboardEntry& entry = reply.entries[i];
        const int score = Clipped(entry.score);
        // Counted even when the entry has no row to show it, so the score to beat doesn't depend
        // on the scene's texts.
        lowest = std::min(lowest, score);
        if (i < rows.size() && rows[i]) {
            rows[i]->text = fmt::format("{} - {}", entry.userName, score);
            rows[i]->color = entry.isMine ? kOwnEntry : kOtherEntry;
        }
        if (i == 0) {
            // Set without notifying, so listeners to the slider's changes don't take this for user
            // input.
            if (Slider* const slider = (this->*fields.slider).Get()) slider->SetValueWithoutNotify(float(score));
            if (Text* const text = (this->*fields.sliderText).Get()) text->text = std::to_string(score);
        }
    }
    // Scores 900, 700 and 500 store 500; with only 900 and 700 a place is free, so 1 is stored. An
    // empty reply also stores 1, never the starting maximum.
    this->*fields.worst = shown < kShownEntries ? kOpenBoardWorst : lowest;
}

void LeaderboardManager::UploadTopSpeed(int score) { Upload(Board::TopSpeed, score, 0); }
void LeaderboardManager::UploadDriftPoint(int score) { Upload(Board::DriftPoint, score, 0); }
void LeaderboardManager::UploadDestroyPoint(int score) { Upload(Board::DestroyPoint, score, 0); }

void LeaderboardManager::UploadJumpTime(float seconds) {
    // A jump of 3.2 s goes up as 4, while 3.2 itself is passed along to be saved.
    Upload(Board::JumpTime, static_cast<std::int64_t>(std::ceil(seconds)), seconds);
}

void LeaderboardManager::Upload(Board board, std::int64_t score, float seconds) {
    const BoardFields& fields = FieldsOf(board);
    // The reply may come long after this method returns; capturing fields by reference is fine
    // because it refers to the static table, not to a local.
    Leaderboards().Upload(Life(), boardKeys[static_cast<std::size_t>(board)], Prefs::GetString(KZ_API::kPlayerName),
                          score, [this, &fields, score, seconds](const LeaderboardReply& reply) {
                              // After a failure the saved score stays at the last accepted one,
                              // and nothing is reloaded.
                              if (!reply.ok) {
                                  Log::Info("Leaderboard upload failed: {}", reply.error);
                                  return;
                              }
                              // A whole-number score is kept as the int it went up as: through a float, points
                              // past sixteen million would lose their last digits.
                              if (fields.savedAsFloat) {
                                  Prefs::SetFloat(fields.lastUpdatedKey, seconds);
                              } else {
                                  Prefs::SetInt(fields.lastUpdatedKey, Clipped(score));
                              }
                              LoadEntries();
                          });
}

}  // namespace slipline
