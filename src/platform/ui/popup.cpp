/*
 * Spawn builds a popup as a named child with its own rectangle and label, then starts one tween
 * that lifts it, fades it and destroys it at the end. SpawnNumber formats a value and hands it to
 * Spawn, and LiveCount finds the popups again by their name.
 */
#include "platform/ui/popup.h"

#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/scene/object.h"
#include "platform/scene/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

/// Name of each popup object, so that they can be counted.
constexpr const char* kPopupName = "FloatingText";
/// Share of the life after which it starts to fade.
constexpr float kFadeFrom = 0.5f;

}  // namespace

void FloatingTextSpawner::Spawn(const std::string& text, Color tint) {
    Object& popup = object.AddChild(kPopupName);
    RectTransform& place = popup.Add<RectTransform>();
    const float across = scatter ? Random().Range(0.15f, 0.85f) : 0.5f;
    place.Place({across, 0.5f}, {0, 0}, textSize, {0.5f, 0.5f});
    Text& label = popup.Add<Text>();
    label.text = text;
    label.font = font;
    label.fontSize = fontSize;
    label.color = tint;
    label.horizontal = label.vertical = Text::Align::Center;
    label.wrap = false;

    const Ref<RectTransform> moving = place;
    const Ref<Text> fading = label;
    const float startY = place.anchoredPosition.y;
    const float opacity = tint.a;
    // Copied, so that the tween's steps use the value from the spawn and not later changes to the
    // component.
    const float height = rise;
    StartTween(popup.Life(), {.from = 0,
                              .to = 1,
                              .seconds = seconds,
                              .ease = Ease::Linear,
                              .time = TimeBase::Real,
                              .apply =
                                  [=](float progress) {
                                      if (!moving || !fading) return;
                                      moving->anchoredPosition.y = startY + height * Eased(Ease::Out, progress);
                                      // The tween itself is linear so that rise and fade can each
                                      // shape the progress their own way. At 0.75 the fade is
                                      // (0.75 - 0.5) / 0.5 = 0.5, so a tint alpha of 0.8 shows as
                                      // 0.4.
                                      const float fade = InverseLerp(kFadeFrom, 1, progress);
                                      fading->color.a = opacity * (1 - fade);
                                  },
                              .done = [&popup] { popup.Destroy(); }});
}

void FloatingTextSpawner::SpawnNumber(float value, int decimals, const std::string& prefix) {
    Spawn(prefix + Fixed(value, decimals));
}

int FloatingTextSpawner::LiveCount() const {
    int count = 0;
    for (const Object* child : object.Children()) count += child->name == kPopupName;
    return count;
}

}  // namespace slipline
