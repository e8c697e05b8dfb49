#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class KZ_PlayerManager;
class Text;

/// The name of a car's player, floating over the car for everyone else in the room; on the player's own car, and on a
/// namesake's, it stays hidden. It sits on each player car's root.
///
/// The text's object holds a canvas of its own, and the text on it is drawn as a world text facing the way the camera
/// looks would be: each frame it goes where the point over the car projects to, sized for that distance.
class KZ_NicknameText3D : public Component {
public:
    static constexpr float kNameDelay = 0.5f;  ///< s after the start before the car's name is looked at.

    // Settings
    Ref<Text> text;             ///< On a canvas below the car: the object of the canvas is the text's point.
    float alpha = 0.75f;        ///< Of the text's colour.
    float unitsPerMetre = 100;  ///< The text's canvas units per metre at the text's point.

    // State
    Ref<KZ_PlayerManager> playerManager;
    Vec3 defLocation{0, 0, 0};  ///< m: where the text's point was authored, below the car.

    void SetNick(const std::string& nick);
    void Clean();

    /// The object that stands for the text in the world: the canvas that the text is drawn on.
    Object* Anchor() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Routine ShowName();
};

}  // namespace slipline
