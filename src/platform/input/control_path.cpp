/*
 * Turns control paths such as "<Gamepad>/leftStick/x" into a device and a control, compares them,
 * and makes the names a player reads. Comparison rests on MatchKey, which drops case and spaces;
 * keyboard names go through the alias table first, so that two names for a key come out as one.
 * The functions keep no state of their own, and the display of keys asks SDL for its names.
 */
#include "platform/input/control_path.h"

#include <cctype>

#include <SDL_keyboard.h>

namespace slipline {
namespace {

// The cast matters in all three helpers: tolower and its kin are undefined for a negative char,
// which a byte of UTF-8 text can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

/// "leftStick/x" becomes "Left Stick X": a word starts at each capital and after each slash.
std::string TitleCase(std::string_view control) {
    std::string title;
    bool wordStart = true;
    for (const char c : control) {
        if (c == '/' || c == ' ') {
            wordStart = true;
            continue;
        }
        // Each capital counts by itself, so a run of capitals would be spread out letter by
        // letter.
        if (IsUpper(c) && !title.empty()) wordStart = true;
        if (wordStart && !title.empty()) title += ' ';
        title += wordStart ? Upper(c) : c;
        wordStart = false;
    }
    return title;
}

/// "leftShift" becomes "left Shift", which the host's key names match without regard to case.
std::string SplitCamelCase(std::string_view name) {
    std::string split;
    for (const char c : name) {
        if (IsUpper(c) && !split.empty()) split += ' ';
        split += c;
    }
    return split;
}

/// Other names by which paths know a few keys, by MatchKey, and the host's names for them.
constexpr std::pair<std::string_view, std::string_view> kKeyAliases[]{
    {"enter", "Return"},   {"esc", "Escape"},     {"leftarrow", "Left"},        {"rightarrow", "Right"},
    {"uparrow", "Up"},     {"downarrow", "Down"}, {"leftcontrol", "Left Ctrl"}, {"rightcontrol", "Right Ctrl"},
    {"spacebar", "Space"},
};

// Aliases are compared with MatchKey's result, so a new one must be written in lower case without
// spaces. The view returned is into the constant table and stays valid.
std::optional<std::string_view> AliasedKey(std::string_view name) {
    const std::string key = MatchKey(name);
    for (const auto& [alias, hostName] : kKeyAliases) {
        if (key == alias) return hostName;
    }
    return std::nullopt;
}

std::string KeyDisplayName(std::string_view control) {
    if (const auto hostName = AliasedKey(control)) return std::string(*hostName);
    // The name is tried as written first because SDL has some names in one word: "pageUp" matches
    // "PageUp", while "page Up" would not. "leftShift" needs the second try.
    for (const std::string& spelling : {std::string(control), SplitCamelCase(control)}) {
        const SDL_Keycode key = SDL_GetKeyFromName(spelling.c_str());
        if (key != SDLK_UNKNOWN) return SDL_GetKeyName(key);
    }
    return TitleCase(control);
}

}  // namespace

std::string ControlPath::ToString() const { return fmt::format("<{}>/{}", DeviceName(device), control); }

std::optional<ControlPath> ParseControlPath(std::string_view path) {
    if (path.empty() || path.front() != '<') return std::nullopt;
    const std::size_t close = path.find(">/");
    // A path that ends at the slash, such as "<Mouse>/", is refused here. For
    // "<Gamepad>/leftStick", close is 8, so the device is the 7 characters from 1 and the control
    // starts at 10.
    if (close == std::string_view::npos || close + 2 >= path.size()) return std::nullopt;
    const std::string_view device = path.substr(1, close - 1);
    for (int kind = 0; kind < kDeviceKindCount; ++kind) {
        if (MatchKey(device) == MatchKey(DeviceName(static_cast<DeviceKind>(kind)))) {
            return ControlPath{static_cast<DeviceKind>(kind), std::string(path.substr(close + 2))};
        }
    }
    return std::nullopt;
}

bool SameControl(const ControlPath& a, const ControlPath& b) {
    if (a.device != b.device) return false;
    // Aliases count for keys alone: "enter" and "Return" are the same key, but other devices'
    // names get no such translation.
    return a.device == DeviceKind::Keyboard ? KeyMatchKey(a.control) == KeyMatchKey(b.control)
                                            : MatchKey(a.control) == MatchKey(b.control);
}

std::string ControlDisplayName(const ControlPath& path) {
    switch (path.device) {
        case DeviceKind::Keyboard: return KeyDisplayName(path.control);
        case DeviceKind::Accelerometer: return "Tilt " + TitleCase(path.control);
        case DeviceKind::Gamepad:
            if (MatchKey(path.control).starts_with("dpad")) {
                // What follows the first four letters still has its slash, which TitleCase drops:
                // "dpad/up" leaves "/up" and gives "Up", and a bare "dpad" leaves nothing.
                const std::string direction = TitleCase(path.control.substr(4));
                return direction.empty() ? "D-Pad" : "D-Pad " + direction;
            }
            return TitleCase(path.control);
        case DeviceKind::Mouse: break;
    }
    return TitleCase(path.control);
}

std::string MatchKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c != ' ') key += Lower(c);
    }
    return key;
}

// The alias is resolved before folding, so "esc" becomes "Escape" and then "escape", the same as
// "Escape" itself gives.
std::string KeyMatchKey(std::string_view keyName) {
    const auto hostName = AliasedKey(keyName);
    return MatchKey(hostName ? *hostName : keyName);
}

std::string PathName(std::string_view keyName) {
    std::string name;
    bool wordStart = false;
    for (const char c : keyName) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        // Capitals inside a word are kept, so "PageUp" becomes "pageUp"; only the first letter is
        // lowered.
        name += name.empty() ? Lower(c) : wordStart ? Upper(c) : c;
        wordStart = false;
    }
    return name;
}

}  // namespace slipline
