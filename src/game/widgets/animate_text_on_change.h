#pragma once

#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/scene/object.h"

namespace slipline {

class Animator;
class RectTransform;
class Text;

/// Draws the eye to a label whose text changes, such as a score or the coins: it plays an animation, tints the label
/// (red when a number fell) and shakes it, then eases the colour back.
class KZ_AnimateTextOnChange : public Component {
public:
    Ref<Text> text;      ///< On the same object.
    Ref<Animator> anim;  ///< On the same object, optional; its first clip is played on a change.
    bool changeColorOnChange = false;
    bool changeColorToRedOnLowerValue = false;
    bool permanent = false;  ///< Keeps the changed colour instead of easing back.
    bool shake = false;
    bool shakeOnEnable = false;
    bool shakeOnColorChange = false;
    float damageTime = 0.1f;  ///< s that a shake lasts.
    float shakeRange = 20;    ///< Canvas units, across the whole shake.
    Color color = kWhite;     ///< Of a changed label, with changeColorOnChange.

    Color defColor;
    std::string oldText;
    Color oldColor;
    Vec2 orgPosition{0, 0};  ///< Anchored position at rest.
    Quat orgRotation;

    void Shake();
    /// The number in a text, or 0 when it holds none.
    static float StringToFloat(std::string_view stringValue);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    Routine ShakeNum();
    /// The anchored position, or the local position of an object without a rectangle.
    Vec2 Position() const;
    void SetPosition(Vec2 position);

    Ref<RectTransform> rect_;
};

}  // namespace slipline
