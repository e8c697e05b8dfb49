/*
 * Builds the touch controls for driving and the message line as two canvases of their own.
 * BuildMobileControls makes the four kinds of widget from shared helpers and stores them in a
 * QVX_MobileInputs component, which decides when the canvas shows. The steering buttons, the wheel
 * and the stick occupy the same corner, so the wheel and the stick start hidden. The faces are two
 * textures drawn in code, cached by name and coloured by each image's tint.
 */
#include "content/screens/mobile_controls.h"

#include <memory>
#include <string>

#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "vehicle/ui/informer.h"
#include "vehicle/ui/joystick.h"
#include "vehicle/ui/mobile_inputs.h"
#include "vehicle/ui/steering_wheel_controller.h"
#include "vehicle/ui/ui_controller.h"

namespace slipline {
namespace {

/// Canvas units: a thumb's margin from the screen's edges, and the gap between two controls.
constexpr float kMargin = 64;
constexpr float kGap = 36;

/// A control's place: a corner of the screen, the offset of its own matching corner from there, and its size.
struct Placement {
    // Zero is the left or bottom edge and one the right or top, so a control on the right needs a
    // negative x offset to move into the screen.
    Vec2 anchor;
    Vec2 position;
    Vec2 size;
};

// Left thumb: steering. Right thumb: pedals, with the handbrake and nitrous beside and above them.
constexpr Vec2 kStepButton{230, 230};
constexpr Placement kLeftButton{{0, 0}, {kMargin, kMargin}, kStepButton};
// Starts where the left button ends plus the gap: 64 + 230 + 36 = 330 units from the edge.
constexpr Placement kRightButton{{0, 0}, {kMargin + kStepButton.x + kGap, kMargin}, kStepButton};
// The wheel and the stick lie over the two step buttons, so no two kinds of steering can be shown
// together.
constexpr Placement kWheel{{0, 0}, {kMargin, kMargin}, {430, 430}};
constexpr Placement kStick{{0, 0}, {kMargin + 20, kMargin + 20}, {380, 380}};
constexpr float kStickHandle = 170;
constexpr Placement kThrottle{{1, 0}, {-kMargin, kMargin}, {230, 330}};
// The offsets count from the right edge: the throttle covers 64 to 294, the brake starts at 330
// and the handbrake at 596. Widening a pedal means changing the 230 in the offsets of those to its
// left.
constexpr Placement kBrake{{1, 0}, {-(kMargin + 230 + kGap), kMargin}, {230, 230}};
constexpr Placement kHandbrake{{1, 0}, {-(kMargin + 2 * 230 + 2 * kGap), kMargin}, {200, 170}};
// Narrower than the throttle under it, to stay clear of the boards' side panel that opens above the pedals.
constexpr Placement kNitrous{{1, 0}, {-kMargin, kMargin + 330 + kGap}, {196, 150}};

/// A soft-edged disc, or a ring with three spokes: the faces of the controls, white so that a tint colours them.
TextureRef RoundTexture(bool wheel) {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Texture>(wheel ? "SteeringWheelFace" : "ControlDisc", IVec2{kSize, kSize},
                                             Texture::Filter::Linear, Texture::Wrap::Clamp);
    const Vec2 centre{kSize / 2.f, kSize / 2.f};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured from the middle of the texel, which keeps the face symmetrical: the offsets
            // run from -63.5 to 63.5.
            const Vec2 offset = Vec2{x + 0.5f, y + 0.5f} - centre;
            const float radius = Length(offset) / (kSize / 2.f);
            // The radius is 1 at the texture's edge, so the disc fades out over its last 1.5
            // texels. At a radius of 0.99 the alpha is 0.01 * 128 / 3, about 0.43; below about
            // 0.977 it is clamped to 1.
            float alpha = Clamp01((1 - radius) * kSize / 3);
            if (wheel) {
                // The rim is centred on 0.8 of the radius and reaches 0.16 to either side, from
                // 0.64 to 0.96, with the same soft edge. The spokes end at 0.8, inside the rim, so
                // no gap shows between them.
                const float ring = Clamp01((0.16f - std::abs(radius - 0.8f)) * kSize / 3);
                // Spokes to the left, the right and down, as on a car's wheel; a hub in the middle.
                const bool spoke = (std::abs(offset.y) < kSize * 0.05f && radius < 0.8f) ||
                                   (offset.y > 0 && std::abs(offset.x) < kSize * 0.05f && radius < 0.8f);
                alpha = std::max({ring, spoke ? 1.f : 0.f, radius < 0.22f ? 1.f : 0.f}) * alpha;
            }
            texture->SetPixel(x, y, kWhite.WithAlpha(alpha));
        }
    }
    return texture;
}

// Makes a tinted round face at a placement. Controls with the same face share one cached texture,
// drawn on first use, so a colour belongs in the image and never in the texture. The cache key has
// to differ for each shape.
Object& AddPanel(Object& parent, const char* name, const Placement& place, Color color, bool wheel = false) {
    Object& panel = parent.AddChild(name);
    panel.Add<RectTransform>().Place(place.anchor, place.position, place.size);
    Image& image = panel.Add<Image>();
    image.color = color;
    image.texture =
        Resources::Cached(wheel ? "SteeringWheelFace" : "ControlDisc", [wheel] { return RoundTexture(wheel); });
    return panel;
}

