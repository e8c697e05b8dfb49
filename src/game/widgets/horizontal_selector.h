#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace slipline {

class Text;

/// A left/right chooser of one text among several, such as the game type: its arrows step through the texts with
/// wrap-around and tell whoever listens.
class KZ_UI_HorizontalSelector : public Component {
public:
    Ref<Text> selectorText;
    int value = 0;  ///< Index into `texts`.
    std::vector<std::string> texts;
    /// After Next and Prev, with the selector.
    Event<KZ_UI_HorizontalSelector&> onUpdate;

    void Next();
    void Prev();
    /// Takes the other selector's value without telling anyone.
    void UpdateValue(const KZ_UI_HorizontalSelector& otherSelector) { value = otherSelector.value; }

protected:
    void OnFrame() override;
};

}  // namespace slipline
