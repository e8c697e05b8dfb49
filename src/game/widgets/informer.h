#pragma once

#include <string>

#include "platform/scene/object.h"

namespace slipline {

class Animator;
class Text;

/// The game's one message line, kept across scene loads: "Not enough coins", a new name, a board that is switched
/// off. Each message shows for two seconds; a later one doesn't lengthen an earlier one's time.
class KZ_UIInformer : public Component {
public:
    static constexpr float kShowSeconds = 2;

    Ref<Text> infoText;      ///< The text on the same object when not set.
    Ref<Animator> animator;  ///< Plays its "Info" clip with each message, when there is one.

    /// The message line that came first; null before any.
    static KZ_UIInformer* Instance();

    void Info(const std::string& info);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine ClearLater();
};

}  // namespace slipline
