/*
 * Checks how text is measured, broken into lines, fitted to a box and drawn, using a real font
 * file. Label makes a 40-unit text under the canvas root, and PreferredSize, Layout or the draw
 * list is read from it, while some cases call LayOutText directly without any object. Font metrics
 * such as Advance and LineHeight are per unit of font size, so the expected values multiply them
 * by 40. Lines turns a layout back into strings that can be compared.
 */
#include "platform/ui/text.h"

#include <fmt/format.h>

#include "platform/ui/draw.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;

// Each line is a range of first and count into the layout's shared glyph array. ASCII and the
// ellipsis are converted back, and any other code point becomes '?', so don't compare accented
// text through this.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : layout.lines) {
        std::u32string codePoints;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) codePoints += layout.glyphs[i].codePoint;
        std::string utf8;
        for (const char32_t c : codePoints) {
            if (c < 0x80)
                utf8 += static_cast<char>(c);
            else if (c == 0x2026)
                utf8 += "\u2026";
            else
                utf8 += '?';
        }
        lines.push_back(utf8);
    }
    return lines;
}

class Texts : public UiTest {
protected:
    Text& Label(std::string text, Vec2 size) {
        Object& object = root.AddChild("Label");
        object.Add<RectTransform>().Place({0, 0}, {0, 0}, size);
        Text& label = object.Add<Text>();
        label.font = font;
        label.fontSize = 40;
        label.text = std::move(text);
        return label;
    }

    // Loaded once per test and shared by the labels. A missing file shows up in the ASSERT_TRUE of
    // the measuring test.
    FontRef font = LoadFont(kTestFont);
};

TEST_F(Texts, MeasureWiderForMoreAndWiderLetters) {
    ASSERT_TRUE(font);
    const float one = Label("Drift", {1000, 100}).PreferredSize().x;
    EXPECT_GT(one, 40);
    // Two words are exactly two single widths and one space advance.
    EXPECT_NEAR(Label("Drift Drift", {1000, 100}).PreferredSize().x, 2 * one + font->Advance(' ') * 40, 0.01f);
    EXPECT_GT(Label("WWW", {1000, 100}).PreferredSize().x, Label("iii", {1000, 100}).PreferredSize().x);
    EXPECT_NEAR(Label("a\nb", {1000, 100}).PreferredSize().y, 2 * font->LineHeight() * 40, 0.01f);
}

TEST_F(Texts, WrapAtSpacesAndInsideWordsTooLongForALine) {
    // Measured in a 1x1 box: PreferredSize without a width gives the unwrapped size, whatever the
    // box.
    const float word = Label("Drift", {1, 1}).PreferredSize().x;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // One and a half words of width holds "Drift" but not "king" after it. The spaces at the break
    // stay at the end of the first line, both of them in the second row, while a newline belongs
    // to neither line. The huge width in the last row leaves the newline as the sole reason to
    // break.
    const std::vector<Case> cases{
        {"Drift king", word * 1.5f, {"Drift ", "king"}},
        {"Drift  king", word * 1.5f, {"Drift  ", "king"}},
        {"Drift\nking", 1e6f, {"Drift", "king"}},
    };
    for (const Case& row : cases) {
        EXPECT_THAT(Lines(LayOutText(*font, row.text, 40, row.width)), testing::ElementsAreArray(row.lines))
            << row.text;
    }

    const TextLayout broken = LayOutText(*font, "DriftDriftDrift", 40, word * 1.5f);
    const std::vector<std::string> lines = Lines(broken);
    ASSERT_GE(lines.size(), 2u);
    // Joining the pieces gives the input back, so breaking inside a word adds no hyphen and loses
    // no letter.
    EXPECT_EQ(fmt::format("{}", fmt::join(lines, "")), "DriftDriftDrift");
    for (const TextLayout::Line& line : broken.lines) EXPECT_LE(line.width, word * 1.5f + 0.01f);
}

TEST_F(Texts, EllipsisAndShrinkKeepLongTextInsideItsBox) {
    Text& cut = Label("A long way round the harbour", {300, 60});
    cut.overflow = Text::Overflow::Ellipsis;
    const TextLayout& shown = cut.Layout({300, 60});
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_TRUE(shown.truncated);
    EXPECT_LE(shown.size.x, 300.01f);
    EXPECT_THAT(Lines(shown).back(), testing::EndsWith("\u2026"));

    Text& small = Label("A long way round the harbour", {300, 60});
    small.overflow = Text::Overflow::Shrink;
    // With wrapping off, a smaller font is the one way left to fit the width.
    small.wrap = false;
    const TextLayout& shrunk = small.Layout({300, 60});
    EXPECT_LT(shrunk.fontSize, 40);
    EXPECT_LE(shrunk.size.x, 300.01f);
}

TEST_F(Texts, CoverTurkishLettersAndTheIconFont) {
    for (const char32_t letter : U"çÇğĞıİöÖşŞüÜ") {
        // The range covers the literal's terminating null as well, which is no letter and is
        // skipped.
        if (letter) {
            EXPECT_TRUE(font->HasGlyph(letter)) << static_cast<int>(letter);
        }
    }
    const FontRef icons =
        LoadFont("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->HasGlyph(0xe5c4));  // arrow_back
}

TEST_F(Texts, AreRasterisedAtTheSizeTheyAreDrawnAt) {
    // A 40-unit text is 40 * 720 / 1080 pixels high at 1280x720, and 40 at 1920x1080. Its glyphs come from an atlas
    // of the nearest whole pixel size, so that they are drawn about one texel to a pixel.
    for (const IVec2& screen : {IVec2{1920, 1080}, IVec2{1280, 720}}) {
        app.SetScreenSize(screen);
        Label("H", {200, 100});
        const DrawList2D& list = BuildUiDrawList();
        ASSERT_EQ(list.batches.size(), 1u);
        const DrawList2D::Vertex& topLeft = list.vertices[0];
        const DrawList2D::Vertex& bottomRight = list.vertices[2];
        // Vertices 0 and 2 are opposite corners of the glyph's quad. Their uv distance times the
        // texture's height gives the texels it covers.
        const float texels = (bottomRight.uv.y - topLeft.uv.y) * static_cast<float>(list.batches[0].texture->Size().y);
        // At 720 pixels high the text is 26.67 pixels and its atlas 27, a ratio of 0.988, which
        // the tolerance of 0.02 admits.
        EXPECT_NEAR((bottomRight.position.y - topLeft.position.y) / texels, 1, 0.02f) << screen.x;
        // Without this the next pass would draw two labels, and vertex 0 would still belong to the
        // old one.
        root.Children().back()->DestroyNow();
    }
}

TEST_F(Texts, NeverReadMarkup) {
    Text& label = Label("<b>{0}</b>", {1000, 100});
    EXPECT_THAT(Lines(label.Layout({1000, 100})), ElementsAre("<b>{0}</b>"));
}

}  // namespace
}  // namespace slipline
