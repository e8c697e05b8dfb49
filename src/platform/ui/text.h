#pragma once

#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace slipline {

/// Text laid out in lines, in canvas units with the origin at the top left of its box and y down.
struct TextLayout {
    struct Glyph {
        char32_t codePoint;
        float x;  ///< From the line's left end.
    };
    struct Line {
        std::size_t first = 0;  ///< Into `glyphs`.
        std::size_t count = 0;
        float width = 0;
        float baseline = 0;  ///< Down from the top.
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    Vec2 size{0, 0};         ///< Of the widest line and all lines.
    float fontSize = 0;      ///< After shrinking to fit.
    bool truncated = false;  ///< Lines or characters were left out.
};

/// Plain text: never markup, never a format. It wraps at spaces, and inside a word that is wider than its box.
class Text : public Graphic {
public:
    enum class Align { Start, Center, End };  ///< Left, centre, right; or top, middle, bottom.
    enum class Overflow {
        Visible,   ///< Lines run past the box.
        Truncate,  ///< Lines that don't fit are left out.
        Ellipsis,  ///< As Truncate, and the last line that fits ends in "…".
        Shrink,    ///< The size goes down, to `minFontSize` at most, until all of it fits.
    };

    std::string text;  ///< UTF-8.
    FontRef font;
    float fontSize = 36;  ///< Canvas units from one line to the next, before line spacing.
    Align horizontal = Align::Start;
    Align vertical = Align::Center;
    bool wrap = true;
    Overflow overflow = Overflow::Visible;
    float lineSpacing = 1;  ///< Multiplies the font's line height.
    float minFontSize = 12;

    Text() { raycastTarget = false; }

    /// Laid out in a box of this size; an infinite width never wraps.
    const TextLayout& Layout(Vec2 box) const;
    /// The size that it takes when nothing limits it, or when it may wrap at `width`.
    Vec2 PreferredSize(float width = kUnlimited) const;

    void Paint(UiPainter& painter, const Rect& rect) const override;

    static constexpr float kUnlimited = 1e30f;

private:
    /// The last layout, and what it was made from.
    struct Cache {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, minFontSize = 0;
        Vec2 box{-1, -1};
        bool wrap = false;
        Overflow overflow = Overflow::Visible;
        TextLayout layout;

        bool Matches(const Text& owner, Vec2 box, Overflow overflow) const;
        void Keep(const Text& owner, Vec2 box, Overflow overflow, TextLayout made);
    };

    TextLayout Fitted(Vec2 box) const;

    mutable Cache drawn_;
    mutable Cache preferred_;
};

/// Lays out plain text at a size, without a component.
TextLayout LayOutText(const Font& font, std::string_view text, float fontSize, float width, float lineSpacing = 1);

}  // namespace slipline
