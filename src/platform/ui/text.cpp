/*
 * Breaks UTF-8 text into positioned lines, fits them to a box and draws them glyph by glyph.
 * LayOutText does the breaking; Fitted runs it again at smaller sizes or trims its result,
 * depending on the overflow mode. Drawing and measuring keep one cached layout each, checked
 * against the component's fields on every call, so changing a field needs no further step. The
 * reference that Layout returns changes its contents when a later call has different inputs.
 */
#include "platform/ui/text.h"

#include <utf8cpp/utf8.h>

#include "platform/ui/painter.h"

namespace slipline {
namespace {

constexpr char32_t kEllipsis = 0x2026;
/// Rounding slack when a layout is checked against its box.
constexpr float kFitSlack = 0.01f;
/// Each try of Shrink is this much smaller than the last.
constexpr float kShrinkStep = 0.92f;

// The checked utf8to32 throws on malformed input, so bad sequences are replaced first.
std::u32string Decoded(std::string_view text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u32string codePoints;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(codePoints));
    return codePoints;
}

float LineHeight(const Font& font, float fontSize, float lineSpacing) {
    return font.LineHeight() * fontSize * lineSpacing;
}

}  // namespace

TextLayout LayOutText(const Font& font, std::string_view text, float fontSize, float width, float lineSpacing) {
    TextLayout layout;
    layout.fontSize = fontSize;
    const float lineHeight = LineHeight(font, fontSize, lineSpacing);
    const float glyphHeight = (font.Ascender() - font.Descender()) * fontSize;
    // Centres the glyph height in the line height, so extra spacing falls evenly above and below.
    // With an ascender of 0.8, a descender of -0.2, size 10 and a line height of 12, the baseline
    // is 1 + 8 = 9 down.
    const float baseline = (lineHeight - glyphHeight) * 0.5f + font.Ascender() * fontSize;

    std::size_t lineStart = 0;
    std::size_t breakAt = 0;  ///< Just after the last space of the line; 0 when it has none.
    float x = 0;
    // Closes the line just before glyph `end`. Trailing spaces stay in its count but not in its
    // width, so they don't push centred or right-aligned text aside.
    const auto finishLine = [&](std::size_t end) {
        float lineWidth = 0;
        for (std::size_t i = lineStart; i < end; ++i) {
            const char32_t codePoint = layout.glyphs[i].codePoint;
            if (codePoint != ' ') lineWidth = layout.glyphs[i].x + font.Advance(codePoint) * fontSize;
        }
        const float top = static_cast<float>(layout.lines.size()) * lineHeight;
        layout.lines.push_back({lineStart, end - lineStart, lineWidth, top + baseline});
        layout.size.x = std::max(layout.size.x, lineWidth);
        lineStart = end;
        breakAt = 0;
    };

    for (const char32_t codePoint : Decoded(text)) {
        if (codePoint == '\n') {
            finishLine(layout.glyphs.size());
            x = 0;
            continue;
        }
        const float advance = font.Advance(codePoint) * fontSize;
        // A space never starts a new line; it may hang past the edge. The last condition leaves at
        // least one glyph on each wrapped line, so a box narrower than a character still makes
        // progress.
        if (codePoint != ' ' && x + advance > width + kFitSlack && layout.glyphs.size() > lineStart) {
            // The word that doesn't fit moves down whole, unless it is the line's only word.
            const std::size_t end = breakAt > lineStart ? breakAt : layout.glyphs.size();
            finishLine(end);
            // Moves the carried word back to the left end. With a width of 50 and advances of 10,
            // "abc def" overflows at "e": "d" moves from 40 to 0, and x drops from 50 to 10.
            const float shift = end < layout.glyphs.size() ? layout.glyphs[end].x : x;
            for (std::size_t i = end; i < layout.glyphs.size(); ++i) layout.glyphs[i].x -= shift;
            x -= shift;
        }
        layout.glyphs.push_back({codePoint, x});
        x += advance;
        if (codePoint == ' ') breakAt = layout.glyphs.size();
    }
    // Runs even when no glyphs are pending: empty text has one line, and text ending in a newline
    // has an empty last line.
    finishLine(layout.glyphs.size());
    layout.size.y = static_cast<float>(layout.lines.size()) * lineHeight;
    return layout;
}

