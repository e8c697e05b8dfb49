#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class KZ_PlayerManager;
class WorldText;

/// The name that floats over another player's car: upright above the car whatever the car does, turned to the camera,
/// and kept off the player's own car, where it would only be in the way.
class KZ_NicknameText3D : public Component {
public:
    static constexpr float kNameDelay = 0.5f;  ///< s after the car starts, by when its owner's name has come.

    Ref<WorldText> text;  ///< On a child of the car.
    float alpha = 0.75f;
    Ref<KZ_PlayerManager> playerManager;
    Vec3 defLocation{0, 0, 0};  ///< The text's authored local position; its height is kept above the car's origin.

    void SetNick(const std::string& nick);
    void Clean();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Routine ShowName();

    bool named_ = false;  ///< Past the delay, and the car is someone else's.
};

}  // namespace slipline
