#include "content/sounds/music.h"

#include "support/test_app.h"

namespace slipline {
namespace {

TEST(Music, EveryTuneLoopsWithoutAClickAndNeverClips) {
    TestApp app;
    std::vector<AudioClipRef> tunes = content::DrivingTunes();
    tunes.push_back(content::MenuTune());
    ASSERT_EQ(tunes.size(), 4u);
    for (const AudioClipRef& tune : tunes) {
        const std::vector<float>& samples = tune->Samples();
        ASSERT_GT(tune->Length(), 10) << tune->Name();
        float peak = 0, largestStep = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i ? i - 1 : samples.size() - 1]));
        }
        EXPECT_LE(peak, 0.71f) << tune->Name();
        EXPECT_GT(peak, 0.5f) << tune->Name();
        // The join from the last sample to the first is no larger a step than the music makes anyway.
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << tune->Name();
        EXPECT_LT(std::abs(samples.front() - samples.back()), 0.2f) << tune->Name();
    }
}

}  // namespace
}  // namespace slipline
