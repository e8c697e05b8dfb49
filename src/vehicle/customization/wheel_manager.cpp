/*
 * Swaps the visible wheels of a car and fits its wheel colliders to them. A choice arrives from
 * the loadout in Initialize, or as an index through Choose, and Entry turns it into a template of
 * the list. Both ChangeWheels overloads measure their wheel and hand Fit a way to copy it, and Fit
 * does the work on each wheel model. Restore takes the same path with the hidden stock clone as
 * its source. That clone has to exist before the first swap, because Fit puts its copies under the
 * very model the clone is taken from.
 */
#include "vehicle/customization/wheel_manager.h"

#include "platform/physics/wheel_collider.h"
#include "platform/scene/object.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/customization/loadout.h"
#include "vehicle/settings/changable_wheels.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {

Object* QVX_VehicleUpgrade_WheelManager::DefaultWheelObj() {
    if (defaultWheelObj) return defaultWheelObj;
    QVX_CarController* const vehicle = CarController();
    if (!vehicle || vehicle->AllWheelColliders().empty()) return nullptr;
    const QVX_WheelCollider* const first = vehicle->AllWheelColliders().front();
    const Object* const model = first ? first->wheelModel.Get() : nullptr;
    if (!model) return nullptr;
    Object& clone = model->Clone(&object);
    clone.name = "Default Wheel";
    // The pose and scale that the model had on the car are dropped, so the clone starts neutral
    // wherever Fit later places a copy of it.
    clone.SetLocalPose({});
    clone.SetLocalScale(kOne);
    clone.SetActive(false);
    defaultWheelObj = clone;
    return defaultWheelObj;
}

const Template* QVX_VehicleUpgrade_WheelManager::Entry(int index, bool report) {
    const QVX_ChangableWheels* const list = QVXChangableWheels();
    // A list entry whose template is null counts as missing, just like an index out of range.
    if (list && index >= 0 && index < static_cast<int>(list->wheels.size()) && list->wheels[index].wheel) {
        return &list->wheels[index].wheel;
    }
    if (report) Log::Error("QVX_ChangableWheels doesn't have that wheelIndex numbered {}", index);
    return nullptr;
}

void QVX_VehicleUpgrade_WheelManager::Initialize() {
    // This call comes before anything is put on, so that the clone shows the stock wheel and not a
    // copy added by Fit.
    if (Object* const stock = DefaultWheelObj()) stock->SetActive(false);
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    wheelIndex = loadout->wheel;
    if (wheelIndex == -1) return Restore();
    // An index that the list doesn't have selects nothing.
    if (const Template* const entry = Entry(wheelIndex, true)) {
        ChangeWheels(*entry, true);
    } else {
        wheelIndex = -1;
    }
}

void QVX_VehicleUpgrade_WheelManager::UpdateWheel(int index) {
    // Choose also returns false for -1, so clearing the index this way neither refreshes nor
    // saves.
    if (!Choose(index)) return;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_WheelManager::UpdateWheelWithoutSave(int index) { Choose(index); }

bool QVX_VehicleUpgrade_WheelManager::Choose(int index) {
    if (index == -1) {
        wheelIndex = -1;
        return false;
    }
    // An index that the list doesn't have changes nothing, the choice included.
    const Template* const entry = Entry(index, true);
    if (!entry) return false;
    wheelIndex = index;
    ChangeWheels(*entry, true);
    return true;
}

void QVX_VehicleUpgrade_WheelManager::Restore() {
    Object* const stock = DefaultWheelObj();
    if (!stock) {
        // Without a stock wheel to go back to, the list's first entry stands in for it.
        wheelIndex = 0;
        if (const Template* const entry = Entry(0, false)) ChangeWheels(*entry, true);
        return;
    }
    // The stock wheels are on: nothing of the list is chosen.
    wheelIndex = -1;
    // ChangeWheels ignores an object that is inactive itself, so the clone is switched on for the
    // call and hidden again after it.
    stock->ForEachInTree([](Object& part) { part.SetActive(true); });
    ChangeWheels(stock, true);
    stock->SetActive(false);
}

void QVX_VehicleUpgrade_WheelManager::ChangeWheels(const Template& wheel, bool applyRadius) {
    if (!wheel) return;
    // Stays 0 if nothing is measured, and Fit then leaves the collider radius alone.
    float radius = 0;
    wheel.Inspect([&](Object& root) { radius = QVX_GetBounds::MaxBoundsExtent(root); });
    Fit(
        wheel.Name(), [&](Object& model) -> Object& { return wheel.Instantiate(model); }, radius, applyRadius);
}

void QVX_VehicleUpgrade_WheelManager::ChangeWheels(Object* wheel, bool applyRadius) {
    if (!wheel || !wheel->IsActiveSelf()) return;
    const float radius = QVX_GetBounds::MaxBoundsExtent(*wheel);
    Fit(
        wheel->name,
        [wheel](Object& model) -> Object& {
            Object& copy = wheel->Clone(&model);
            copy.SetActive(true);
            return copy;
        },
        radius, applyRadius);
}

void QVX_VehicleUpgrade_WheelManager::Fit(const std::string& name, const std::function<Object&(Object& model)>& copy,
                                          float radius, bool applyRadius) {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle || vehicle->AllWheelColliders().empty()) return;
    for (const Ref<QVX_WheelCollider>& part : vehicle->AllWheelColliders()) {
        Object* const model = part ? part->wheelModel.Get() : nullptr;
        if (!model) continue;
        // A copy of the same wheel that an earlier change hid is shown again, so that a car that is enabled over and
        // over doesn't pile up copies of its stock wheel.
        Object* const earlier = model->FindChild(name);
        // The children are listed before the new copy is made, so the loop hides the old looks
        // only. An earlier copy is among them, which is why it is switched on after the loop.
        const std::vector<Object*> children = model->Children();
        for (Object* const child : children) child->SetActive(false);
        if (earlier) {
            earlier->SetActive(true);
        } else {
            Object& made = copy(*model);
            // FindChild looks for this name on the next change, so a copy under another name would
            // never be reused.
            made.name = name;
            made.SetLocalPose({});
            made.SetActive(true);
            // Right-hand wheels show the mirror image.
            const Vec3 scale = made.LocalScale();
            // A scale of (1, 1, 1) becomes (-1, 1, 1) at a positive local x. This happens only
            // when the copy is made; flipping a reused copy again would undo the mirroring.
            if (part->object.LocalPosition().x > 0) made.SetLocalScale({-scale.x, scale.y, scale.z});
        }
        WheelCollider* const collider = part->WheelCollider();
        if (applyRadius && collider && radius > 0) collider->radius = radius;
    }
}

}  // namespace slipline