// The font is compared by address, and the string comes last, after the cheaper comparisons.
bool Text::Cache::Matches(const Text& owner, Vec2 box, Overflow overflow) const {
    return font == owner.font.get() && fontSize == owner.fontSize && lineSpacing == owner.lineSpacing &&
           minFontSize == owner.minFontSize && wrap == owner.wrap && this->overflow == overflow && this->box == box &&
           text == owner.text;
}

void Text::Cache::Keep(const Text& owner, Vec2 box, Overflow overflow, TextLayout made) {
    text = owner.text;
    font = owner.font.get();
    fontSize = owner.fontSize;
    lineSpacing = owner.lineSpacing;
    minFontSize = owner.minFontSize;
    wrap = owner.wrap;
    this->overflow = overflow;
    this->box = box;
    layout = std::move(made);
}

const TextLayout& Text::Layout(Vec2 box) const {
    if (!drawn_.Matches(*this, box, overflow)) drawn_.Keep(*this, box, overflow, Fitted(box));
    return drawn_.layout;
}

Vec2 Text::PreferredSize(float width) const {
    // Without wrapping the width has no effect, so it is left out of the key. A cache apart from
    // the drawn one keeps measuring and drawing from displacing each other's layout.
    const Vec2 box{wrap ? width : kUnlimited, kUnlimited};
    if (!font) return {0, 0};
    if (!preferred_.Matches(*this, box, Overflow::Visible)) {
        preferred_.Keep(*this, box, Overflow::Visible, LayOutText(*font, text, fontSize, box.x, lineSpacing));
    }
    return preferred_.layout.size;
}

TextLayout Text::Fitted(Vec2 box) const {
    if (!font) return {};
    const float width = wrap ? box.x : kUnlimited;
    TextLayout layout = LayOutText(*font, text, fontSize, width, lineSpacing);
    const auto fits = [&] { return layout.size.x <= box.x + kFitSlack && layout.size.y <= box.y + kFitSlack; };
    if (overflow == Overflow::Shrink) {
        // Each try breaks the lines anew, since a smaller size changes where they wrap. From 36
        // the sizes run 33.12, 30.47 and so on, and std::max makes the last try exactly
        // minFontSize.
        for (float size = fontSize; !fits() && size > minFontSize;) {
            size = std::max(minFontSize, size * kShrinkStep);
            layout = LayOutText(*font, text, size, width, lineSpacing);
        }
        // Nothing is dropped in this mode; the flag means that the text is still too big at the
        // smallest size tried.
        layout.truncated = !fits();
        return layout;
    }
    if (overflow == Overflow::Visible) return layout;

    const float lineHeight = LineHeight(*font, layout.fontSize, lineSpacing);
    // At least one line stays, however low the box. The slack is a share of a line here: a height
    // of 79.9 with lines of 40 gives 1.9975, which still counts as 2.
    const auto kept = static_cast<std::size_t>(std::max(1.f, std::floor(box.y / lineHeight + kFitSlack)));
    if (layout.lines.size() > kept) {
        // The glyphs of the dropped lines stay in the array, where no line refers to them.
        layout.lines.resize(kept);
        layout.truncated = true;
    }
    if (overflow == Overflow::Ellipsis) {
        const float dots = font->Advance(kEllipsis) * layout.fontSize;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            TextLayout::Line& line = layout.lines[i];
            // When lines below were dropped, the last one kept gets the dots even if it fits. A
            // line too wide by itself, as happens without wrapping, gets them too.
            const bool cut = layout.truncated && i + 1 == layout.lines.size();
            if (!cut && line.width <= box.x + kFitSlack) continue;
            // Drop characters until the line and the dots fit; spaces before the dots go too.
            while (line.count > 0) {
                const TextLayout::Glyph& last = layout.glyphs[line.first + line.count - 1];
                const float end = last.x + font->Advance(last.codePoint) * layout.fontSize;
                if (last.codePoint != ' ' && end + dots <= box.x + kFitSlack) break;
                --line.count;
            }
            // With a box of 100 and all advances 10, twelve glyphs are cut to nine and the dots
            // stand at 90. When nothing is left, they stand at 0.
            const float x = line.count > 0 ? layout.glyphs[line.first + line.count - 1].x +
                                                 font->Advance(layout.glyphs[line.first + line.count - 1].codePoint) *
                                                     layout.fontSize
                                           : 0;
            // The dots take the place of the next glyph, which this line no longer shows.
            layout.glyphs.insert(layout.glyphs.begin() + static_cast<std::ptrdiff_t>(line.first + line.count),
                                 {kEllipsis, x});
            // The insertion moved all later glyphs up by one, so the lines after this one must
            // start one further on.
            for (std::size_t j = i + 1; j < layout.lines.size(); ++j) ++layout.lines[j].first;
            ++line.count;
            line.width = x + dots;
            layout.truncated = true;
        }
    } else if (!wrap) {
        // Paint aligns by this width. Uncapped, a centred line of 150 in a box of 100 would start
        // at -25; capped, it starts at 0, and Paint stops at the box's edge.
        for (TextLayout::Line& line : layout.lines) line.width = std::min(line.width, box.x);
    }
    layout.size.x = 0;
    for (const TextLayout::Line& line : layout.lines) layout.size.x = std::max(layout.size.x, line.width);
    layout.size.y = static_cast<float>(layout.lines.size()) * lineHeight;
    return layout;
}

