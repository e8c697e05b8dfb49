#pragma once

#include <vector>

#include "platform/core/color.h"
#include "vehicle/addons/other_addons.h"

namespace slipline {

class Camera;
class LensFlare;
class Light;
class ParticleSystem;
class QVX_Exhaust;

/// The add-on that collects a car's exhaust tips, inactive ones too, when it is created.
class QVX_Exhausts : public QVX_Addon<QVX_Exhausts> {
public:
    std::vector<Ref<QVX_Exhaust>> exhausts;

    const std::vector<Ref<QVX_Exhaust>>& Exhaust() const { return exhausts; }
    void GetAllExhausts();

protected:
    void OnCreate() override;
};

/// One exhaust tip: puffs smoke at low speed by throttle, shoots flames on an overrun pop or while nitrous burns,
/// lights the flame's light and scales its lens flare by the camera's angle.
class QVX_Exhaust : public QVX_Component {
public:
    Ref<Camera> mainCam;
    bool flameOnCutOff = false;    ///< Pop flames when the throttle lifts high in the rev range.
    Ref<ParticleSystem> particle;  ///< Smoke, on the same object.
    Ref<ParticleSystem> flame;
    Ref<slipline::Light> flameLight;
    Ref<LensFlare> lensFlare_SRP;
    float flareBrightness = 1;
    float finalFlareBrightness = 0;
    float flameTime = 0;  ///< s of the current pop.
    Color flameColor{1, 0, 0, 1};
    Color boostFlameColor{0, 0, 1, 1};
    float minEmission = 5, maxEmission = 20;  ///< Smoke particles a second.
    float minSize = 1, maxSize = 4;           ///< Smoke start size.
    float minSpeed = 0.1f, maxSpeed = 1;      ///< Smoke start speed, m/s.
    bool popping = false;                     ///< A flame is showing; the sound pops meanwhile.

    void FindMainCamera();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Smoke();
    void Flame();
    void FlareStep();
};

}  // namespace slipline
