#include "game/hud/nickname_text.h"

#include "game/profile/api.h"
#include "game/race/player_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

constexpr Vec2 kOffScreen{0, -5000};  ///< Canvas units: where the text waits while its point is behind the camera.

}  // namespace

Object* KZ_NicknameText3D::Anchor() const {
    if (!text) return nullptr;
    Object* const holder = text->object.Parent();
    return holder && holder->Get<Canvas>() ? holder : &text->object;
}

void KZ_NicknameText3D::OnCreate() {
    if (Object* const anchor = Anchor()) defLocation = anchor->LocalPosition();
    if (text) text->color.a = alpha;
}

void KZ_NicknameText3D::OnStart() { StartRoutine(ShowName()); }

Routine KZ_NicknameText3D::ShowName() {
    Clean();
    co_await Seconds(kNameDelay);
    playerManager = object.Get<KZ_PlayerManager>();
    if (!playerManager) co_return;
    // Another player's name comes with the first packet of their car's stream, which may come later than that.
    Until named([this] { return !playerManager || !playerManager->nickName.empty(); });
    co_await named;
    if (!playerManager) co_return;
    SetNick(playerManager->nickName);
    if (playerManager->nickName == KZ_API::GetPlayerName()) {
        // The player's own car, or a namesake's.
        Clean();
        if (Object* const anchor = Anchor()) anchor->SetActive(false);
    }
}

void KZ_NicknameText3D::SetNick(const std::string& nick) {
    if (text) text->text = nick;
}

void KZ_NicknameText3D::Clean() {
    if (text) text->text.clear();
}

void KZ_NicknameText3D::OnLateFrame() {
    Object* const anchor = Anchor();
    if (!anchor || !anchor->IsActive()) return;
    // Over the car's origin whichever way the car leans, facing the way the camera looks.
    const Camera* const camera = Camera::Main();
    anchor->SetPosition(object.Position() + kUp * defLocation.y);
    anchor->SetRotation(camera ? camera->object.Rotation() : kIdentity);

    RectTransform* const rect = text->object.Get<RectTransform>();
    const Canvas* const canvas = anchor->Get<Canvas>();
    if (!rect || !canvas || !camera) return;
    const Vec3 point = anchor->Position();
    const Vec3 screen = camera->WorldToScreen(point);
    if (screen.z <= camera->nearClip) {
        rect->anchoredPosition = kOffScreen;
        return;
    }
    // A metre upright at the text's point, in pixels, and from there in the canvas's units.
    const Vec3 above = camera->WorldToScreen(point + camera->object.Up());
    const float pixelsPerMetre = Distance(Vec2(screen), Vec2(above));
    const float scale = pixelsPerMetre / (unitsPerMetre * canvas->ScaleFactor());
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = canvas->ToCanvas(Vec2(screen));
    rect->scale = Vec2(scale);
}

}  // namespace slipline