void Text::Paint(UiPainter& painter, const Rect& rect) const {
    if (!font || text.empty()) return;
    // Layout happens in the text's own units, which its scale stretches on the way to the canvas.
    const float scale = painter.LocalScale();
    const Vec2 box = rect.Size() / scale;
    const TextLayout& layout = Layout(box);
    const float share[] = {0, 0.5f, 1};
    // Canvas y runs up while layout y runs down, so the top is measured down from rect.max.y. With
    // 60 units free, centred text starts 30 down, before scaling.
    const float top = rect.max.y - (box.y - layout.size.y) * share[static_cast<int>(vertical)] * scale;
    const float exactPixels = layout.fontSize * painter.PixelsPerUnit();
    // Glyphs are rasterized at whole pixel sizes, and the stretch makes up the difference: 35.4
    // pixels uses size 35, drawn about 1.011 times as large.
    const int pixelSize = std::max(1, RoundToInt(exactPixels));
    const float stretch = exactPixels / static_cast<float>(pixelSize);
    const Color tint = EffectiveColor();
    const bool clipsWidth = overflow == Overflow::Truncate && !wrap;

    for (const TextLayout::Line& line : layout.lines) {
        const float left = rect.min.x + (box.x - line.width) * share[static_cast<int>(horizontal)] * scale;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const TextLayout::Glyph& glyph = layout.glyphs[i];
            if (glyph.codePoint == ' ') continue;
            if (clipsWidth && glyph.x + font->Advance(glyph.codePoint) * layout.fontSize > box.x + kFitSlack) break;
            const Font::Glyph& drawn = font->Rasterized(glyph.codePoint, pixelSize);
            // A glyph without an atlas draws nothing, but its advance is already in the positions
            // of those after it.
            if (!drawn.atlas) continue;
            const Vec2 pen = glm::round(painter.ToScreen({left + glyph.x * scale, top - line.baseline * scale}));
            const Vec2 topLeft = pen + drawn.offset * stretch;
            painter.ScreenQuad(topLeft, topLeft + drawn.size * stretch, drawn.uvTopLeft, drawn.uvBottomRight, tint,
                               drawn.atlas);
        }
    }
}

}  // namespace slipline
