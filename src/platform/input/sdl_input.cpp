/*
 * Translates SDL events into reports to the current application's InputDevices. A switch on the
 * event's type picks the report, and tables turn SDL's button and axis numbers into control names.
 * Controllers and accelerometers have to be open before SDL sends their events, so a
 * per-application object holds the handles and closes them at its end. Events of a handled type
 * count as handled even when their content is dropped, except window events, where just the focus
 * changes do.
 */
#include "platform/input/sdl_input.h"

#include <array>
#include <map>
#include <string_view>

#include <SDL.h>

#include "platform/input/devices.h"

namespace slipline {
namespace {

// SDL's axes run from -32768 to 32767, so one extreme comes out at about 1.00003 in size;
// SetGamepadControl clamps it to the control's range.
constexpr float kAxisRange = 32767;

/// Gamepad controls by the library's button numbers, in its order.
constexpr std::array<std::string_view, SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1> kButtons{
    "buttonSouth", "buttonEast",     "buttonWest",      "buttonNorth",  "select",        "",
    "start",       "leftStickPress", "rightStickPress", "leftShoulder", "rightShoulder", "dpad/up",
    "dpad/down",   "dpad/left",      "dpad/right",
};

/// Stick y is up in a path, and down in the library.
struct Axis {
    std::string_view control;
    float sign;
};
// Indexed by SDL's axis number, so the entries must keep the order of its enum.
constexpr std::array<Axis, SDL_CONTROLLER_AXIS_MAX> kAxes{{
    {"leftStick/x", 1},
    {"leftStick/y", -1},
    {"rightStick/x", 1},
    {"rightStick/y", -1},
    {"leftTrigger", 1},
    {"rightTrigger", 1},
}};

// SDL numbers mouse buttons from 1 in this order, with the middle before the right; the index is
// the number less one.
constexpr std::array<std::string_view, 5> kMouseButtons{"leftButton", "middleButton", "rightButton", "backButton",
                                                        "forwardButton"};

/// The controllers and sensors that this application has opened, closed with it.
class OpenedDevices {
public:
    OpenedDevices() {
        for (int index = 0; index < SDL_NumSensors(); ++index) {
            // FeedSdlEvent takes a sensor update as an acceleration without asking which sensor
            // sent it, so a gyroscope must not be opened here.
            if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* const sensor = SDL_SensorOpen(index)) sensors_.push_back(sensor);
        }
    }
    OpenedDevices(const OpenedDevices&) = delete;
    ~OpenedDevices() {
        for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
        for (SDL_Sensor* const sensor : sensors_) SDL_SensorClose(sensor);
    }

    /// The host's id of the opened pad, or -1.
    int Open(int deviceIndex) {
        SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return -1;
        // Later events name the pad by this instance id, not by the device index that opened it.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // Opening a controller that is already open returns the same handle with one more
        // reference. A second entry for the id isn't made, and closing gives that extra reference
        // back, so a single Close is enough later.
        if (!controllers_.emplace(id, controller).second) SDL_GameControllerClose(controller);
        return id;
    }

    void Close(int id) {
        const auto found = controllers_.find(id);
        if (found == controllers_.end()) return;
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
    }

private:
    std::map<int, SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
};

/// The phone's own axes turned to those of a screen held in landscape: x to its right, y to its top.
Vec3 ToScreen(const float* data) {
    // SDL reports m/s², so a device at rest comes out with a length of about 1.
    const Vec3 device = Vec3{data[0], data[1], data[2]} / SDL_STANDARD_GRAVITY;
    switch (SDL_GetDisplayOrientation(0)) {
        // In this orientation the phone's right edge is up. At rest it reads about 9.81 along its
        // own x, which becomes 1 along the screen's y.
        case SDL_ORIENTATION_LANDSCAPE: return {-device.y, device.x, device.z};
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return {device.y, -device.x, device.z};
        // Portrait and unknown orientations keep the phone's own axes.
        default: return device;
    }
}

}  // namespace

bool FeedSdlEvent(const SDL_Event& event) {
    InputDevices& devices = Devices();
    OpenedDevices& opened = Shared<OpenedDevices>();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats key-down events while a key is held; those carry no change. An unknown
            // key has an empty name, under which different keys would run together.
            if (!event.key.repeat && event.key.keysym.sym != SDLK_UNKNOWN) {
                devices.SetKey(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            }
            return true;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are dropped, yet answered as
            // handled, so the host doesn't take them up either.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            devices.SetMousePosition({event.motion.x, event.motion.y});
            devices.AddMouseMotion({event.motion.xrel, event.motion.yrel});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The lower bound guards the subtraction below, and the upper one drops buttons past
            // the fifth.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button >= 1 &&
                event.button.button <= kMouseButtons.size()) {
                devices.SetMouseButton(kMouseButtons[event.button.button - 1], event.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            // With a flipped direction, SDL gives both wheel values with the opposite sign; this
            // turns them back.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            devices.AddMouseScroll(Vec2{event.wheel.x, event.wheel.y} * sign);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, valid for opening; in the removal and control events
            // it is the instance id that Open returns.
            if (const int id = opened.Open(event.cdevice.which); id >= 0) devices.ConnectGamepad(id);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            opened.Close(event.cdevice.which);
            devices.DisconnectGamepad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons beyond the table, and the one whose name is blank, have no control and are
            // passed over.
            if (event.cbutton.button < kButtons.size() && !kButtons[event.cbutton.button].empty()) {
                devices.SetGamepadControl(event.cbutton.which, kButtons[event.cbutton.button],
                                          event.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < kAxes.size()) {
                const Axis& axis = kAxes[event.caxis.axis];
                // A stick pushed halfway up gives -16384, and -1 * -16384 / 32767 is about 0.5, so
                // up is positive.
                devices.SetGamepadControl(event.caxis.which, axis.control, axis.sign * event.caxis.value / kAxisRange);
            }
            return true;
        case SDL_SENSORUPDATE: devices.SetAcceleration(ToScreen(event.sensor.data)); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) devices.SetFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) devices.SetFocus(true);
            // Other window events, such as a resize, are left to the host.
            return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        default: return false;
    }
}

}  // namespace slipline
