// A drift as the other player sees it over a poor mobile network: the owner's client reaches the server directly,
// the watcher's through a relay that holds each datagram 50 ms each way, give or take 20 ms, and drops one in twenty.
// Both run at the pace of the clock, as games do.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <thread>

#include "content/settings/vehicle_settings.h"
#include "online/online_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/input/devices.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/offscreen.h"
#include "platform/render/renderer.h"
#include "support/lossy_relay.h"
#include "vehicle/audio/audio.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"

namespace slipline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;      ///< s: the pace the clients are run at.
constexpr float kDriftSpeed = 60;    ///< km/h.
constexpr float kSideSeconds = 6;    ///< Of drifting to one side before swinging over to the other.
constexpr float kFollowsWithin = 4;  ///< m between the copy and its owner at the same moment.
constexpr float kUnexplainedStep =
    0.25f;                             ///< m that the copy may move in a frame beyond what the owner's speed explains.
constexpr float kUnexplainedTurn = 3;  ///< Degrees, likewise for its turning.
constexpr float kLongestGap = 0.25f;   ///< s between fresh updates of the copy.
constexpr float kRecent = 0.5f;        ///< s of the owner's past that the copy's replayed state may come from.

/// The engine as it is heard: the loudness of its layers and the pitch of the loudest.
struct EngineNote {
    float volume = 0;
    float pitch = 0;
};

EngineNote NoteOf(QVX_CarController& car) {
    EngineNote note;
    float loudest = 0;
    for (const QVX_Audio::EngineSound& layer : car.Audio()->engineSounds) {
        for (const AudioSource* source : {layer.audioSourceOn.Get(), layer.audioSourceOff.Get()}) {
            if (!source || !source->IsPlaying()) continue;
            note.volume += source->volume;
            if (source->volume > loudest) {
                loudest = source->volume;
                note.pitch = source->pitch;
            }
        }
    }
    return note;
}

/// The brightest headlight of the car, as lit.
float HeadlightIntensity(QVX_CarController& car) {
    float brightest = 0;
    for (QVX_Light* lamp : car.Lights()->Headlights()) {
        if (const Light* const source = lamp->LightSource(); source && source->IsActiveAndEnabled()) {
            brightest = std::max(brightest, source->intensity);
        }
    }
    return brightest;
}

/// Pictures of the owner's car and of its copy, each on its own client, from the same place at the same moment, into
/// the folder that SLIPLINE_TRIAL_SHOTS names, if it names one.
class Pictures {
public:
    explicit Pictures(std::string name) : name_(std::move(name)) {
        if (const char* const folder = std::getenv("SLIPLINE_TRIAL_SHOTS"); folder && *folder) folder_ = folder;
    }

    bool Wanted() const { return !folder_.empty(); }

    void Take(TestApp& owner, QVX_CarController& car, TestApp& watcher) {
        if (!Wanted()) return;
        if (!screen_) screen_ = std::make_unique<OffscreenContext>(IVec2{960, 540});
        owner.MakeCurrent();
        // Beside and above the owner's car, a little ahead, looking at it.
        const Vec3 target = car.object.Position();
        const Vec3 eye = target + car.object.Rotation() * Vec3(9, 4, 6);
        const Pose view{eye, LookRotation(target - eye)};
        ++count_;
        for (auto [app, who] : {std::pair{&owner, "owner"}, std::pair{&watcher, "watcher"}}) {
            app->MakeCurrent();
            Camera* const camera = Camera::Main();
            if (!camera || !*screen_) return;
            camera->object.SetPose(view);
            const std::string file = fmt::format("{}/{}-{}-{}.png", folder_, name_, count_, who);
            app->Redraw([&] {
                screen_->MakeCurrent();
                Shared<Renderer>().Draw(screen_->Size());
            });
            WritePng(file, screen_->ReadPixels());
        }
    }

private:
    std::string name_, folder_;
    std::unique_ptr<OffscreenContext> screen_;
    int count_ = 0;
};

