#pragma once

#include <string>

#include "platform/scene/ref.h"
#include "vehicle/core/component.h"

namespace slipline {

class CanvasGroup;
class Text;

/// The scene's passing message line: shows each informer text for a few seconds, one at a time, a new one in place
/// of the last. Put it above its panel, so that it keeps counting while the panel is hidden.
class QVX_UI_Informer : public QVX_UIComponent {
public:
    Ref<Text> informerText;
    Ref<CanvasGroup> cGroup;  ///< The message panel.
    float timer = 3;          ///< Seconds that a message stays.
    float time = 0;           ///< Seconds left.

    /// The registered one, else the first in the scene; null when there is none.
    static QVX_UI_Informer* Instance();

    /// Shows the text for `timer` seconds from now. Nothing without a text or panel.
    void Display(const std::string& text);

protected:
    void OnEnable() override;
    void OnFrame() override;
};

}  // namespace slipline
