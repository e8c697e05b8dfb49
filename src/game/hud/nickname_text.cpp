#include "game/hud/nickname_text.h"

#include "game/race/player_manager.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/scene/routine.h"

namespace slipline {

void KZ_NicknameText3D::SetNick(const std::string& nick) {
    if (text) text->text = nick;
}

void KZ_NicknameText3D::Clean() { SetNick({}); }

void KZ_NicknameText3D::OnCreate() {
    if (!text) return;
    defLocation = text->object.LocalPosition();
    text->color = text->color.WithAlpha(alpha);
}

void KZ_NicknameText3D::OnStart() { StartRoutine(ShowName()); }

Routine KZ_NicknameText3D::ShowName() {
    Clean();
    co_await Seconds(kNameDelay);
    playerManager = object.Get<KZ_PlayerManager>();
    if (!playerManager || !text) co_return;
    // Whose car it is decides, not the name: two players may share one, and each should see the other's.
    if (!playerManager->IsRemoteCopy()) {
        Clean();
        text->object.SetActive(false);
        co_return;
    }
    named_ = true;
    SetNick(playerManager->nickName);
}

void KZ_NicknameText3D::OnLateFrame() {
    if (!text || !text->object.IsActive()) return;
    // The name arrives with the car's stream, and may come after the delay or change.
    if (named_ && playerManager && text->text != playerManager->nickName) SetNick(playerManager->nickName);
    Object& holder = text->object;
    holder.SetPosition(object.Position() + kUp * defLocation.y);
    const Camera* const camera = Camera::Main();
    holder.SetRotation(camera ? LookRotation(camera->object.Forward()) : kIdentity);
}

}  // namespace slipline
