/*
 * Keeps a UI tag over a car: Initialize picks the player, and each late frame then refreshes the
 * name, projects the marked point onto the canvas and sets the opacity from the camera's distance.
 */
#include "game/hud/name_tag.h"

#include "game/hud/canvas_manager.h"
#include "game/race/player_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

constexpr Vec2 kOffScreen{0, -5000};  ///< Canvas units: where the tag waits while its car is behind the camera.
constexpr float kFadeSteepness = 5;   ///< The tag starts fading at 1 - 1/5 of the fade distance.

}  // namespace

void KZ_PlayerNameTag::Initialize(KZ_PlayerManager& named) { player = named; }

float KZ_PlayerNameTag::AlphaAt(float distance) {
    // Full until 40 m, then a straight fall to zero: at 45 m, 5 - 5 * 0.9 gives 0.5.
    return std::clamp(kFadeSteepness - kFadeSteepness * std::clamp(distance / kFadeDistance, 0.f, 1.f), 0.f, 1.f);
}

void KZ_PlayerNameTag::OnLateFrame() {
    if (!player) return;
    if (playerName && playerName->text != OwnerNickname(*player)) playerName->text = OwnerNickname(*player);
    const Camera* const camera = Camera::Main();
    RectTransform* const rect = object.Get<RectTransform>();
    const Canvas* const canvas = rect ? rect->GetCanvas() : nullptr;
    if (!camera || !canvas) return;
    const Vec3 marked = player->object.Position() + offset;
    const Vec3 screen = camera->WorldToScreen(marked);
    // A point behind the camera still projects to some x and y, so only the depth tells that the
    // tag must be parked.
    rect->anchoredPosition = screen.z > 0 ? canvas->ToCanvas({screen.x, screen.y}) : kOffScreen;
    if (cGroup) cGroup->alpha = AlphaAt(Distance(camera->object.Position(), marked));
}

}  // namespace slipline
