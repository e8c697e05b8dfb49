/*
 * Turns a vehicle's customization into JSON text and back, and copies each manager's current
 * choices into the record that is saved. Two field lists name the keys once; a writer visitor and
 * a reader visitor walk them, so both directions use the same keys. Parse returns a loadout only
 * after its type and range checks pass, so a half-read record does not get out. The setup record
 * is a nested object, handled in a second pass.
 */
#include "vehicle/customization/loadout.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/json.h"
#include "vehicle/customization/managers.h"

namespace slipline {
namespace {

// Limits of what a suspension can be at all; a car's own sliders stay well inside them.
constexpr float kLongestTravel = 1;  ///< m.

/// Visits the setup record's fields in declaration order, which is the order of the saved keys.
template <class Data, class Visit>
void SetupFields(Data& d, Visit&& visit) {
    // Data is deduced as const for ToJson and as mutable for Parse, so one list serves both. A
    // field left out here is neither saved nor loaded, and a renamed key makes older text fall
    // back to the default without an error.
    visit("initialized", d.initialized);
    visit("suspensionDistanceFront", d.suspensionDistanceFront);
    visit("suspensionDistanceRear", d.suspensionDistanceRear);
    visit("suspensionSpringForceFront", d.suspensionSpringForceFront);
    visit("suspensionSpringForceRear", d.suspensionSpringForceRear);
    visit("suspensionDamperFront", d.suspensionDamperFront);
    visit("suspensionDamperRear", d.suspensionDamperRear);
    visit("suspensionTargetFront", d.suspensionTargetFront);
    visit("suspensionTargetRear", d.suspensionTargetRear);
    visit("cambersFront", d.cambersFront);
    visit("cambersRear", d.cambersRear);
    visit("gearShiftingThreshold", d.gearShiftingThreshold);
    visit("clutchThreshold", d.clutchThreshold);
    visit("counterSteering", d.counterSteering);
    visit("steeringLimiter", d.steeringLimiter);
    visit("ABS", d.ABS);
    visit("ESP", d.ESP);
    visit("TCS", d.TCS);
    visit("SH", d.SH);
    visit("NOS", d.NOS);
    visit("revLimiter", d.revLimiter);
    visit("automaticTransmission", d.automaticTransmission);
    visit("headlightColor", d.headlightColor);
    visit("wheelSmokeColor", d.wheelSmokeColor);
}

/// The loadout's own fields in declaration order, the setup record aside.
template <class Loadout, class Visit>
void LoadoutFields(Loadout& l, Visit&& visit) {
    visit("paint", l.paint);
    visit("spoiler", l.spoiler);
    visit("siren", l.siren);
    visit("wheel", l.wheel);
    visit("engineLevel", l.engineLevel);
    visit("handlingLevel", l.handlingLevel);
    visit("brakeLevel", l.brakeLevel);
    visit("speedLevel", l.speedLevel);
    visit("decalIndexFront", l.decalIndexFront);
    visit("decalIndexBack", l.decalIndexBack);
    visit("decalIndexLeft", l.decalIndexLeft);
    visit("decalIndexRight", l.decalIndexRight);
    visit("neonIndex", l.neonIndex);
}

Json ColorJson(Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

struct Writer {
    Json& out;
    template <class T>
    void operator()(const char* key, const T& value) {
        if constexpr (std::is_same_v<T, Color>) {
            out[key] = ColorJson(value);
        } else {
            out[key] = value;
        }
    }
};

/// Reads every key that is there into the field of that name; `ok` falls at the first one of the wrong type.
struct Reader {
    // Pass a named Reader to the field lists: they take it by reference, and the caller must look
    // at `ok` afterwards, since a failed check is reported nowhere else.
    const Json& in;
    bool ok = true;

    static bool Finite(const Json& value, float& into) {
        if (!value.is_number()) return false;
        // Whole numbers are accepted too, so 55000 needs no decimal point. A number like 1e39 is
        // valid JSON but too large for a float; it becomes infinite and is refused. The field is
        // already overwritten by then, so callers must drop the result on false.
        into = value.get<float>();
        return std::isfinite(into);
    }

    void operator()(const char* key, bool& field) {
        Take(key, [&](const Json& v) { return Assign(v, field); });
    }
    void operator()(const char* key, int& field) {
        Take(key, [&](const Json& v) { return Assign(v, field); });
    }
    void operator()(const char* key, float& field) {
        Take(key, [&](const Json& v) { return Finite(v, field); });
    }
    void operator()(const char* key, Color& field) {
        Take(key, [&](const Json& v) {
            if (!v.is_object()) return false;
            // Channels are read into a copy, so a bad one leaves the field as it was and a missing
            // one keeps its value. With kNoPaint (1, 1, 1, 0) as the field, {"a": 1} gives (1, 1,
            // 1, 1), which is white paint and no longer "none chosen".
            Color read = field;
            Reader channels{v};
            channels("r", read.r), channels("g", read.g), channels("b", read.b), channels("a", read.a);
            if (channels.ok) field = read;
            return channels.ok;
        });
    }

private:
    template <class Read>
    void Take(const char* key, Read read) {
        const auto found = in.find(key);
        // An absent key is no error, and once `ok` is false later keys are skipped, so a good
        // value cannot hide an earlier bad one.
        if (ok && found != in.end()) ok = read(*found);
    }
    static bool Assign(const Json& v, bool& field) {
        if (!v.is_boolean()) return false;
        field = v.get<bool>();
        return true;
    }
    static bool Assign(const Json& v, int& field) {
        if (!v.is_number_integer()) return false;
        // Read at 64 bits first, so that 3000000000 is seen to exceed INT32_MAX (2147483647) and
        // is refused instead of wrapping to a negative int. 2.0 was already refused above, as JSON
        // holds it as a floating-point number.
        const std::int64_t wide = v.get<std::int64_t>();
        if (wide < INT32_MIN || wide > INT32_MAX) return false;
        field = static_cast<int>(wide);
        return true;
    }
};

}  // namespace

// Long runs of neighbouring parameters share a type, so two swapped arguments still compile.
QVX_CustomizationData::QVX_CustomizationData(bool initialized, float suspensionDistanceFront,
                                             float suspensionDistanceRear, float suspensionSpringForceFront,
                                             float suspensionSpringForceRear, float suspensionDamperFront,
                                             float suspensionDamperRear, float suspensionTargetFront,
                                             float suspensionTargetRear, float cambersFront, float cambersRear,
                                             float gearShiftingThreshold, float clutchThreshold, bool counterSteering,
                                             bool steeringLimiter, bool ABS, bool ESP, bool TCS, bool SH, bool NOS,
                                             bool revLimiter, bool automaticTransmission, Color headlightColor,
                                             Color wheelSmokeColor)
    : initialized(initialized),
      suspensionDistanceFront(suspensionDistanceFront),
      suspensionDistanceRear(suspensionDistanceRear),
      suspensionSpringForceFront(suspensionSpringForceFront),
      suspensionSpringForceRear(suspensionSpringForceRear),
      suspensionDamperFront(suspensionDamperFront),
      suspensionDamperRear(suspensionDamperRear),
      suspensionTargetFront(suspensionTargetFront),
      suspensionTargetRear(suspensionTargetRear),
      cambersFront(cambersFront),
      cambersRear(cambersRear),
      gearShiftingThreshold(gearShiftingThreshold),
      clutchThreshold(clutchThreshold),
      counterSteering(counterSteering),
      steeringLimiter(steeringLimiter),
      ABS(ABS),
      ESP(ESP),
      TCS(TCS),
      SH(SH),
      NOS(NOS),
      revLimiter(revLimiter),
      automaticTransmission(automaticTransmission),
      headlightColor(headlightColor),
      wheelSmokeColor(wheelSmokeColor) {}

// The first matching manager type decides which fields change; the others keep their values, and a
// component of no listed kind changes nothing.
void QVX_CustomizationLoadout::UpdateLoadout(IQVX_UpgradeComponent& component) {
    if (auto* wheels = dynamic_cast<QVX_VehicleUpgrade_WheelManager*>(&component)) {
        wheel = wheels->wheelIndex;
    } else if (auto* upgrades = dynamic_cast<QVX_VehicleUpgrade_UpgradeManager*>(&component)) {
        engineLevel = upgrades->EngineLevel();
        brakeLevel = upgrades->BrakeLevel();
        handlingLevel = upgrades->HandlingLevel();
        speedLevel = upgrades->SpeedLevel();
    } else if (auto* paints = dynamic_cast<QVX_VehicleUpgrade_PaintManager*>(&component)) {
        paint = paints->color;
    } else if (auto* spoilers = dynamic_cast<QVX_VehicleUpgrade_SpoilerManager*>(&component)) {
        spoiler = spoilers->spoilerIndex;
    } else if (auto* sirens = dynamic_cast<QVX_VehicleUpgrade_SirenManager*>(&component)) {
        siren = sirens->sirenIndex;
    } else if (auto* setup = dynamic_cast<QVX_VehicleUpgrade_CustomizationManager*>(&component)) {
        // This shares the record and does not copy it: what the setup manager's setters write
        // later is in the loadout at once, without another call here.
        customizationData = setup->customizationData;
    } else if (auto* decals = dynamic_cast<QVX_VehicleUpgrade_DecalManager*>(&component)) {
        decalIndexFront = decals->index_decalFront;
        decalIndexBack = decals->index_decalBack;
        decalIndexLeft = decals->index_decalLeft;
        decalIndexRight = decals->index_decalRight;
    } else if (auto* neons = dynamic_cast<QVX_VehicleUpgrade_NeonManager*>(&component)) {
        neonIndex = neons->index;
    }
}

std::string QVX_CustomizationLoadout::ToJson() const {
    Json out = Json::object();
    LoadoutFields(*this, Writer{out});
    Json setup = Json::object();
    // Without a record the key still gets an empty object, which Parse reads as a setup of
    // defaults.
    if (customizationData) SetupFields(*customizationData, Writer{setup});
    out["customizationData"] = std::move(setup);
    return out.dump();
}

std::optional<QVX_CustomizationLoadout> QVX_CustomizationLoadout::Parse(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {};
    QVX_CustomizationLoadout loadout;
    Reader reader{json};
    LoadoutFields(loadout, reader);
    if (!reader.ok) return {};
    if (const auto setup = json.find("customizationData"); setup != json.end()) {
        if (!setup->is_object()) return {};
        Reader fields{*setup};
        // The new loadout has just made its own record, so the pointer is set and values go over
        // the defaults. Text without this key skips the block and leaves `initialized` false,
        // which makes the setup manager fill the record from the vehicle.
        SetupFields(*loadout.customizationData, fields);
        if (!fields.ok || !PossibleSuspension(*loadout.customizationData)) return {};
    }
    return loadout;
}

// NaN fails every comparison here and so counts as impossible. A travel of 1 m passes, 1.01 m and
// 0 do not; a damper may be 0 but a spring may not. Cambers are not tested.
bool QVX_CustomizationLoadout::PossibleSuspension(const QVX_CustomizationData& data) {
    const auto travel = [](float m) { return m > 0 && m <= kLongestTravel; };
    const auto rest = [](float share) { return share >= 0 && share <= 1; };
    return travel(data.suspensionDistanceFront) && travel(data.suspensionDistanceRear) &&
           rest(data.suspensionTargetFront) && rest(data.suspensionTargetRear) && data.suspensionSpringForceFront > 0 &&
           data.suspensionSpringForceRear > 0 && data.suspensionDamperFront >= 0 && data.suspensionDamperRear >= 0;
}

}  // namespace slipline
