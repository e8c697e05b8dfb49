#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"

namespace slipline {

/// The one look of every screen: dark translucent panels over the scene, one warm accent, Inter for words and the
/// icon font for symbols. Sizes are reference canvas units (1920x1080), laid out for thumbs.
struct Theme {
    Color panel = Color::Hex(0x0d121c, 0.84f);
    Color panelEdge = Color::Hex(0xffffff, 0.07f);
    Color raised = Color::Hex(0x232b3a, 0.96f);  ///< Secondary buttons, fields, list rows.
    Color track = Color::Hex(0x414c60);          ///< Unlit switches and slider tracks.
    Color accent = Color::Hex(0xff7a1f);         ///< The late sun: primary buttons, lit toggles, fills.
    Color onAccent = Color::Hex(0x1a0f06);
    Color text = Color::Hex(0xf3f5fa);
    Color dim = Color::Hex(0x97a2b6);
    Color blocker = Color::Hex(0x05070c, 0.55f);

    float corner = 22;  ///< Radius of panels and buttons.
    float touch = 96;   ///< Height of everything a thumb presses; nothing goes under 88.
    float gap = 20;     ///< Between widgets.
    float inset = 36;   ///< Inside panels.
    float titleSize = 60;
    float headingSize = 44;
    float bodySize = 36;
    float smallSize = 28;
    float iconSize = 48;
};

inline constexpr Theme kTheme{};
/// The smallest that a touch target may be, in reference units.
inline constexpr float kSmallestTouchTarget = 88;

enum class Weight { Regular, Medium, SemiBold, Bold };

FontRef ThemeFont(Weight weight = Weight::Regular);
FontRef IconFont();

/// Code points of the icon font.
namespace Icon {
inline constexpr char32_t kNone = 0;
inline constexpr char32_t kBack = 0xe5c4;
inline constexpr char32_t kPlay = 0xe037;
inline constexpr char32_t kPause = 0xe034;
inline constexpr char32_t kSettings = 0xe8b8;
inline constexpr char32_t kCar = 0xe531;
inline constexpr char32_t kGarage = 0xf011;
inline constexpr char32_t kOnline = 0xe80b;
inline constexpr char32_t kGroup = 0xe7ef;
inline constexpr char32_t kPerson = 0xe7fd;
inline constexpr char32_t kTrophy = 0xea23;
inline constexpr char32_t kLeaderboard = 0xf20c;
inline constexpr char32_t kCart = 0xe8cc;
inline constexpr char32_t kCheck = 0xe5ca;
inline constexpr char32_t kClose = 0xe5cd;
inline constexpr char32_t kExpand = 0xe5cf;
inline constexpr char32_t kChevron = 0xe5cc;
inline constexpr char32_t kMap = 0xe55b;
inline constexpr char32_t kFlag = 0xe153;
inline constexpr char32_t kSpeed = 0xe9e4;
inline constexpr char32_t kTimer = 0xe425;
inline constexpr char32_t kStar = 0xe838;
inline constexpr char32_t kLock = 0xe897;
inline constexpr char32_t kRefresh = 0xe5d5;
inline constexpr char32_t kBuild = 0xe869;
inline constexpr char32_t kTune = 0xe429;
inline constexpr char32_t kVolume = 0xe050;
inline constexpr char32_t kExit = 0xe879;
}  // namespace Icon

/// One code point as UTF-8.
std::string IconText(char32_t icon);

/// A white rounded square whose corners have kTheme.corner as radius when nine-sliced with a border of RoundedBorder()
/// pixels.
TextureRef RoundedTexture();
float RoundedBorder();
/// A white disc, soft at its edge.
TextureRef DiscTexture();

}  // namespace slipline
