/*
 * Lets a vehicle find its optional add-ons, and lets the add-ons announce themselves. Both routes
 * meet in one cached reference per kind: an add-on's `ClaimSlot` writes it through the holder, and
 * a getter that finds it empty searches the holder's direct children. The getters can therefore be
 * called before an add-on has claimed its slot.
 */
#include "vehicle/addons/other_addons.h"

#include "vehicle/addons/fuel_tank.h"
#include "vehicle/addons/limiter.h"
#include "vehicle/addons/nos.h"
#include "vehicle/addons/recorder.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/camera/exterior_cameras.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/effects/body_tilt.h"
#include "vehicle/effects/exhaust.h"
#include "vehicle/effects/visuals.h"

namespace slipline {
namespace {

// A miss is not remembered: while the slot is empty every call searches the children again, so an
// add-on placed later is still found.
template <class T>
T* OnDirectChild(const Object& holder, Ref<T>& cache) {
    if (!cache) cache = QVX_TryGetComponentInChildren::Get<T>(holder);
    return cache;
}

}  // namespace

QVX_Nos* QVX_OtherAddons::Nos() { return OnDirectChild(object, nos_); }
QVX_Limiter* QVX_OtherAddons::Limiter() { return OnDirectChild(object, limiter_); }
QVX_FuelTank* QVX_OtherAddons::FuelTank() { return OnDirectChild(object, fuelTank_); }
QVX_Exhausts* QVX_OtherAddons::Exhausts() { return OnDirectChild(object, exhausts_); }
QVX_Visual_Dashboard* QVX_OtherAddons::Dashboard() { return OnDirectChild(object, dashboard_); }
QVX_WheelBlur* QVX_OtherAddons::WheelBlur() { return OnDirectChild(object, wheelBlur_); }
QVX_BodyTilt* QVX_OtherAddons::BodyTilt() { return OnDirectChild(object, bodyTilt_); }
QVX_Exterior_Cameras* QVX_OtherAddons::ExteriorCameras() { return OnDirectChild(object, exteriorCameras_); }
QVX_Recorder* QVX_OtherAddons::Recorder() { return OnDirectChild(object, recorder_); }
QVX_TrailerAttacher* QVX_OtherAddons::TrailAttacher() { return OnDirectChild(object, trailerAttacher_); }

// A claim overwrites the slot without a check, so of two add-ons of one kind the last to claim is
// the one the vehicle reaches.
void QVX_OtherAddons::Claim(QVX_Nos& nos) { nos_ = nos; }
void QVX_OtherAddons::Claim(QVX_Limiter& limiter) { limiter_ = limiter; }
void QVX_OtherAddons::Claim(QVX_FuelTank& fuelTank) { fuelTank_ = fuelTank; }
void QVX_OtherAddons::Claim(QVX_Exhausts& exhausts) { exhausts_ = exhausts; }
void QVX_OtherAddons::Claim(QVX_Visual_Dashboard& dashboard) { dashboard_ = dashboard; }
void QVX_OtherAddons::Claim(QVX_WheelBlur& wheelBlur) { wheelBlur_ = wheelBlur; }
void QVX_OtherAddons::Claim(QVX_BodyTilt& bodyTilt) { bodyTilt_ = bodyTilt; }
void QVX_OtherAddons::Claim(QVX_Exterior_Cameras& exteriorCameras) { exteriorCameras_ = exteriorCameras; }
void QVX_OtherAddons::Claim(QVX_Recorder& recorder) { recorder_ = recorder; }
void QVX_OtherAddons::Claim(QVX_TrailerAttacher& trailerAttacher) { trailerAttacher_ = trailerAttacher; }

// Defined here because the cast down to `Self` needs the complete add-on type; the cast also picks
// the matching `Claim` overload.
template <class Self>
bool QVX_Addon<Self>::ClaimSlot(QVX_CarController& vehicle) {
    QVX_OtherAddons* const holder = vehicle.OtherAddonsManager();
    if (!holder) return false;
    holder->Claim(static_cast<Self&>(*this));
    return true;
}

// The header only declares `ClaimSlot`, so a new kind of add-on needs its own line here or the
// program fails to link.
template class QVX_Addon<QVX_Nos>;
template class QVX_Addon<QVX_Limiter>;
template class QVX_Addon<QVX_FuelTank>;
template class QVX_Addon<QVX_Exhausts>;
template class QVX_Addon<QVX_Visual_Dashboard>;
template class QVX_Addon<QVX_WheelBlur>;
template class QVX_Addon<QVX_BodyTilt>;
template class QVX_Addon<QVX_Exterior_Cameras>;
template class QVX_Addon<QVX_Recorder>;
template class QVX_Addon<QVX_TrailerAttacher>;

}  // namespace slipline
