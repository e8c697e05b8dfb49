// A drift as the other player sees it over a poor mobile network: the owner's client reaches the server directly,
// the watcher's through a relay that holds each datagram 50 ms each way, give or take 20 ms, and drops one in twenty.
// Both run at the pace of the clock, as games do.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

#include "online/online_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/input/devices.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/offscreen.h"
#include "platform/render/renderer.h"
#include "support/lossy_relay.h"
#include "content/settings/vehicle_settings.h"
#include "vehicle/audio/audio.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"

namespace slipline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;           ///< s: the pace the clients are run at.
constexpr float kDriftSpeed = 60;         ///< km/h.
constexpr float kSideSeconds = 6;         ///< Of drifting to one side before swinging over to the other.
constexpr float kFollowsWithin = 4;       ///< m between the copy and its owner at the same moment.
constexpr float kUnexplainedStep = 0.25f; ///< m that the copy may move in a frame beyond what the owner's speed explains.
constexpr float kUnexplainedTurn = 3;     ///< Degrees, likewise for its turning.
constexpr float kLongestGap = 0.25f;      ///< s between fresh updates of the copy.
constexpr float kRecent = 0.5f;           ///< s of the owner's past that the copy's replayed state may come from.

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

    TestApp& owner = lossy == Lossy::BothLinks ? DriverOf(ownersRelay.Address(), "Ada") : Driver("Ada");
    if (lossy == Lossy::BothLinks) On(owner).settings.timeoutSeconds = NetworkSettings{}.timeoutSeconds;
    ASSERT_TRUE(Connected(owner));
    On(owner).CreateRoom("Docks");
    ASSERT_TRUE(InRoom(owner));
    Object* const spawned = On(owner).Instantiate(kCar, {0, 0, 0}, kIdentity);
    ASSERT_TRUE(spawned);
    QVX_CarController& car = *spawned->Get<QVX_CarController>();
    QVX_SceneManager::Instance().RegisterPlayer(car);
    QVX_SceneManager::Instance().SetBehavior(content::kDrift);
    car.Lights()->lowBeamHeadlights = true;
    const Rigidbody& body = *car.Rigid();

    TestApp& watcher = DriverOf(relay.Address(), "Bo");
    On(watcher).settings.timeoutSeconds = NetworkSettings{}.timeoutSeconds;  // The game's own, not the tests' short one.
    On(watcher).Connect();
    ASSERT_TRUE(RunUntil([&] { return On(watcher).IsConnectedAndReady(); }, 5));
    On(watcher).JoinRoom("Docks");
    ASSERT_TRUE(RunUntil([&] { return Car(watcher) != nullptr; }, 5));
    QVX_CarController& copy = *Car(watcher);
    const QVX_AurexSync& sync = Sync(watcher);

    // The owner's driver: up to speed, then the handbrake into a slide to the right that is held between 20° and 35°
    // by steering against it, with the throttle keeping about 60 km/h, and after a while swung over to the left.
    enum class Phase { Speeding, Kicking, Drifting };
    Phase phase = Phase::Speeding;
    float phaseTime = 0, drifted = 0;
    int side = 1;
    bool countering = false;
    const auto key = [&](const char* name, bool down) {
        owner.MakeCurrent();
        Devices().SetKey(name, down);
    };
    const auto drive = [&](float dt) {
        phaseTime += dt;
        const float speed = Length(body.Velocity()) * kMpsToKmh;
        const Vec3 flat = ProjectOnPlane(body.Velocity(), kUp);
        const float slip = Length(flat) < 0.5f ? 0 : SignedAngle(ProjectOnPlane(car.object.Forward(), kUp), flat, kUp);
        switch (phase) {
            case Phase::Speeding:
                key("W", true);
                if (speed >= kDriftSpeed) phase = Phase::Kicking, phaseTime = 0;
                break;
            case Phase::Kicking:
                key("D", true);
                key("Space", true);
                if (phaseTime >= 0.5f) key("Space", false), phase = Phase::Drifting, phaseTime = 0;
                break;
            case Phase::Drifting: {
                drifted += dt;
                if (phaseTime > kSideSeconds) side = -side, phaseTime = 0;
                const float slide = -static_cast<float>(side) * slip;
                if (slide > 35) countering = true;
                if (slide < 20) countering = false;
                key(side > 0 ? "D" : "A", !countering);
                key(side > 0 ? "A" : "D", countering);
                key("W", speed < kDriftSpeed + 5);
                break;
            }
        }
    };

    // Measured from the first update the copy reads while the owner drives.
    float worstDistance = 0, sumDistance = 0, largestStep = 0, worstUnexplained = 0, fastest = 0, sumSpeed = 0;
    float worstSlip = 0, liveTime = 0, lastFresh = 0, longestGap = 0, worstHeading = 0, worstUnexplainedTurn = 0;
    int measured = 0, unexplainedSteps = 0, updates = 0, rpmOff = 0, gearOff = 0, lampsOff = 0, quiet = 0,
        pitchOff = 0;
    float lastUpdate = sync.updateTime;
    std::deque<Moment> recent;
    Vec3 ownerBefore = car.object.Position(), copyBefore = copy.object.Position();
    Quat ownerTurnedBefore = car.object.Rotation(), copyTurnedBefore = copy.object.Rotation();
    float highBeamSince = -1;
    bool highBeamFollowed = false;

    const bool finished = Live(owner, watcher, 30, [&](float dt) {
        drive(dt);
        liveTime += dt;
        watcher.MakeCurrent();
        const Vec3 there = copy.object.Position();
        const Quat copyTurned = copy.object.Rotation();
        const EngineNote heard = NoteOf(copy);
        const bool updated = sync.updateTime != lastUpdate;
        lastUpdate = sync.updateTime;
        owner.MakeCurrent();
        const Vec3 here = car.object.Position();
        const Quat ownerTurned = car.object.Rotation();
        const EngineNote played = NoteOf(car);
        const float speed = Length(body.Velocity());
        recent.push_back({liveTime, car.engineRPM, car.currentGear, played.pitch});
        while (recent.size() > 1 && recent.front().time < liveTime - kRecent) recent.pop_front();

        // Half-way, the owner flashes the high beams on: the copy's follow.
        if (drifted > kSideSeconds / 2 && highBeamSince < 0) {
            car.Lights()->highBeamHeadlights = true;
            highBeamSince = liveTime;
        }
        if (highBeamSince >= 0 && !highBeamFollowed && copy.Lights()->highBeamHeadlights) {
            highBeamFollowed = true;
            EXPECT_LT(liveTime - highBeamSince, kRecent);
        }

        if (phase == Phase::Drifting && updated) {
            if (updates > 0) longestGap = std::max(longestGap, liveTime - lastFresh);
            lastFresh = liveTime;
            ++updates;
        }
        if (phase == Phase::Drifting && updates > 0) {
            ++measured;
            const float distance = Distance(here, there);
            worstDistance = std::max(worstDistance, distance);
            sumDistance += distance;
            const float step = Distance(there, copyBefore);
            largestStep = std::max(largestStep, step);
            const float unexplained = step - std::max(speed, Distance(here, ownerBefore) / dt) * dt;
            worstUnexplained = std::max(worstUnexplained, unexplained);
            if (unexplained > kUnexplainedStep) ++unexplainedSteps;
            worstHeading = std::max(worstHeading, Angle(ownerTurned, copyTurned));
            const float turn = Angle(copyTurnedBefore, copyTurned);
            const float ownerTurn = std::max(Angle(ownerTurnedBefore, ownerTurned),
                                             Length(body.AngularVelocity()) * kRadToDeg * dt);
            worstUnexplainedTurn = std::max(worstUnexplainedTurn, turn - ownerTurn);
            if (turn - ownerTurn > kUnexplainedTurn) ++unexplainedSteps;
            fastest = std::max(fastest, speed * kMpsToKmh);
            sumSpeed += speed * kMpsToKmh;
            const Vec3 flat = ProjectOnPlane(body.Velocity(), kUp);
            worstSlip = std::max(worstSlip, std::abs(SignedAngle(ProjectOnPlane(car.object.Forward(), kUp), flat, kUp)));

            // What it replays came from the owner's recent past; rpm is replayed as it was sent.
            if (!WithinRecent(recent, &Moment::rpm, copy.engineRPM, 1)) ++rpmOff;
            if (!WithinRecent(recent, &Moment::gear, static_cast<float>(copy.currentGear), 0)) ++gearOff;
            if (!copy.Lights()->lowBeamHeadlights || HeadlightIntensity(copy) < 0.5f * HeadlightIntensity(car)) {
                ++lampsOff;
            }
            if (heard.volume < 0.05f) ++quiet;
            if (!WithinRecent(recent, &Moment::pitch, heard.pitch, 0.05f)) ++pitchOff;
        }
        ownerBefore = here;
        copyBefore = there;
        ownerTurnedBefore = ownerTurned;
        copyTurnedBefore = copyTurned;
        return drifted > 2 * kSideSeconds;
    });
    ASSERT_TRUE(finished) << "the owner never drifted for " << 2 * kSideSeconds << " s";

    ASSERT_GT(measured, 0);

    const float meanSpeed = sumSpeed / static_cast<float>(measured);
    std::printf(
        "%s (%lld datagrams passed, %lld dropped), %d frames at %.0f a second: %d frames of the copy had a fresh update, "
        "%.2f s apart at most, in %.1f s of drifting at %.0f km/h on average (%.0f at most, slip up to %.0f°). It stayed within %.2f m of "
        "its owner (%.2f m on average); its largest step in a frame was %.2f m, at most %.2f m more than the owner's "
        "speed explains; its heading was %.1f° off at most, and it turned at most %.1f° more in a frame than its owner.\n",
        lossy == Lossy::BothLinks ? "Both players through relays" : "The watcher through a relay",
        static_cast<long long>(relay.Forwarded() + ownersRelay.Forwarded()),
        static_cast<long long>(relay.Dropped() + ownersRelay.Dropped()), frames_,
        static_cast<double>(static_cast<float>(frames_) / liveTime), updates, static_cast<double>(longestGap),
        static_cast<double>(drifted),
        static_cast<double>(meanSpeed), static_cast<double>(fastest), static_cast<double>(worstSlip),
        static_cast<double>(worstDistance), static_cast<double>(sumDistance / static_cast<float>(measured)),
        static_cast<double>(largestStep), static_cast<double>(worstUnexplained), static_cast<double>(worstHeading),
        static_cast<double>(worstUnexplainedTurn));
    RecordProperty("worst_distance_cm", RoundToInt(worstDistance * 100));
    RecordProperty("largest_step_cm", RoundToInt(largestStep * 100));
    RecordProperty("worst_unexplained_step_cm", RoundToInt(worstUnexplained * 100));

    EXPECT_GT(relay.Dropped(), 0);
    EXPECT_NEAR(meanSpeed, kDriftSpeed, 12);
    EXPECT_GT(worstSlip, 15) << "no drift";
    EXPECT_LT(worstDistance, kFollowsWithin);
    EXPECT_EQ(unexplainedSteps, 0) << "the copy jumped";
    // Lost, late and overtaken updates are bridged, but the stream never dries up.
    EXPECT_LT(longestGap, kLongestGap);
    EXPECT_EQ(rpmOff, 0);
    EXPECT_EQ(gearOff, 0);
    EXPECT_EQ(lampsOff, 0);
    EXPECT_TRUE(highBeamFollowed);
    EXPECT_EQ(quiet, 0) << "the copy's engine fell silent";
    EXPECT_EQ(pitchOff, 0) << "the copy's engine sounded other than its owner's";
    EXPECT_TRUE(copy.Engine()->engineRunning);
    EXPECT_GT(HeadlightIntensity(car), 0) << "the owner's lamps are not lit";

    // Still drifting, as each player sees it.
    Pictures pictures(lossy == Lossy::BothLinks ? "both-relayed" : "watcher-relayed");
    for (int picture = 0; picture < 3 && pictures.Wanted(); ++picture) {
        Live(owner, watcher, 0.7f, [&](float dt) {
            drive(dt);
            return false;
        });
        pictures.Take(owner, car, watcher);
    }
}

TEST_F(LossyNetworkTrial, ARemoteCarFollowsItsOwnerThroughADriftLampsAndEngineIncluded) { Drift(Lossy::WatchersLink); }

TEST_F(LossyNetworkTrial, ItFollowsSoWhenBothPlayersAreOnPoorNetworks) { Drift(Lossy::BothLinks); }

}  // namespace
}  // namespace slipline
