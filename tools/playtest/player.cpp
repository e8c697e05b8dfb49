/*
 * Turns one line of text into one JSON reply by driving an Application that it owns.
 * Player::Execute splits the line, matches the command's name against a chain of ifs, and then
 * feeds virtual devices, changes the scene or the saved settings, checks what is on screen, or
 * reports on the game. Time moves in frames of fixed length through RunFrame, so a command that
 * runs no frame leaves the game where it was. Player::Memory holds what must outlast a command:
 * the sound level of the last wait, whether the gamepad is connected, and the drift combo, which
 * RunFrame keeps up to date. State gathers all of this into one reply.
 */
#include "playtest/player.h"

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <SDL_keyboard.h>

#include "content/cars/car_template.h"
#include "content/cars/damage_setup.h"
#include "content/cars/player_cars.h"
#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/devices.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/draw.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointers.h"
#include "platform/ui/query.h"
#include "platform/ui/text.h"
#include "traffic/car/car_controller.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/damage/damage.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/settings/runtime_settings.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::playtest {
namespace {

using Json = nlohmann::ordered_json;

/// Seconds; a longer wait is a typing error.
constexpr float kLongestWait = 3600;

/// Pointers: the mouse, and the finger that `tap` uses, which is `touch 0`.
constexpr int kMouse = 0;
// Finger numbers start here: `touch N` uses pointer kTapFinger + N, so no finger can take the
// mouse's number 0.
constexpr int kTapFinger = 1;

// Each reply that is not null carries "ok"; the main loop ends a script at the first one where it
// is not true.
Json Ok() { return {{"ok", true}}; }

/// Six hexadecimal digits as 0xRRGGBB.
std::optional<std::uint32_t> ParseHex(const std::string& digits) {
    // The digits are checked first because stoul would also take a sign or a 0x prefix, and throws
    // when it finds no number. "0x12ab" has six characters but is refused for its x. Past this
    // check the conversion cannot fail.
    if (digits.size() != 6 ||
        !std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

/// A colour's red, green and blue as 0xRRGGBB, each channel rounded to eight bits.
std::uint32_t ToHex(Color color) {
    // Clamping comes before the shift: a channel above 1 would spill into its neighbour's bits.
    // 0.5 becomes 127.5 and rounds to 128, so (1, 0.5, 0) gives 0xff8000.
    const auto channel = [](float value) { return static_cast<std::uint32_t>(std::lround(Clamp01(value) * 255)); };
    return channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}
Json Error(std::string text) { return {{"ok", false}, {"error", std::move(text)}}; }

/// The words of a command line; the last one may keep its spaces when a command takes free text.
struct Words {
    // The command's name comes first, then its arguments, split at whitespace.
    std::vector<std::string> list;
    // Copied as typed, with inner and trailing blanks; empty when nothing follows the name.
    std::string rest;  ///< Everything after the command's name.

    static Words Split(std::string_view line) {
        Words words;
        std::istringstream stream{std::string(line)};
        for (std::string word; stream >> word;) words.list.push_back(word);
        const auto start = line.find_first_not_of(" \t");
        // On a blank line start is npos, this search then finds nothing either, and rest stays
        // empty.
        const auto afterName = line.find_first_of(" \t", start);
        if (afterName != std::string_view::npos) {
            const auto restStart = line.find_first_not_of(" \t", afterName);
            if (restStart != std::string_view::npos) words.rest = line.substr(restStart);
        }
        return words;
    }
};

// The whole text must be one finite number. stof stops at the first character it cannot use, so
// "1.5x" uses 3 of 4 characters and is refused; "inf" and "nan" parse but fail the finite test.
// Text that is no number, or is out of range, throws and ends as nullopt. Callers can therefore
// test ranges without thinking of NaN.
std::optional<float> ParseFloat(const std::string& text) {
    try {
        std::size_t used = 0;
        const float value = std::stof(text, &used);
        return used == text.size() && std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The whole text must be one int: "12.5" stops after 2 of 4 characters and is refused, and a value
// too large for int throws and ends as nullopt. `scene` relies on this to tell an index from a
// name.
std::optional<int> ParseInt(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? std::optional(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The points that the open drift combo of the player's car would have earned, by the game's scoring rules: the rear
/// left tyre sliding sideways fast enough scores after a second of it, and a break of up to 1.5 s keeps the combo.
class ComboMeter {
public:
    static constexpr float kDriftSlip = 0.35f;  ///< |sideways slip| of the rear left tyre.
    static constexpr float kDriftSpeed = 25;    ///< km/h.
    static constexpr float kDriftTime = 1;      ///< s of sliding before points come.
    static constexpr float kGrace = 1.5f;       ///< s of break that a combo survives.

    float points = 0;

    // Call once a frame with that frame's length. The order matters: the timer moves first, then
    // points are added, then a combo whose timer has run down is dropped.
    void Update(QVX_CarController* car, float dt) {
        const QVX_Axle* const rear = car ? car->RearAxle() : nullptr;
        const QVX_WheelCollider* const wheel = rear ? rear->leftWheelCollider.Get() : nullptr;
        const Rigidbody* const body = car ? car->Rigid() : nullptr;
        // Without a car under control, a body or the wheel, the combo ends at once, with no grace.
        if (!wheel || !body || !car->canControl) {
            points = timer_ = 0;
            return;
        }
        // Both must hold; a slide that slows below 25 km/h, about 6.9 m/s, counts as a break.
        const bool drifting = std::abs(wheel->wheelSlipAmountSideways) >= kDriftSlip &&
                              Length(body->Velocity()) * kMpsToKmh >= kDriftSpeed;
        // The timer fills while sliding and drains at the same rate otherwise, up to 1 + 1.5 = 2.5
        // s. The full grace must therefore be earned: after 2.5 s of sliding a combo lasts through
        // 1.5 s of break, but after 1.2 s the timer falls below 1 once 0.2 s have passed.
        timer_ = Clamp(timer_ + (drifting ? dt : -dt), 0, kDriftTime + kGrace);
        // The rate is taken from the points before this frame. At 2000 a second the 10,000 mark
        // comes after 5 s of scoring, and from the next frame on the rate is 400.
        if (drifting && timer_ >= kDriftTime) points += dt * PointsPerSecond();
        if (points > 0 && timer_ < kDriftTime) points = 0;
    }

private:
    /// 200 a second at a multiplier of 10 below 10,000 points, of 2 above.
    float PointsPerSecond() const { return points < 10000 ? 2000.f : 400.f; }

    // Seconds of sliding held in credit, 0 to 2.5; a combo lives only while this is at least
    // kDriftTime.
    float timer_ = 0;
};

/// The player's vehicle, or null.
QVX_CarController* PlayerVehicle() {
    if (Scenes().ActiveIndex() < 0) return nullptr;
    return QVX_SceneManager::Instance().activePlayerVehicle.Get();
}

/// Degrees, positive while the car moves to the right of where its nose points; 0 when it hardly moves.
float SlipAngle(const QVX_CarController& car) {
    const Rigidbody* const body = car.object.Get<Rigidbody>();
    if (!body) return 0;
    // Both directions are flattened to the ground plane, so climbing or falling does not count as
    // slip. A car moving as fast to its right as forwards gives 45, and one rolling straight back
    // gives 180 in size.
    const Vec3 flat = ProjectOnPlane(body->Velocity(), kUp);
    constexpr float kStill = 0.5f;  ///< m/s.
    return Length(flat) < kStill ? 0 : SignedAngle(ProjectOnPlane(car.object.Forward(), kUp), flat, kUp);
}

/// 1 and up in a forward gear, 0 in neutral or park, -1 in reverse.
int GearNumber(const QVX_CarController& car) {
    // Reverse is tested first, so it wins even during a shift. A forward gear reads 0 while it is
    // being changed, which a script may catch if it asks for the state in mid-shift. currentGear
    // counts from 0, so 0 is reported as 1.
    if (car.reversingNow) return -1;
    if (car.NGearNow || car.shiftingNow) return 0;
    return car.currentGear + 1;
}

// The caller passes the drift points, because the combo belongs to the player's memory and not to
// the car. A car without a damage part reports a dent of 0.
Json VehicleState(QVX_CarController& car, float driftPoints) {
    const Vec3 position = car.object.Position();
    return {{"name", car.object.name},
            {"position", {position.x, position.y, position.z}},
            {"yaw", EulerAngles(car.object.Rotation()).y},
            {"speed", car.speed},
            {"slipAngle", SlipAngle(car)},
            {"rpm", car.engineRPM},
            {"gear", GearNumber(car)},
            {"grounded", car.IsGrounded()},
            {"driftPoints", driftPoints},
            {"dent", car.Damage() ? content::LargestDent(*car.Damage()) : 0.f}};
}

/// A traffic car as the checks see it: where it is, how fast it goes, whether it stands upright, which way its
/// indicators say it turns, and whether it has crashed.
Json TrafficState(const GNV_CarController& car) {
    const Vec3 position = car.object.Position();
    // Left wins when both flags are set; an empty string means neither.
    const char* turning = car.willTurnLeft ? "left" : car.willTurnRight ? "right" : "";
    return {{"name", car.object.name},
            {"type", static_cast<int>(car.vehicleType)},
            {"position", {position.x, position.y, position.z}},
            {"yaw", EulerAngles(car.object.Rotation()).y},
            {"speed", car.currentSpeed},
            {"upright", car.object.Up().y},
            {"turning", turning},
            {"crashed", car.crashed},
            {"heldForReason", car.stoppedForReason}};
}

}  // namespace

/// What the virtual devices remember between commands.
struct Player::Memory {
    static constexpr int kGamepad = 0;
    // Set by the first valid `pad` command; nothing here disconnects the gamepad again.
    bool gamepadConnected = false;
    float soundLevel = 0;  ///< RMS of the mixed output during the last wait.
    ComboMeter combo;
    Ref<QVX_CarController> comboCar;  ///< The car that the combo is counted for.
};

// When the application fails to start, this returns before memory_ exists, so the caller must
// check Failure() before it calls Execute. The sound output is chosen before the Application is
// built, since that takes the setup.
Player::Player(Options options) : options_(std::move(options)) {
    options_.setup.sound = SoundOutput::Loopback;
    app_ = std::make_unique<Application>(options_.setup);
    failure_ = app_->Failure();
    if (!failure_.empty()) return;
    memory_ = std::make_unique<Memory>();
    content::RegisterAll();
}

// Defined here, where Memory is a complete type, as deleting it through its owning pointer
// requires.
Player::~Player() = default;

// Draws the current picture into an offscreen context that is made on first need, so a script that
// never draws needs none. If making the context failed, the object stays and later calls report
// its failure again instead of retrying. On return, failure is empty exactly when the result is
// true.
bool Player::Draw(std::string& failure) {
    if (!screen_) screen_ = std::make_unique<OffscreenContext>(Host().screenSize);
    if (!*screen_) {
        failure = screen_->Failure();
        return false;
    }
    screen_->MakeCurrent();
    Shared<Renderer>().Draw(Host().screenSize, &BuildUiDrawList());
    failure = Shared<Renderer>().Failure();
    return failure.empty();
}

// Advances the game by one frame of 1 / framesPerSecond simulated seconds, however long the work
// really takes. A drawing failure here is only logged, so it shows up through `noerrors` and not
// in the reply to the command that ran the frame.
void Player::RunFrame(bool draw) {
    const float frameLength = 1.f / options_.framesPerSecond;
    const auto started = std::chrono::steady_clock::now();
    std::string failure;
    app_->RunFrame(frameLength, [&] {
        if ((draw || options_.drawEveryFrame) && !Draw(failure)) Log::Error("Drawing failed: {}", failure);
    });
    QVX_CarController* const car = PlayerVehicle();
    // Points belong to one car: after a change of car the meter starts from zero before it is
    // updated with the new one.
    if (car != memory_->comboCar.Get()) memory_->combo = {};
    memory_->comboCar = car;
    memory_->combo.Update(car, frameLength);
    if (options_.realtime) std::this_thread::sleep_until(started + std::chrono::duration<float>(frameLength));
}

void Player::RunFor(double seconds) {
    // At least one frame runs, so `wait 0` still moves the game on. Otherwise the count is
    // rounded: 0.25 s at 50 frames a second is 12.5, which becomes 13.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * options_.framesPerSecond)));
    for (int frame = 0; frame < frames && !app_->WantsToQuit(); ++frame) RunFrame();
}

// Answers one command line. A blank or comment line gives a null reply, which the main loop skips
// without printing. A command that fails its checks returns an error reply; one that matches no
// name falls through to the last line.
Json Player::Execute(std::string_view line) {
    // Everything from the first # on is cut before splitting, so no argument, label or text can
    // contain one.
    const auto comment = line.find('#');
    const Words words = Words::Split(line.substr(0, comment));
    if (words.list.empty()) return nullptr;
    app_->MakeCurrent();
    const std::string& name = words.list[0];
    const std::size_t argumentCount = words.list.size() - 1;
    // Index 0 is the first word after the command's name. at() throws when the word is absent, so
    // each command checks argumentCount before it asks.
    const auto argument = [&](std::size_t index) -> const std::string& { return words.list.at(index + 1); };

    if (name == "set") {
        if (argumentCount < 3) return Error("usage: set KEY int|float|text VALUE");
        const std::string& key = argument(0);
        const std::string& kind = argument(1);
        // The value is the rest of the line after the kind, spaces and all.
        std::string_view value = words.rest;
        // Each pass drops one word and the blanks after it. For `set name text Ann Lee` the rest
        // is "name text Ann Lee"; the first pass leaves "text Ann Lee", the second "Ann Lee".
        // min() turns a search that found nothing into the full length, since remove_prefix must
        // not go past the end.
        for (int skipped = 0; skipped < 2; ++skipped) {
            value.remove_prefix(std::min(value.find_first_of(" \t"), value.size()));
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        }
        if (kind == "int") {
            const auto number = ParseInt(std::string(value));
            if (!number) return Error("not a whole number: " + std::string(value));
            Prefs::SetInt(key, *number);
        } else if (kind == "float") {
            const auto number = ParseFloat(std::string(value));
            if (!number) return Error("not a number: " + std::string(value));
            Prefs::SetFloat(key, *number);
        } else if (kind == "text") {
            Prefs::SetString(key, std::string(value));
        } else {
            return Error("unknown kind " + kind);
        }
        return Ok();
    }
    if (name == "scene") {
        if (argumentCount != 1) return Error("usage: scene NAME|INDEX");
        // A whole number is always taken as an index, so a scene named only by digits cannot be
        // reached by name.
        const auto index = ParseInt(argument(0));
        const bool known = index ? Scenes().Load(*index) : Scenes().Load(argument(0));
        if (!known) return Error("no such scene: " + argument(0));
        RunFrame();
        return Ok();
    }
    if (name == "wait") {
        const auto seconds = argumentCount == 1 ? ParseFloat(argument(0)) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > kLongestWait) return Error("usage: wait SECONDS, up to an hour");
        // The meter is read before and after, so the level covers this wait alone. It stays in
        // `state` until the next wait replaces it.
        const SoundMeter before = Audio::Meter();
        RunFor(*seconds);
        memory_->soundLevel = Audio::Meter().RmsSince(before);
        return Ok();
    }
    if (name == "key") {
        if (argumentCount != 2 || (argument(1) != "down" && argument(1) != "up"))
            return Error("usage: key NAME down|up");
        if (SDL_GetKeyFromName(argument(0).c_str()) == SDLK_UNKNOWN) return Error("no key is named " + argument(0));
        // No frame runs here, so several keys can change before the same frame; the script needs a
        // command such as `wait` for the game to go on.
        Devices().SetKey(argument(0), argument(1) == "down");
        return Ok();
    }
    if (name == "pad") {
        const auto value = argumentCount == 2 ? ParseFloat(argument(1)) : std::nullopt;
        if (!value) return Error("usage: pad CONTROL VALUE");
        // The control's name is checked before connecting, so a mistyped one does not make a
        // gamepad appear.
        if (Devices().FindControlId(DeviceKind::Gamepad, argument(0)) < 0)
            return Error("a gamepad has no control named " + argument(0));
        if (!std::exchange(memory_->gamepadConnected, true)) Devices().ConnectGamepad(Memory::kGamepad);
        Devices().SetGamepadControl(Memory::kGamepad, argument(0), *value);
        return Ok();
    }
    if (name == "tilt") {
        const auto value = argumentCount == 1 ? ParseFloat(argument(0)) : std::nullopt;
        if (!value || std::abs(*value) > 1) return Error("usage: tilt X, with X in -1..1");
        // Held in landscape with the screen towards the player, tipped to one side by X.
        const float x = Clamp(*value, -1, 1);
        // The vector has length 1: a tilt of 0.6 gives (0.6, 0, -0.8). The check above keeps the
        // square root's argument from going negative.
        Devices().SetAcceleration({x, 0, -std::sqrt(1 - x * x)});
        return Ok();
    }
    if (name == "touch") {
        // The arguments are read only when there are exactly four; otherwise these stay empty and
        // the check below refuses the command.
        const auto finger = argumentCount == 4 ? ParseInt(argument(0)) : std::nullopt;
        const auto x = argumentCount == 4 ? ParseFloat(argument(2)) : std::nullopt;
        const auto y = argumentCount == 4 ? ParseFloat(argument(3)) : std::nullopt;
        const std::string phase = argumentCount == 4 ? argument(1) : "";
        if (!finger || *finger < 0 || !x || !y || (phase != "down" && phase != "move" && phase != "up"))
            return Error("usage: touch ID down|move|up X Y");
        // Fingers come after the mouse.
        const int pointer = kTapFinger + *finger;
        // Down, move and up are separate commands that run no frame, so a script can hold a
        // finger, mix several, and choose how many frames pass between them.
        if (phase == "down") Pointers().Down(pointer, {*x, *y});
        if (phase == "move") Pointers().Move(pointer, {*x, *y});
        if (phase == "up") Pointers().Up(pointer, {*x, *y});
        return Ok();
    }
    if (name == "click") {
        if (words.rest.empty()) return Error("usage: click LABEL");
        return Click(words.rest, kMouse);
    }
    if (name == "tap") {
        if (words.rest.empty()) return Error("usage: tap LABEL");
        return Click(words.rest, kTapFinger);
    }
    if (name == "type") {
        if (!Typing().IsTyping()) return Error("no text field has focus");
        // Takes the rest of the line as it is; `type` alone passes an empty text.
        Typing().Replace(words.rest);
        RunFrame();
        return Ok();
    }
    if (name == "see") {
        if (words.rest.empty()) return Error("usage: see TEXT");
        // Looks at the present moment only and runs no frame; the match is a case-sensitive part
        // of one visible text.
        for (const VisibleText& text : VisibleTexts()) {
            if (text.text.find(words.rest) != std::string::npos) return Ok();
        }
        return Error("no visible text contains \"" + words.rest + "\"");
    }
    if (name == "await") {
        // await SECONDS TEXT: runs frames until a visible text contains TEXT, as another player's game gets there.
        const auto seconds = argumentCount >= 2 ? ParseFloat(argument(0)) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > kLongestWait) return Error("usage: await SECONDS TEXT");
        std::string_view wanted = words.rest;
        wanted.remove_prefix(std::min(wanted.find_first_of(" \t"), wanted.size()));
        wanted.remove_prefix(std::min(wanted.find_first_not_of(" \t"), wanted.size()));
        const int frames = std::max(1, static_cast<int>(std::lround(*seconds * options_.framesPerSecond)));
        // Looks before each frame and once more at the end. With 60 frames there are 61 looks, the
        // first before any frame, so a text already on screen answers without moving the game. A
        // game that wants to quit ends the search early with the same error.
        for (int frame = 0; frame <= frames && !app_->WantsToQuit(); ++frame) {
            for (const VisibleText& text : VisibleTexts()) {
                if (text.text.find(wanted) != std::string::npos) return Ok();
            }
            RunFrame();
        }
        return Error(fmt::format("no visible text contained \"{}\" within {} s", wanted, *seconds));
    }
    if (name == "noerrors") {
        const LogHistory& log = Shared<LogHistory>();
        if (log.errorCount == 0) return Ok();
        return Error(fmt::format("{} error lines, the first: {}", log.errorCount,
                                 log.firstErrors.empty() ? std::string() : log.firstErrors.front()));
    }
    if (name == "look") {
        // look NAME RRGGBB TEXT: a visible text inside the object NAME holds TEXT, in that colour. ("#" would start a
        // comment.)
        if (argumentCount < 3) return Error("usage: look NAME RRGGBB TEXT");
        // NAME is a single word, as it is the first argument. In `look Sign ff8000 Turn left` the
        // wanted text is "Turn left".
        const auto rgb = ParseHex(argument(1));
        if (!rgb) return Error("not a colour: " + argument(1));
        std::string_view wanted = words.rest;
        for (int skipped = 0; skipped < 2; ++skipped) {
            wanted.remove_prefix(std::min(wanted.find_first_of(" \t"), wanted.size()));
            wanted.remove_prefix(std::min(wanted.find_first_not_of(" \t"), wanted.size()));
        }
        // Remembers whether anything visible was under NAME, so the error can tell a missing
        // object from a wrong text or colour.
        bool inside = false;
        for (const VisibleText& text : VisibleTexts()) {
            const Object* const object = text.object.Get();
            bool within = false;
            // Climbs from the text's own object to the root, so NAME may be the object itself or
            // any of its ancestors. A text whose object is gone never enters the loop and is
            // skipped before object is used.
            for (const Object* at = object; at && !within; at = at->Parent()) within = at->name == argument(0);
            if (!within) continue;
            inside = true;
            const Text* const label = object->Get<Text>();
            const WorldText* const standing = object->Get<WorldText>();
            const std::optional<Color> color = label      ? std::optional(label->color)
                                               : standing ? std::optional(standing->color)
                                                          : std::nullopt;
            // One text must match in both wording and colour. Colours are compared after rounding
            // to eight bits, so a float colour need not be exact.
            if (text.text.find(wanted) != std::string::npos && color && ToHex(*color) == *rgb) return Ok();
        }
        if (!inside) return Error("nothing visible is inside \"" + argument(0) + "\"");
        return Error(fmt::format("no visible text in \"{}\" holds \"{}\" in {:06x}", argument(0), wanted, *rgb));
    }
    if (name == "above") {
        const auto bound = argumentCount == 2 ? ParseFloat(argument(1)) : std::nullopt;
        if (!bound) return Error("usage: above KEY NUMBER");
        if (!Prefs::Has(argument(0))) return Error("nothing is saved under " + argument(0));
        // find() cannot miss here, because Has() has just confirmed the key.
        const PrefValue& value = Prefs::All().find(argument(0))->second;
        const std::optional<float> number = std::holds_alternative<int>(value)     ? float(std::get<int>(value))
                                            : std::holds_alternative<float>(value) ? std::get<float>(value)
                                                                                   : std::optional<float>();
        if (!number) return Error(argument(0) + " is not a number");
        // The bound itself fails: `above KEY 5` needs more than 5.
        if (!(*number > *bound)) return Error(fmt::format("{} is {}, not above {}", argument(0), *number, *bound));
        return Ok();
    }
    if (name == "shot") {
        if (argumentCount != 1) return Error("usage: shot FILE");
        std::string failure;
        app_->Redraw([&] { Draw(failure); });
        // Draw reports through failure, and that is checked first because screen_ exists only once
        // Draw has run.
        if (!failure.empty()) return Error(failure);
        if (std::string written = WritePng(argument(0), screen_->ReadPixels()); !written.empty()) return Error(written);
        return Ok();
    }
    if (name == "spawn") {
        const auto index = argumentCount == 1 ? ParseInt(argument(0)) : std::nullopt;
        if (!index || *index < 0) return Error("usage: spawn INDEX");
        if (Scenes().ActiveIndex() < 0) return Error("no scene is loaded");
        // The template is looked up before the old car is destroyed, so an index out of range
        // leaves the player's car in place.
        const Template car = content::PlayerCarTemplate(static_cast<std::size_t>(*index));
        if (!car) return Error(fmt::format("there are {} player cars", content::PlayerCars().size()));
        QVX_SceneManager& manager = QVX_SceneManager::Instance();
        // Gone before the new one appears, so that the two never meet at the origin.
        if (QVX_CarController* const old = manager.activePlayerVehicle) old->object.DestroyNow();
        manager.RegisterPlayer(*car.Instantiate({{0, 0, 0}, kIdentity}).Get<QVX_CarController>());
        RunFrame();
        return Ok();
    }
    if (name == "drive") {
        if (argumentCount != 1) return Error("usage: drive NAME");
        QVX_SceneManager& manager = QVX_SceneManager::Instance();
        QVX_CarController* chosen = nullptr;
        for (const Ref<QVX_CarController>& vehicle : manager.allVehicles) {
            // There is no break, so among active vehicles of the same name the last in the list is
            // chosen.
            if (vehicle && vehicle->object.IsActive() && vehicle->object.name == argument(0)) chosen = vehicle;
        }
        if (!chosen) return Error("no active vehicle is named " + std::string(argument(0)));
        // The car being left gives up control first, so that two cars do not both follow the
        // player; choosing the current car again keeps its control.
        if (QVX_CarController* const old = manager.activePlayerVehicle; old && old != chosen) old->canControl = false;
        manager.RegisterPlayer(*chosen, true);
        RunFrame();
        return Ok();
    }
    if (name == "behavior") {
        // A missing or malformed argument becomes -1, so one range check refuses it together with
        // real numbers out of range. Without settings the count is 0 and every index is refused.
        const int index = (argumentCount == 1 ? ParseInt(argument(0)) : std::nullopt).value_or(-1);
        const std::shared_ptr<QVX_Settings> settings = QVX_RuntimeSettings::QVXSettingsInstance();
        const int count = settings ? static_cast<int>(settings->behaviorTypes.size()) : 0;
        if (index < 0 || index >= count) return Error(fmt::format("usage: behavior 0..{}", count - 1));
        if (Scenes().ActiveIndex() < 0) return Error("no scene is loaded");
        QVX_SceneManager::Instance().SetBehavior(index);
        return Ok();
    }
    if (name == "place") {
        std::optional<float> values[4];
        // With any other number of arguments the loop does not run and the values stay empty,
        // which the next check refuses.
        for (std::size_t i = 0; i < 4 && argumentCount == 4; ++i) values[i] = ParseFloat(argument(i));
        if (!values[0] || !values[1] || !values[2] || !values[3]) return Error("usage: place X Y Z YAW");
        QVX_CarController* const car = PlayerVehicle();
        if (!car) return Error("there is no player vehicle");
        QVX_SceneManager::Instance().Transport(car, {*values[0], *values[1], *values[2]}, Yaw(*values[3]), true);
        return Ok();
    }
    if (name == "state") {
        Json reply = Ok();
        reply["state"] = State();
        return reply;
    }
    return Error("unknown command: " + name);
}

// Presses and releases the first uncovered widget whose name or text equals the label exactly.
// Covered matches are passed over, so a free duplicate further on is still found, and "is covered"
// is reported only when no free one exists.
Json Player::Click(const std::string& label, int pointer) {
    std::optional<VisibleWidget> target;
    bool coveredOnly = false;
    for (const VisibleWidget& widget : VisibleWidgets()) {
        if (widget.name != label && widget.text != label) continue;
        if (widget.covered) {
            coveredOnly = true;
            continue;
        }
        // Copied, because the frame between press and release may change the widgets; the release
        // goes to the same point as the press.
        target = widget;
        break;
    }
    if (!target) return Error(coveredOnly ? "\"" + label + "\" is covered" : "nothing visible is \"" + label + "\"");
    Pointers().Down(pointer, target->center);
    // Press and release each get their own frame, so the game sees the pointer down before it goes
    // up.
    RunFrame();
    Pointers().Up(pointer, target->center);
    RunFrame();
    return Ok();
}

// Builds the reply to `state` without running a frame, so everything in it belongs to the same
// moment, apart from the sound level, which is that of the last wait.
Json Player::State() {
    Json state;
    state["scene"] = Scenes().ActiveName();
    Json scenes = Json::array();
    for (int index = 0; index < Scenes().Count(); ++index) scenes.push_back(Scenes().NameOf(index));
    state["scenes"] = scenes;
    state["time"] = Time::RealNow();
    state["errors"] = Shared<LogHistory>().firstErrors;
    Json saved = Json::object();
    for (const auto& [key, value] : Prefs::All()) {
        // Each setting keeps its own type in the JSON, so a saved int and a saved text stay
        // distinguishable.
        std::visit([&](const auto& held) { saved[key] = held; }, value);
    }
    state["saved"] = saved;
    state["sound"] = memory_->soundLevel;
    Json texts = Json::array();
    for (const VisibleText& text : VisibleTexts()) texts.push_back(text.text);
    state["texts"] = texts;
    Json widgets = Json::array();
    for (const VisibleWidget& widget : VisibleWidgets()) {
        widgets.push_back({{"name", widget.name},
                           {"text", widget.text},
                           {"x", widget.center.x},
                           {"y", widget.center.y},
                           {"enabled", widget.enabled}});
    }
    state["widgets"] = widgets;
    // What a long session must not pile up: every object of the scene, dormant ones aside, every sound source, and
    // how many of them are mixed now.
    std::size_t soundSources = 0;
    for (const Ref<Component>& source : detail::ComponentsOfType<AudioSource>()) soundSources += source ? 1 : 0;
    state["counts"] = {
        {"objects", Shared<World>().ObjectCount()}, {"soundSources", soundSources}, {"voices", Audio::VoicesInUse()}};
    const FrameStats& frame = Shared<Renderer>().LastFrame();
    state["frame"] = {{"drawCalls", frame.drawCalls}, {"triangles", frame.triangles}};
    QVX_CarController* const player = PlayerVehicle();
    // Null when there is no player vehicle, so a reader must test for that before it looks inside.
    state["player"] = player ? VehicleState(*player, memory_->combo.points) : Json();
    Json vehicles = Json::array();
    if (Scenes().ActiveIndex() >= 0) {
        for (const Ref<QVX_CarController>& car : QVX_SceneManager::Instance().allVehicles) {
            // The player's car has its own entry and is left out, as are inactive cars. Drift
            // points are 0 for the others because the meter follows only the player's car.
            if (car && car.Get() != player && car->object.IsActive()) vehicles.push_back(VehicleState(*car, 0));
        }
    }
    state["vehicles"] = vehicles;
    // Found by type, so that asking never makes a traffic registry in a scene that has none. The pool is counted
    // whole, inactive cars too, so that a check sees whether any car was made after the scene loaded.
    Json traffic = Json::array();
    int trafficCars = 0;
    for (const GNV_CarController* car : FindAll<GNV_CarController>(Inactive::Include)) {
        ++trafficCars;
        if (car->object.IsActive()) traffic.push_back(TrafficState(*car));
    }
    state["traffic"] = traffic;
    state["trafficCars"] = trafficCars;
    return state;
}

}  // namespace slipline::playtest
