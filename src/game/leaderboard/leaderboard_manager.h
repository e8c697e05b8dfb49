#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace slipline {

class Slider;
class Text;
struct LeaderboardReply;

/// Today's four online boards in the city (top speed, drift points, jump time and props destroyed), each with its top
/// three and a bar of the day's leading score; the player's own entry shows in green. It fetches them when the scene
/// starts and after every score the service accepted, at most one batch in five seconds, and keeps the lowest score
/// each board shows, which a new score has to beat. Scores go up under the saved player name; the challenge screen
/// decides which.
class LeaderboardManager : public Component {
public:
    enum class Board { TopSpeed, DriftPoint, JumpTime, DestroyPoint };
    static constexpr int kBoardCount = 4;
    static constexpr int kShownEntries = 3;
    static constexpr float kLoadingSeconds = 5;  ///< Between two batches of fetches.
    /// A board that shows fewer than three entries: any score above this enters it.
    static constexpr int kOpenBoardWorst = 1;

    /// Saved settings: the last score each board accepted from this device (jump time in seconds, as a float).
    static constexpr const char* kLastUpdatedBestSpeed = "LastUpdatedBestSpeed";
    static constexpr const char* kLastUpdatedBestDriftPoint = "LastUpdatedBestDriftPoint";
    static constexpr const char* kLastUpdatedBestJumpTime = "LastUpdatedBestJumpTime";
    static constexpr const char* kLastUpdatedBestDestroyPoint = "LastUpdatedBestDestroyPoint";

    // Settings
    /// The boards' public keys on the service, 64 hexadecimal digits each, by Board.
    std::array<std::string, kBoardCount> boardKeys;
    /// The rows of each board, at least three.
    std::vector<Ref<Text>> _TOPSPEEDentryTextObjects, _DRIFTPOINTentryTextObjects, _JUMPTIMEentryTextObjects,
        _DESTROYPOINTentryTextObjects;
    /// Each board's leading score.
    Ref<Slider> topspeedSlider, driftpointSlider, jumptimeSlider, destroypointSlider;
    Ref<Text> topspeedSliderTxt, driftpointSliderTxt, jumptimeSliderTxt, destroypointSliderTxt;

    // State
    bool loading = false;  ///< A batch of fetches started less than five seconds ago.
    /// The lowest score each board shows, 1 while it shows fewer than three, 0 before the first answer.
    int WorstSpeed = 0, WorstDriftPoint = 0, WorstJumpTime = 0, WorstDestroyPoint = 0;

    /// Fetches today's entries of all four boards, unless a batch started less than five seconds ago.
    void LoadEntries();
    void UploadTopSpeed(int score);
    void UploadDriftPoint(int score);
    void UploadDestroyPoint(int score);
    /// Whole seconds go up, taken up to the next whole number.
    void UploadJumpTime(float seconds);
    /// Lets the next batch of fetches start ("close loading").
    void LoadingKapat() { loading = false; }

    /// What a board shows: its rows, its bar and its lowest score.
    void ShowEntries(Board board, const LeaderboardReply& reply);

protected:
    void OnStart() override;

private:
    /// `seconds` is what the jump board keeps as accepted; the other boards keep the score itself.
    void Upload(Board board, std::int64_t score, float seconds);
};

}  // namespace slipline
