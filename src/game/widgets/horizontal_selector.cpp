#include "game/widgets/horizontal_selector.h"

#include "platform/ui/text.h"

namespace slipline {

// Steps an index through a list of texts and raises an event, while OnFrame brings the label in
// line with the index, so a value set by UpdateValue shows too.
void KZ_UI_HorizontalSelector::Next() {
    const int count = static_cast<int>(texts.size());
    value = value + 1 >= count ? 0 : value + 1;
    onUpdate.Raise(*this);
}

void KZ_UI_HorizontalSelector::Prev() {
    const int count = static_cast<int>(texts.size());
    // With three texts, 0 goes back to 2; with none, the index stays 0 instead of becoming -1.
    value = value - 1 < 0 ? std::max(count - 1, 0) : value - 1;
    onUpdate.Raise(*this);
}

void KZ_UI_HorizontalSelector::OnFrame() {
    if (!selectorText || value < 0 || value >= static_cast<int>(texts.size())) return;
    if (selectorText->text != texts[value]) selectorText->text = texts[value];
}

}  // namespace slipline