/// A driver at the owner's keys: up to speed, then the handbrake into a slide to the right that is held between 20°
/// and 35° by steering against it, with the throttle keeping about 60 km/h, and after a while swung over to the left.
class DriftDriver {
public:
    DriftDriver(TestApp& app, QVX_CarController& car) : app_(app), car_(car), body_(*car.Rigid()) {}

    float drifted = 0;  ///< s since the slide began.

    bool Drifting() const { return phase_ == Phase::Drifting; }
    float SpeedKmh() const { return Length(body_.Velocity()) * kMpsToKmh; }
    /// Degrees between the nose and the way the car moves, positive moving right of the nose.
    float Slip() const {
        const Vec3 flat = ProjectOnPlane(body_.Velocity(), kUp);
        return Length(flat) < 0.5f ? 0 : SignedAngle(ProjectOnPlane(car_.object.Forward(), kUp), flat, kUp);
    }

    void Drive(float dt) {
        phaseTime_ += dt;
        switch (phase_) {
            case Phase::Speeding:
                Key("W", true);
                if (SpeedKmh() >= kDriftSpeed) Enter(Phase::Kicking);
                break;
            case Phase::Kicking:
                Key("D", true);
                Key("Space", true);
                if (phaseTime_ >= kHandbrakeSeconds) {
                    Key("Space", false);
                    Enter(Phase::Drifting);
                }
                break;
            case Phase::Drifting: {
                drifted += dt;
                if (phaseTime_ > kSideSeconds) side_ = -side_, phaseTime_ = 0;
                // In a slide to the right the car moves left of its nose: slip is negative.
                const float slide = -static_cast<float>(side_) * Slip();
                if (slide > kWidestSlide) countering_ = true;
                if (slide < kNarrowestSlide) countering_ = false;
                Key(side_ > 0 ? "D" : "A", !countering_);
                Key(side_ > 0 ? "A" : "D", countering_);
                Key("W", SpeedKmh() < kDriftSpeed + 5);
                break;
            }
        }
    }

private:
    enum class Phase { Speeding, Kicking, Drifting };
    static constexpr float kHandbrakeSeconds = 0.5f;
    static constexpr float kNarrowestSlide = 20, kWidestSlide = 35;  ///< Degrees.

    void Enter(Phase phase) {
        phase_ = phase;
        phaseTime_ = 0;
    }
    void Key(const char* name, bool down) {
        app_.MakeCurrent();
        Devices().SetKey(name, down);
    }

    TestApp& app_;
    QVX_CarController& car_;
    const Rigidbody& body_;
    Phase phase_ = Phase::Speeding;
    float phaseTime_ = 0;
    int side_ = 1;
    bool countering_ = false;
};

/// What the owner's car was doing at one frame.
struct Moment {
    float time = 0;
    float rpm = 0;
    int gear = 0;
    float pitch = 0;
};

/// Whether `value` lies within the values of the recent moments, give or take `slack`.
template <class Field>
bool WithinRecent(const std::deque<Moment>& recent, Field field, float value, float slack) {
    float low = 1e9f, high = -1e9f;
    for (const Moment& moment : recent) {
        low = std::min(low, static_cast<float>(moment.*field));
        high = std::max(high, static_cast<float>(moment.*field));
    }
    return value >= low - slack && value <= high + slack;
}

/// The owner's car and its copy as they stand at one frame, each on its own client.
struct Sighting {
    Vec3 ownerAt, copyAt;
    Quat ownerTurned, copyTurned;
    float speed = 0;     ///< m/s, of the owner's car.
    float spin = 0;      ///< Degrees a second, of the owner's car.
    bool fresh = false;  ///< The copy read an update this frame.
};

/// What the trial finds of the copy against its owner, frame by frame, from the first update read in the drift.
class Figures {
public:
    float worstDistance = 0, sumDistance = 0;
    float largestStep = 0, worstUnexplainedStep = 0, worstUnexplainedTurn = 0;
    float worstHeading = 0, longestGap = 0;
    float fastest = 0, sumSpeed = 0, worstSlip = 0;
    int measured = 0, freshFrames = 0, jumps = 0;
    /// Frames at which the copy showed what its owner had not shown within the recent past.
    int rpmOff = 0, gearOff = 0, lampsOff = 0, quiet = 0, pitchOff = 0;

