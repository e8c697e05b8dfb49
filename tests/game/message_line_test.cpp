/*
 * Tests three small helpers on objects built by hand: the message line, the soundtrack player and
 * the factory for audio sources. The first two are timed, so each wait is chosen to fall just
 * before or just after the moment when something should change. The soundtrack test also changes
 * scenes, to show that one player outlives them.
 */
#include "game/profile/settings.h"
#include "game/widgets/informer.h"
#include "game/widgets/play_sound.h"
#include "game/widgets/soundtrack.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_app.h"

namespace slipline {
namespace {

// Each sample is 0, so the clips differ only in their names, which are what the test compares.
AudioClipRef Silence(std::string name) {
    return MakeClip(std::move(name), 30, 8000, 1, [](double, int) { return 0.f; });
}

TEST(MessageLine, AMessageGoesTwoSecondsAfterItCameEvenWhenALaterOneStillShows) {
    TestApp app;
    Object& canvas = Object::Create("Message Line");
    canvas.Add<Canvas>();
    Object& line = canvas.AddChild("Info");
    line.Add<RectTransform>();
    const Text& text = line.Add<Text>();
    line.Add<KZ_UIInformer>();
    app.RunFrames();
    KZ_UIInformer* const informer = KZ_UIInformer::Instance();
    ASSERT_NE(informer, nullptr);
    EXPECT_EQ(informer->infoText.Get(), &text) << "the text on its own object";

    // The first message comes at 0 s and the second at 1.5 s. At 1.9 s the second still shows, and
    // at 2.1 s the line is empty, so the second was visible for only about 0.6 s.
    informer->Info("First");
    app.Run(1.5f);
    informer->Info("Second");
    app.Run(0.4f);
    EXPECT_EQ(text.text, "Second");
    app.Run(0.2f);
    EXPECT_EQ(text.text, "") << "the first message's time is up, and it takes the second with it";
}

TEST(Soundtrack, FollowsTheSceneASecondAfterItChangesAndStepsThroughTheDrivingTunes) {
    TestApp app;
    // Registered before any scene loads, so that the soundtrack player finds these clips in its
    // settings.
    Resources::Register("KZ_Settings", [] {
        KZ_Settings settings;
        settings.mainMenuSoundtrack = Silence("Menu");
        settings.gameplaySoundtracks = {Silence("Drive A"), Silence("Drive B")};
        return settings;
    });
    // Both scenes bring a player of their own, so loading the race creates a second one beside the
    // survivor.
    const auto addMusic = [](Scene& scene) {
        Object& music = scene.Add("Soundtrack");
        music.Add<KZ_SoundtrackManager>().audioSource = &music.Add<AudioSource>();
    };
    Scenes().Register("menu", addMusic);
    Scenes().Register("race", addMusic);
    Scenes().Load("menu");
    app.RunFrames(2);
    KZ_SoundtrackManager* const music = KZ_SoundtrackManager::Instance();
    ASSERT_NE(music, nullptr);
    const AudioSource& source = *music->audioSource;
    EXPECT_EQ(source.clip->Name(), "Menu");

    Scenes().Load("race");
    app.RunFrames(2);
    EXPECT_EQ(KZ_SoundtrackManager::Instance(), music) << "the race's own player gives way to the first";
    EXPECT_EQ(source.clip->Name(), "Menu");
    app.Run(1.1f);
    EXPECT_NE(source.clip->Name(), "Menu");
    EXPECT_TRUE(source.IsPlaying());

    // The round has a silent step after the last tune, with no clip set and nothing playing,
    // before it begins again.
    const std::string steps[] = {"Drive A", "Drive B", "", "Drive A"};
    for (const std::string& step : steps) {
        music->PlayNextGameplayTrack();
        EXPECT_EQ(source.clip ? source.clip->Name() : "", step);
        EXPECT_EQ(source.IsPlaying(), !step.empty()) << step;
    }

    Scenes().Load("menu");
    app.Run(1.1f);
    EXPECT_EQ(source.clip->Name(), "Menu");
}

TEST(AudioSourceFactory, MakesA2DSoundForNoDistancesAndKeepsEveryOneUnderOneHolder) {
    TestApp app;
    // The car stands away from the origin, so a source left at the origin would fail the position
    // check below.
    Object& car = Object::Create("Car", {{3, 0, 4}, kIdentity});
    AudioSource& flat = KZ_CreateAudioSource::NewAudioSource(car, "Crash", 0, 0, 0.75f, nullptr, false, false, false);
    AudioSource& spatial = KZ_CreateAudioSource::NewAudioSource(car, "Horn", 1, 50, 1, nullptr, false, false, false);
    EXPECT_EQ(flat.spatialBlend, 0);
    EXPECT_EQ(spatial.spatialBlend, 1);
    EXPECT_EQ(flat.object.Parent(), spatial.object.Parent());
    EXPECT_EQ(flat.object.Parent()->name, "All Audio Sources");
    EXPECT_THAT(spatial.object.Position(), IsNear(Vec3{3, 0, 4}, 1e-4f));
}

}  // namespace
}  // namespace slipline