void AddLabel(Object& parent, const MobileControlsStyle& style, std::string text, float size) {
    if (!style.font) return;
    Object& label = parent.AddChild("Label");
    label.Add<RectTransform>().Fill();
    Text& caption = label.Add<Text>();
    caption.text = std::move(text);
    caption.font = style.font;
    caption.fontSize = size;
    caption.color = style.label;
    caption.horizontal = Text::Align::Center;
    caption.wrap = false;
}

// Makes a round button whose disc is also the graphic that the Button component acts on. The
// returned QVX_UIController is the part that the inputs keep, so the caller has to store it in the
// matching field.
Ref<QVX_UIController> AddPedal(Object& parent, const char* name, const Placement& place, Color color,
                               const MobileControlsStyle& style, const char* label) {
    Object& panel = AddPanel(parent, name, place, color);
    Button& button = panel.Add<Button>();
    button.targetGraphic = panel.Get<Image>();
    AddLabel(panel, style, label, 44);
    return panel.Add<QVX_UIController>();
}

}  // namespace

Object& BuildMobileControls(Object& parent, const MobileControlsStyle& style) {
    Object& canvasObject = parent.AddChild("MobileControls");
    Canvas& canvas = canvasObject.Add<Canvas>();
    canvas.sortOrder = 10;

    // A sibling of the canvas and not its child: the canvas is hidden below, and inputs inside it
    // would be switched off along with it and could never show it.
    QVX_MobileInputs& inputs = parent.AddChild("MobileInputs").Add<QVX_MobileInputs>();
    inputs.mobileCanvas = canvasObject;
    // Hidden until the inputs' first frame shows it, so that a player without a touch screen never sees it flash.
    canvasObject.SetActive(false);
    inputs.left = AddPedal(canvasObject, "Left", kLeftButton, style.pad, style, "\u25C0");
    inputs.right = AddPedal(canvasObject, "Right", kRightButton, style.pad, style, "\u25B6");
    inputs.throttle = AddPedal(canvasObject, "Throttle", kThrottle, style.accent.WithAlpha(0.8f), style, "GAS");
    inputs.brake = AddPedal(canvasObject, "Brake", kBrake, style.pad, style, "BRAKE");
    inputs.ebrake = AddPedal(canvasObject, "Handbrake", kHandbrake, style.pad, style, "HAND");
    inputs.nos = AddPedal(canvasObject, "Nitrous", kNitrous, style.pad, style, "NOS");

    Object& wheel = AddPanel(canvasObject, "SteeringWheel", kWheel, style.label.WithAlpha(0.75f), true);
    wheel.Add<CanvasGroup>();
    inputs.steeringWheel = wheel.Add<QVX_UI_SteeringWheelController>();
    // Hidden together with the stick further down, which leaves the Left and Right buttons as the
    // steering that shows until another kind is chosen.
    wheel.SetActive(false);

    Object& stick = AddPanel(canvasObject, "Joystick", kStick, style.pad);
    Object& handle = AddPanel(stick, "Handle", {{0.5f, 0.5f}, {0, 0}, {kStickHandle, kStickHandle}}, style.accent);
    handle.Get<RectTransform>()->pivot = {0.5f, 0.5f};
    // The knob lets the touch through to the stick's disc under it, where the joystick component
    // sits.
    handle.Get<Image>()->raycastTarget = false;
    QVX_UI_Joystick& joystick = stick.Add<QVX_UI_Joystick>();
    joystick.backgroundSprite = stick.Get<RectTransform>();
    joystick.handleSprite = handle.Get<RectTransform>();
    inputs.joystick = joystick;
    stick.SetActive(false);
    return canvasObject;
}

Object& BuildInformer(Object& parent, const MobileControlsStyle& style) {
    Object& holder = parent.AddChild("Informer");
    // Above the driving controls' canvas, which has 10, so a message is never drawn under a pedal.
    holder.Add<Canvas>().sortOrder = 20;
    Object& panel = holder.AddChild("InformerPanel");
    panel.Add<RectTransform>().Place({0.5f, 1}, {0, -140}, {1100, 96}, {0.5f, 1});
    panel.Add<Image>().color = style.pad;
    CanvasGroup& group = panel.Add<CanvasGroup>();
    // The strip lies across the top of the screen, and without this it would take taps meant for
    // what is under it.
    group.blocksPointers = false;

    Object& line = panel.AddChild("InformerText");
    line.Add<RectTransform>().Fill(24, 0, 24, 0);
    Text& text = line.Add<Text>();
    text.font = style.font;
    text.fontSize = 40;
    text.color = style.label;
    text.horizontal = Text::Align::Center;
    text.overflow = Text::Overflow::Shrink;
    Animator& animator = line.Add<Animator>();
    // The line grows from 85% to full size within a quarter of a second; the curve's last key
    // matches the clip's length.
    animator.clips.push_back({.name = "Show", .seconds = 0.25f, .scale = Curve{{0, 0.85f}, {0.25f, 1}}});

    // The component sits on the holder, which stays active, while the panel inside it starts
    // hidden; on the panel itself it would be switched off too.
    QVX_UI_Informer& informer = holder.Add<QVX_UI_Informer>();
    informer.informerText = text;
    informer.cGroup = group;
    panel.SetActive(false);
    return holder;
}

}  // namespace slipline