    void Frame(const Sighting& now, float time, float dt, float slip) {
        if (now.fresh) {
            if (freshFrames > 0) longestGap = std::max(longestGap, time - lastFresh_);
            lastFresh_ = time;
            ++freshFrames;
        }
        if (freshFrames > 0 && before_) Compare(*before_, now, dt, slip);
        before_ = now;
    }

    /// The replayed state: rpm, gear, lamps and the engine's note.
    void Replayed(const std::deque<Moment>& recent, QVX_CarController& copy, QVX_CarController& car,
                  const EngineNote& heard) {
        if (freshFrames == 0) return;
        if (!WithinRecent(recent, &Moment::rpm, copy.engineRPM, 1)) ++rpmOff;
        if (!WithinRecent(recent, &Moment::gear, static_cast<float>(copy.currentGear), 0)) ++gearOff;
        if (!copy.Lights()->lowBeamHeadlights || HeadlightIntensity(copy) < 0.5f * HeadlightIntensity(car)) ++lampsOff;
        if (heard.volume < kQuiet) ++quiet;
        if (!WithinRecent(recent, &Moment::pitch, heard.pitch, kPitchSlack)) ++pitchOff;
    }

    float MeanSpeed() const { return measured ? sumSpeed / static_cast<float>(measured) : 0; }
    float MeanDistance() const { return measured ? sumDistance / static_cast<float>(measured) : 0; }

private:
    static constexpr float kQuiet = 0.05f;       ///< Engine layers' volume, summed, below which it is silent.
    static constexpr float kPitchSlack = 0.05f;  ///< Of playback speed.

    void Compare(const Sighting& before, const Sighting& now, float dt, float slip) {
        ++measured;
        const float distance = Distance(now.ownerAt, now.copyAt);
        worstDistance = std::max(worstDistance, distance);
        sumDistance += distance;
        // A step that the owner's speed doesn't explain is a jump; so is a turn that its spin doesn't.
        const float step = Distance(now.copyAt, before.copyAt);
        largestStep = std::max(largestStep, step);
        const float explained = std::max(now.speed * dt, Distance(now.ownerAt, before.ownerAt));
        worstUnexplainedStep = std::max(worstUnexplainedStep, step - explained);
        const float turn = Angle(before.copyTurned, now.copyTurned);
        const float explainedTurn = std::max(now.spin * dt, Angle(before.ownerTurned, now.ownerTurned));
        worstUnexplainedTurn = std::max(worstUnexplainedTurn, turn - explainedTurn);
        if (step - explained > kUnexplainedStep || turn - explainedTurn > kUnexplainedTurn) ++jumps;
        worstHeading = std::max(worstHeading, Angle(now.ownerTurned, now.copyTurned));
        fastest = std::max(fastest, now.speed * kMpsToKmh);
        sumSpeed += now.speed * kMpsToKmh;
        worstSlip = std::max(worstSlip, std::abs(slip));
    }

    std::optional<Sighting> before_;
    float lastFresh_ = 0;
};

/// Where the relays stand.
enum class Lossy { WatchersLink, BothLinks };

class LossyNetworkTrial : public OnlineCarsTest {
protected:
    /// Runs a frame of both clients each `kFrame` of the clock, each as long as the time that really passed, until
    /// the time is up or `each` answers true; answers whether it did.
    bool Live(TestApp& owner, TestApp& watcher, float seconds, const std::function<bool(float dt)>& each) {
        const auto end = Clock::now() + std::chrono::duration<float>(seconds);
        auto last = Clock::now();
        auto next = last;
        while (Clock::now() < end) {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFrame));
            std::this_thread::sleep_until(next);
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            owner.RunFrame(dt);
            watcher.RunFrame(dt);
            ++frames_;
            owner.MakeCurrent();
            if (each(dt)) return true;
        }
        return false;
    }

    /// The owner drives and drifts; the watcher's copy is measured against it.
    void Drift(Lossy lossy);

    int frames_ = 0;
};

