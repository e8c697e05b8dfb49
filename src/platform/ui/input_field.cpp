/*
 * Keeps a field's one-line text and the shared focus that decides which field receives typing.
 * TextEntry turns each edit into a whole new string and hands it to SetText, so that cleaning, the
 * limit, the display and the change event all happen in Change. Gaining and losing focus also
 * switches the input devices in and out of text entry. The caret reads the same focus and finds
 * its place from the text's own layout.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/input/devices.h"
#include "platform/scene/object.h"
#include "platform/ui/painter.h"

namespace slipline {
namespace {

/// Canvas units between the last character and the caret.
constexpr float kCaretGap = 2;

/// Without line breaks or other control characters, which a one-line field can't show.
std::string Printable(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        // The cast matters where char is signed: bytes from 0x80 up would count as negative and
        // every multi-byte UTF-8 character would be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept.push_back(c);
    }
    return kept;
}

}  // namespace

bool InputField::IsFocused() const { return Typing().focused_ == this; }

void InputField::Focus() {
    if (!IsActiveAndEnabled() || !IsInteractable() || IsFocused()) return;
    // The old field has to end its edit first, because that switches text entry off; done after
    // the lines below, it would undo them.
    Typing().Unfocus();
    Typing().focused_ = *this;
    // The keys now type, and no longer drive.
    Devices().SetTextEntry(true);
}

void InputField::Unfocus() {
    if (!IsFocused()) return;
    // Cleared before the event, so a handler that calls Unfocus again returns at the check above
    // and the event isn't raised twice.
    Typing().focused_ = nullptr;
    Devices().SetTextEntry(false);
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::OnCreate() {
    // The caret sits on the text's own object because it reads the Text beside it when painting.
    if (textComponent && !textComponent->object.Get<Caret>()) textComponent->object.Add<Caret>().field = *this;
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

void InputField::Change(std::string_view text, bool notify) {
    std::string changed = Printable(text);
    // Cut after cleaning, so that dropped control characters don't use up the limit.
    if (characterLimit > 0) changed = TruncateUtf16(changed, characterLimit);
    // Compared in its final form: typing past a full field changes nothing and raises no event.
    if (changed == text_) return;
    text_ = std::move(changed);
    Show();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void TextEntry::Type(std::string_view text) {
    if (InputField* const field = focused_) field->SetText(field->text_ + std::string(text));
}

void TextEntry::Backspace() {
    InputField* const field = focused_;
    if (!field || field->text_.empty()) return;
    std::string shorter = field->text_;
    // Back over continuation bytes to the start of the last character.
    std::size_t end = shorter.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(shorter[end]) & 0xc0) == 0x80) --end;
    // For "aé", three bytes, `end` steps from 2 back to 1 and only the "a" is left.
    shorter.resize(end);
    field->SetText(shorter);
}

void TextEntry::Submit() {
    if (InputField* const field = focused_) {
        // Unfocus raises onEndEdit as well, so a confirmed edit reports both, this one first.
        field->onSubmit.Raise(field->text_);
        field->Unfocus();
    }
}

void TextEntry::Replace(std::string_view text) {
    if (InputField* const field = focused_) field->SetText(text);
}

void TextEntry::Unfocus() {
    if (InputField* const field = focused_) field->Unfocus();
    focused_ = nullptr;
}

void TextEntry::PressedOn(const Object* hit) {
    InputField* const field = focused_;
    // A press that hits nothing ends the edit too.
    if (field && !(hit && hit->IsWithin(field->object))) Unfocus();
}

TextEntry& Typing() { return Shared<TextEntry>(); }

void Caret::Paint(UiPainter& painter, const Rect& rect) const {
    const Text* const text = object.Get<Text>();
    if (!field || !field->IsFocused() || !text || !text->font) return;
    // With 0.5 the bar shows for the first half of each second and is hidden for the other.
    if (std::fmod(Time::RealNow(), 2.0 * blinkSeconds) >= blinkSeconds) return;
    const float scale = painter.LocalScale();
    // The layout is in the text's local units, so the box is divided by the scale here and the
    // results are multiplied back below.
    const TextLayout& layout = text->Layout(rect.Size() / scale);
    const float share[] = {0, 0.5f, 1};
    const float lineHeight = text->font->LineHeight() * layout.fontSize * text->lineSpacing;
    const float lineWidth = layout.lines.empty() ? 0 : layout.lines.back().width;
    const float lines = std::max(1.f, static_cast<float>(layout.lines.size()));
    const Vec2 box = rect.Size() / scale;
    // The top of the last line. At scale 1, two lines of 20 centred in a box of 100 start 30 down,
    // so the last one starts 50 down.
    const float top = rect.max.y - (box.y - lines * lineHeight) * share[static_cast<int>(text->vertical)] * scale -
                      (lines - 1) * lineHeight * scale;
    const float x =
        rect.min.x + ((box.x - lineWidth) * share[static_cast<int>(text->horizontal)] + lineWidth + kCaretGap) * scale;
    painter.Quad({{x, top - lineHeight * scale}, {x + width * scale, top}}, text->EffectiveColor());
}

}  // namespace slipline
