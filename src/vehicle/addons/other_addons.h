#pragma once

#include "vehicle/core/component.h"

namespace slipline {

class QVX_Nos;
class QVX_Limiter;
class QVX_FuelTank;
class QVX_Exhausts;
class QVX_Visual_Dashboard;
class QVX_WheelBlur;
class QVX_BodyTilt;
class QVX_Exterior_Cameras;
class QVX_Recorder;
class QVX_TrailerAttacher;

/// The holder through which a vehicle reaches its optional add-ons, each on one of the holder's direct children.
class QVX_OtherAddons : public QVX_SinglePart<QVX_OtherAddons> {
public:
    QVX_Nos* Nos();
    QVX_Limiter* Limiter();
    QVX_FuelTank* FuelTank();
    QVX_Exhausts* Exhausts();
    QVX_Visual_Dashboard* Dashboard();
    QVX_WheelBlur* WheelBlur();
    QVX_BodyTilt* BodyTilt();
    QVX_Exterior_Cameras* ExteriorCameras();
    QVX_Recorder* Recorder();
    /// The hitch at the vehicle's tail.
    QVX_TrailerAttacher* TrailAttacher();

    /// Fill the slot of an add-on's kind.
    void Claim(QVX_Nos& nos);
    void Claim(QVX_Limiter& limiter);
    void Claim(QVX_FuelTank& fuelTank);
    void Claim(QVX_Exhausts& exhausts);
    void Claim(QVX_Visual_Dashboard& dashboard);
    void Claim(QVX_WheelBlur& wheelBlur);
    void Claim(QVX_BodyTilt& bodyTilt);
    void Claim(QVX_Exterior_Cameras& exteriorCameras);
    void Claim(QVX_Recorder& recorder);
    void Claim(QVX_TrailerAttacher& trailerAttacher);

private:
    Ref<QVX_Nos> nos_;
    Ref<QVX_Limiter> limiter_;
    Ref<QVX_FuelTank> fuelTank_;
    Ref<QVX_Exhausts> exhausts_;
    Ref<QVX_Visual_Dashboard> dashboard_;
    Ref<QVX_WheelBlur> wheelBlur_;
    Ref<QVX_BodyTilt> bodyTilt_;
    Ref<QVX_Exterior_Cameras> exteriorCameras_;
    Ref<QVX_Recorder> recorder_;
    Ref<QVX_TrailerAttacher> trailerAttacher_;
};

/// Base of the add-ons: each claims its slot in the vehicle's holder, and is disabled when the vehicle has none.
template <class Self>
class QVX_Addon : public QVX_Component {
protected:
    bool ClaimSlot(QVX_CarController& vehicle) override;
};

}  // namespace slipline