void LossyNetworkTrial::Drift(Lossy lossy) {
    LossyRelay relay(Service().Port(), {});
    LossyRelay ownersRelay(Service().Port(), {.seed = 2});
    ASSERT_NE(relay.Port(), 0);
    ASSERT_NE(ownersRelay.Port(), 0);
    const float gameTimeout = NetworkSettings{}.timeoutSeconds;  // Not the tests' short one.

    // The owner's car, lamps on, on the drift preset.
    TestApp& owner = lossy == Lossy::BothLinks ? DriverOf(ownersRelay.Address(), "Ada") : Driver("Ada");
    On(owner).settings.timeoutSeconds = gameTimeout;
    ASSERT_TRUE(Connected(owner));
    On(owner).CreateRoom("Docks");
    ASSERT_TRUE(InRoom(owner));
    Object* const spawned = On(owner).Instantiate(kCar, {0, 0, 0}, kIdentity);
    ASSERT_TRUE(spawned);
    QVX_CarController& car = *spawned->Get<QVX_CarController>();
    QVX_SceneManager::Instance().RegisterPlayer(car);
    QVX_SceneManager::Instance().SetBehavior(content::kDrift);
    car.Lights()->lowBeamHeadlights = true;

    // Its copy, behind the relay.
    TestApp& watcher = DriverOf(relay.Address(), "Bo");
    On(watcher).settings.timeoutSeconds = gameTimeout;
    ASSERT_TRUE(Connected(watcher));
    On(watcher).JoinRoom("Docks");
    ASSERT_TRUE(RunUntil([&] { return Car(watcher) != nullptr; }, 5));
    QVX_CarController& copy = *Car(watcher);
    const QVX_AurexSync& sync = Sync(watcher);

    DriftDriver driver(owner, car);
    Figures figures;
    std::deque<Moment> recent;
    float time = 0, lastUpdate = sync.updateTime, highBeamSince = -1, highBeamFollowedAfter = -1;
    const bool drifted = Live(owner, watcher, 30, [&](float dt) {
        driver.Drive(dt);
        time += dt;
        watcher.MakeCurrent();
        Sighting now{.copyAt = copy.object.Position(), .copyTurned = copy.object.Rotation()};
        const EngineNote heard = NoteOf(copy);
        now.fresh = sync.updateTime != lastUpdate;
        lastUpdate = sync.updateTime;
        owner.MakeCurrent();
        now.ownerAt = car.object.Position();
        now.ownerTurned = car.object.Rotation();
        now.speed = Length(car.Rigid()->Velocity());
        now.spin = Length(car.Rigid()->AngularVelocity()) * kRadToDeg;
        recent.push_back({time, car.engineRPM, car.currentGear, NoteOf(car).pitch});
        while (recent.size() > 1 && recent.front().time < time - kRecent) recent.pop_front();

        // Half-way through the first slide the owner switches the high beams on.
        if (driver.drifted > kSideSeconds / 2 && highBeamSince < 0) {
            car.Lights()->highBeamHeadlights = true;
            highBeamSince = time;
        }
        if (highBeamSince >= 0 && highBeamFollowedAfter < 0 && copy.Lights()->highBeamHeadlights) {
            highBeamFollowedAfter = time - highBeamSince;
        }

        if (driver.Drifting()) {
            figures.Frame(now, time, dt, driver.Slip());
            figures.Replayed(recent, copy, car, heard);
        }
        return driver.drifted > 2 * kSideSeconds;
    });
    ASSERT_TRUE(drifted) << "the owner never drifted for " << 2 * kSideSeconds << " s";
    ASSERT_GT(figures.measured, 0);

    const int ping = On(watcher).PingMs();
    std::printf("%s: %lld datagrams passed and %lld dropped, the watcher's ping %d ms; %d frames at %.0f a second.\n",
                lossy == Lossy::BothLinks ? "Both players through relays" : "The watcher through a relay",
                static_cast<long long>(relay.Forwarded() + ownersRelay.Forwarded()),
                static_cast<long long>(relay.Dropped() + ownersRelay.Dropped()), ping, frames_,
                static_cast<double>(static_cast<float>(frames_) / time));
    std::printf(
        "  %.1f s of drifting at %.0f km/h on average, %.0f at most, slip up to %.0f°; %d frames of the copy had "
        "a fresh update, %.2f s apart at most.\n",
        static_cast<double>(driver.drifted), static_cast<double>(figures.MeanSpeed()),
        static_cast<double>(figures.fastest), static_cast<double>(figures.worstSlip), figures.freshFrames,
        static_cast<double>(figures.longestGap));
    std::printf(
        "  The copy stayed within %.2f m of its owner (%.2f m on average) and %.1f° of its heading; its largest "
        "step in a frame was %.2f m, %.2f m more than the owner's speed explains at most, and it turned "
        "%.1f° more in a frame than its owner at most.\n",
        static_cast<double>(figures.worstDistance), static_cast<double>(figures.MeanDistance()),
        static_cast<double>(figures.worstHeading), static_cast<double>(figures.largestStep),
        static_cast<double>(figures.worstUnexplainedStep), static_cast<double>(figures.worstUnexplainedTurn));
    RecordProperty("worst_distance_cm", RoundToInt(figures.worstDistance * 100));
    RecordProperty("largest_step_cm", RoundToInt(figures.largestStep * 100));
    RecordProperty("worst_unexplained_step_cm", RoundToInt(figures.worstUnexplainedStep * 100));

    // It was the drive and the network that were asked for.
    EXPECT_GT(relay.Dropped(), 0);
    EXPECT_GE(ping, 2 * LossyRelay::Settings{}.delayMs - LossyRelay::Settings{}.jitterMs);
    EXPECT_NEAR(figures.MeanSpeed(), kDriftSpeed, 12);
    EXPECT_GT(figures.worstSlip, 15) << "no drift";
    // The copy follows, without a jump, on a stream that never dries up.
    EXPECT_LT(figures.worstDistance, kFollowsWithin);
    EXPECT_EQ(figures.jumps, 0) << "the copy jumped";
    EXPECT_LT(figures.longestGap, kLongestGap);
    // What it replays is what its owner showed a moment before.
    EXPECT_EQ(figures.rpmOff, 0);
    EXPECT_EQ(figures.gearOff, 0);
    EXPECT_EQ(figures.lampsOff, 0);
    EXPECT_GT(HeadlightIntensity(car), 0) << "the owner's lamps are not lit";
    EXPECT_GE(highBeamFollowedAfter, 0) << "the copy's high beams stayed off";
    EXPECT_LT(highBeamFollowedAfter, kRecent);
    EXPECT_EQ(figures.quiet, 0) << "the copy's engine fell silent";
    EXPECT_EQ(figures.pitchOff, 0) << "the copy's engine sounded other than its owner's";
    EXPECT_TRUE(copy.Engine()->engineRunning);

    // Still drifting, as each player sees it.
    Pictures pictures(lossy == Lossy::BothLinks ? "both-relayed" : "watcher-relayed");
    for (int picture = 0; picture < 3 && pictures.Wanted(); ++picture) {
        Live(owner, watcher, 0.7f, [&](float dt) {
            driver.Drive(dt);
            return false;
        });
        pictures.Take(owner, car, watcher);
    }
}

TEST_F(LossyNetworkTrial, ARemoteCarFollowsItsOwnerThroughADriftLampsAndEngineIncluded) { Drift(Lossy::WatchersLink); }

TEST_F(LossyNetworkTrial, ItFollowsSoWhenBothPlayersAreOnPoorNetworks) { Drift(Lossy::BothLinks); }

}  // namespace
}  // namespace slipline
