/*
 * Drives one text field through the typing device and checks its value, its label and its
 * notifications. Typed text reaches the field while it has focus, which comes from a direct Focus
 * call or from a tap on its box. The field then applies its limit and drops line breaks before the
 * result shows in both Value and the label's text.
 */
#include "platform/ui/input_field.h"

#include "platform/input/devices.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;

class InputFields : public UiTest {
protected:
    InputField& Make() {
        Object& box = Box("Name", {0, 0}, {600, 100});
        Object& label = box.AddChild("Text");
        label.Add<RectTransform>().Fill();
        InputField& made = box.Add<InputField>();
        made.textComponent = label.Add<Text>();
        return made;
    }

    // Initialised after the UiTest base, so the root that Make adds the box to already exists.
    InputField& field = Make();
};

TEST_F(InputFields, CountTheirLimitInUtf16Units) {
    struct Case {
        std::vector<std::string> typed;
        int limit;
        std::string kept;
    };
    // Each string is a separate Type call, and what doesn't fit is dropped by whole characters. A
    // limit of 0 means no limit.
    const std::vector<Case> cases{
        {{"abcd", "e", "f"}, 5, "abcde"},
        {{"abcd", "\U0001F697"}, 5, "abcd"},  // A car takes two units and doesn't fit in one.
        {{"abc", "\U0001F697"}, 5, "abc\U0001F697"},
        {{"ğüşİçö"}, 5, "ğüşİç"},  // Turkish letters take one unit each, two bytes each.
        {{"line\nbreak"}, 0, "linebreak"},
        {{"unlimited typing"}, 0, "unlimited typing"},
    };
    for (const Case& row : cases) {
        // One field serves all rows, so the text of the row before has to go first or it would use
        // up the limit.
        field.SetTextWithoutNotify("");
        field.characterLimit = row.limit;
        field.Focus();
        for (const std::string& typed : row.typed) Typing().Type(typed);
        EXPECT_EQ(field.Value(), row.kept);
        EXPECT_EQ(field.textComponent->text, row.kept);
    }
}

TEST_F(InputFields, BackspaceRemovesAWholeCharacter) {
    field.Focus();
    Typing().Type("Ağ\U0001F697");
    Typing().Backspace();
    EXPECT_EQ(field.Value(), "Ağ");
    Typing().Backspace();
    EXPECT_EQ(field.Value(), "A");
}

TEST_F(InputFields, TakeTypingOnlyWhileFocusedAndEndTheEditOnAPressElsewhere) {
    std::vector<std::string> heard;
    field.onValueChanged.Subscribe([&](const std::string& text) { heard.push_back("changed " + text); });
    field.onEndEdit.Subscribe([&](const std::string& text) { heard.push_back("ended " + text); });
    Typing().Type("lost");
    EXPECT_FALSE(Typing().IsTyping());

    Tap({300, 50});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(Devices().TextEntry()) << "the keys type and don't drive";
    Typing().Type("Ece");
    // Replace swaps the whole text instead of appending, hence "Deniz" and not "EceDeniz" below.
    Typing().Replace("Deniz");
    Tap({1000, 800});
    EXPECT_FALSE(Typing().IsTyping());
    EXPECT_FALSE(Devices().TextEntry());
    EXPECT_THAT(heard, ElementsAre("changed Ece", "changed Deniz", "ended Deniz"));
}

}  // namespace
}  // namespace slipline
