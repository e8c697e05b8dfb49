#pragma once

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace slipline {

/// A box that the player types a line into. A tap focuses it; a press anywhere else ends the edit. Its character
/// limit counts UTF-16 units, as players meet lengths elsewhere.
class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;   ///< Shows what was typed.
    Ref<Graphic> placeholder;  ///< Shown while it is empty.
    int characterLimit = 0;    ///< UTF-16 units; 0 for none.

    Event<const std::string&> onValueChanged;
    /// When it loses focus.
    Event<const std::string&> onEndEdit;
    /// When the player confirms it, before it loses focus.
    Event<const std::string&> onSubmit;

    const std::string& Value() const { return text_; }
    /// Cut to the limit, and without line breaks.
    void SetText(std::string_view text) { Change(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Change(text, false); }

    bool IsFocused() const;
    void Focus();
    void Unfocus();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    friend class TextEntry;

    void Change(std::string_view text, bool notify);
    void Show();

    std::string text_;
};

/// Typing, as the host hands it over: it goes to the focused field, if there is one. While one has focus, the input
/// devices hear of it, so that the keys type and don't drive the car. Reach it through Typing().
class TextEntry {
public:
    /// UTF-8, as a keyboard or an input method produces it.
    void Type(std::string_view text);
    /// Removes the last character.
    void Backspace();
    /// Confirms the field and ends the edit.
    void Submit();
    /// Puts this in place of the field's whole text.
    void Replace(std::string_view text);

    InputField* Focused() const { return focused_; }
    bool IsTyping() const { return focused_ != nullptr; }
    void Unfocus();

    /// A press on `hit` ends the edit of a field that doesn't hold it.
    void PressedOn(const Object* hit);

private:
    friend class InputField;

    Ref<InputField> focused_;
};

TextEntry& Typing();

/// The blinking bar at the end of a focused field's text. An input field puts one on its text.
class Caret : public Graphic {
public:
    Ref<InputField> field;
    float width = 3;  ///< Canvas units.
    float blinkSeconds = 0.5f;

    Caret() { raycastTarget = false; }

    void Paint(UiPainter& painter, const Rect& rect) const override;
};

}  // namespace slipline
