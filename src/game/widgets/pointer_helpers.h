#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

class Button;
class Slider;
class Text;

/// Lets a key press a button: the UI's "Submit" (Return, the gamepad's south button) confirms a panel.
class KZ_UIKeyEnter : public Component {
public:
    std::string inputName = "Submit";  ///< One of the UI's named buttons; empty for none.
    Ref<Button> button;

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Shows a box of information beside the pointer while it hovers over this object.
class KZ_UIShowInfoOnMouseEnter : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    Ref<Object> info;
    float offsetX = 135;  ///< Canvas units from the pointer, to the right (or left) of it.
    float offsetY = -50;  ///< Canvas units from the pointer, upwards.

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    Vec2 pointer_{0, 0};  ///< Screen pixels from the top left.
};

/// Writes a slider's value into a label, however it was set.
class KZ_UISliderTextReader : public Component {
public:
    Ref<Slider> slider;  ///< Else the slider of a parent.
    Ref<Text> text;      ///< Else a label below it.
    int decimals = 1;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float shown_ = 0;
    bool showing_ = false;
};

/// Changes a button's label colour while the pointer is over it, so that it reads on a lit face.
class KZ_UI_ButtonTextHighlighter : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    Ref<Text> text;                   ///< Else a label below it.
    Color defaultTextColor = kWhite;  ///< Replaced by the label's own colour when created.
    Color targetTextColor = kBlack;
    bool hovering = false;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Reset();
};

}  // namespace slipline
