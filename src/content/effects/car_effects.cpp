// The effects of a player car, put on the model's lamp points, exhaust tips, wheels and cabin.

#include "content/cars/car_model.h"
#include "content/effects/effects.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "vehicle/effects/body_tilt.h"
#include "vehicle/effects/exhaust.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/effects/visuals.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

/// How one kind of lamp shines.
struct LampLook {
    // The lamp's role, handed to QVX_Light; the shape below only sets the geometry of the Light.
    QVX_Light::LightType type;
    Light::Type shape;
    Color color;      ///< Of the light it throws.
    // Must not be zero: AddLamp divides the glow and the flare by it.
    float intensity;  ///< When lit.
    float range;      ///< m.
    // Left at 0 for the point lamps, which have no cone.
    float spotAngle;  ///< Degrees.
    Color glow;       ///< The lens's emission when lit, sRGB; brighter than white blooms.
    float flare;      ///< Flare brightness when lit; 0 for none.
    float flareScale;
};

// Headlights must be strong: the road meets their beams at a grazing angle.
const LampLook kLowBeam{QVX_Light::LightType::Headlight_LowBeam,
                        Light::Type::Spot,
                        Color::Hex(0xfff1d8),
                        28,
                        42,
                        64,
                        Color{1.5f, 1.5f, 1.4f, 1},
                        1.5f,
                        0.09f};
// The glow stays at its default because this lamp is added without a lens, so no renderer would
// show it.
const LampLook kHighBeam{QVX_Light::LightType::Headlight_HighBeam,
                         Light::Type::Spot,
                         Color::Hex(0xf4f6ff),
                         45,
                         95,
                         30,
                         Color{},
                         1.5f,
                         0.14f};
const LampLook kBrake{QVX_Light::LightType::Brakelight,
                      Light::Type::Point,
                      Color::Hex(0xff2010),
                      2,
                      4,
                      0,
                      Color{2.2f, 0.12f, 0.08f, 1},
                      0.6f,
                      0.05f};
// Reversing lamps throw a wide pool behind the car, wide enough to show beside it from a camera in front.
const LampLook kReverse{QVX_Light::LightType::Reverselight,
                        Light::Type::Spot,
                        Color::Hex(0xf2f6ff),
                        10,
                        14,
                        130,
                        Color{1.6f, 1.6f, 1.6f, 1},
                        0.4f,
                        0.04f};
// Differs from the right-hand look in the light type alone; change the two together, or the sides
// will not match.
const LampLook kIndicatorLeft{QVX_Light::LightType::IndicatorLeftLight,
                              Light::Type::Point,
                              Color::Hex(0xff9a1e),
                              2,
                              3,
                              0,
                              Color{2.2f, 1.1f, 0.15f, 1},
                              0.5f,
                              0.04f};
const LampLook kIndicatorRight{QVX_Light::LightType::IndicatorRightLight,
                               Light::Type::Point,
                               Color::Hex(0xff9a1e),
                               2,
                               3,
                               0,
                               Color{2.2f, 1.1f, 0.15f, 1},
                               0.5f,
                               0.04f};

constexpr float kLampSmoothness = 0.15f;  ///< Lamps come up over a few frames, as filaments do.
// The main beam hangs below the dipped one in the tree and takes back 0.7 of this angle, so a
// change here moves both beams.
constexpr float kHeadlightDip = 6;        ///< Degrees down, so the dipped beam lights the road ahead.

/// The slot of a lens in the body's materials.
std::size_t SlotOf(CarLampPoint::Kind kind) {
    // Each kind maps to one slot, whichever side of the car the lamp is on. The return after the
    // switch covers a value outside the enum.
    switch (kind) {
        case CarLampPoint::Kind::Head: return kHeadLamp;
        case CarLampPoint::Kind::Tail: return kTailLamp;
        case CarLampPoint::Kind::Indicator: return kIndicator;
        case CarLampPoint::Kind::Reverse: return kReverseLamp;
    }
    return kHeadLamp;
}

/// A small glowing lens of its own, for a lamp whose side blinks apart from the other side's.
MeshRenderer& OwnLens(Object& lamp, Color color) {
    // A fresh material for each call: a shared one would make the left and right lenses light up
    // together.
    auto material = std::make_shared<Material>(Material::Shader::Emissive, color, "Indicator Glow");
    // Black emission keeps the lens dark until its lamp lights it.
    material->SetColor(MaterialProperty::kEmission, kBlack);
    auto mesh = std::make_shared<Mesh>();
    const float r = 0.035f;
    // A 7 cm square, set 12 mm forward of the lamp point so that it stands clear of the surface
    // behind it.
    mesh->positions = {{-r, -r, 0.012f}, {-r, r, 0.012f}, {r, r, 0.012f}, {r, -r, 0.012f}};
    mesh->normals.assign(4, kForward);
    // Both triangles wind the same way, in agreement with the forward normals; reversing one would
    // turn half the lens away from the viewer.
    mesh->SubMesh(0) = {0, 2, 1, 0, 3, 2};
    mesh->Changed();
    MeshRenderer& renderer = lamp.AddChild("Glow").Add<MeshRenderer>(mesh, material);
    renderer.castShadows = false;
    return renderer;
}

// Puts the Light, the QVX_Light that drives it and, if the look has one, a LensFlare on the same
// object. A null lens gives a lamp that throws light without making a surface glow; slot is then
// ignored.
QVX_Light& AddLamp(Object& holder, const LampLook& lamp, MeshRenderer* lens, std::size_t slot) {
    // The light starts dark. Its lit strength goes to the QVX_Light below, not here.
    Light& light = holder.Add<Light>(lamp.shape, lamp.color, 0, lamp.range);
    light.spotAngle = lamp.spotAngle;
    QVX_Light& part = holder.Add<QVX_Light>();
    part.lightType = lamp.type;
    part.intensity = lamp.intensity;
    part.smoothness = kLampSmoothness;
    // The lamp multiplies both by its light's intensity.
    part.emissiveColor = lamp.glow.Shaded(1 / lamp.intensity);
    if (lens) {
        // The index counts within this renderer's own materials, so the slot passed in must belong
        // to the lens passed in.
        part.emissiveRenderer = *lens;
        part.emissiveMaterialIndex = static_cast<int>(slot);
    }
    part.useLensFlares = lamp.flare > 0;
    // For the brake lamp this stores 0.6 / 2 = 0.3, which the multiplication by 2 brings back to
    // 0.6 when lit.
    part.flareBrightness = lamp.flare / lamp.intensity;
    if (lamp.flare > 0) {
        LensFlare& flare = holder.Add<LensFlare>();
        flare.color = lamp.color;
        flare.scale = lamp.flareScale;
        flare.intensity = 0;
    }
    return part;
}

}  // namespace

// Relies on the model's tree being built already: the lamp points are looked up by name under
// Body, and one without an object is skipped. The lights part is added first, so a car without a
// Body still has it.
void AddVehicleLights(Object& root, const CarModel& model) {
    root.AddChild("Lights").Add<QVX_Lights>();
    Object* const body = root.FindChild("Body");
    if (!body) return;
    MeshRenderer* const shell = body->Get<MeshRenderer>();
    for (const CarLampPoint& point : model.lamps) {
        Object* const holder = body->FindDescendant(point.name);
        if (!holder) continue;
        // A lens on a panel glows on the panel's mesh.
        Object* const panel = point.panel.empty() ? nullptr : body->FindChild(point.panel);
        // Falls back to the shell when the point names no panel, or the panel is absent or has no
        // mesh. The same slot is used either way, so a panel with a lens must keep it in the slot
        // that the shell uses. With no shell mesh either, the lamp shines without a glow.
        MeshRenderer* const lens = panel && panel->Get<MeshRenderer>() ? panel->Get<MeshRenderer>() : shell;
        const std::size_t slot = SlotOf(point.kind);
        // Negative x is the left side; a lamp exactly on the centre line counts as right. Only the
        // indicators use this.
        const bool left = point.position.x < 0;
        switch (point.kind) {
            case CarLampPoint::Kind::Head: {
                // Multiplied on the right, so the dip turns about the lamp's own sideways axis
                // whatever way the lamp faces.
                holder->SetLocalRotation(holder->LocalRotation() * Euler(kHeadlightDip, 0, 0));
                AddLamp(*holder, kLowBeam, lens, slot);
                // The main beam shines from the same lens, further and narrower; it has no glow of its own.
                Object& main = holder->AddChild("HighBeam", {}, Euler(-kHeadlightDip * 0.7f, 0, 0));
                // The child inherits the 6 degree dip and its own rotation raises it by 4.2,
                // leaving the main beam 1.8 degrees below the lamp's original heading. Passing no
                // lens leaves the glow to the dipped beam alone.
                AddLamp(main, kHighBeam, nullptr, slot);
                break;
            }
            case CarLampPoint::Kind::Tail: AddLamp(*holder, kBrake, lens, slot); break;
            case CarLampPoint::Kind::Reverse: AddLamp(*holder, kReverse, lens, slot); break;
            case CarLampPoint::Kind::Indicator: {
                const LampLook& kind = left ? kIndicatorLeft : kIndicatorRight;
                MeshRenderer& own = OwnLens(*holder, Color::Hex(0xff9418));
                // Slot 0, because the quad carries a single material; the body slot found above
                // does not apply to it.
                AddLamp(*holder, kind, &own, 0);
                break;
            }
        }
    }
}

// Hands over spark templates only. The clouds that tyres throw up depend on the surface and are
// set per ground row in AddGroundEffects.
void AddVehicleParticles(Object& root) {
    QVX_Particles& particles = root.AddChild("Particles").Add<QVX_Particles>();
    particles.contactSparklePrefab = ContactSparksTemplate();
    particles.scratchSparklePrefab = ScratchSparksTemplate();
    particles.wheelSparklePrefab = WheelSparksTemplate();
}

// Builds one child per exhaust mount under a common holder, each with a smoke system, a
// QVX_Exhaust and a separate flame object. A model without exhaust mounts still gets the empty
// holder.
void AddExhausts(Object& addons, const CarModel& model, bool flameOnCutOff) {
    Object& holder = addons.AddChild("Exhausts");
    holder.Add<QVX_Exhausts>();
    for (const CarMount& mount : model.mounts) {
        // Passes names that begin with "Exhaust", case included: "ExhaustLeft" would match,
        // "RearExhaust" would not.
        if (mount.name.rfind("Exhaust", 0) != 0) continue;
        Object& tip = holder.AddChild(mount.name, mount.position, LookRotation(mount.forward));
        ParticleSystem& smoke = tip.Add<ParticleSystem>();
        smoke.startLifetime = {0.8f, 1.4f};
        smoke.startColor = Color::Hex(0xb8bcc2, 0.22f);
        smoke.startSize = {0.12f, 0.2f};
        smoke.endSize = 3.5f;
        smoke.endColor = kWhite.WithAlpha(0);
        smoke.gravityModifier = -0.03f;
        smoke.drag = 1;
        smoke.coneAngle = 12;
        smoke.maxParticles = 40;
        // Emission is off at the start, as for the flame below, so nothing streams out before the
        // exhaust part takes over.
        smoke.emissionEnabled = false;
        QVX_Exhaust& exhaust = tip.Add<QVX_Exhaust>();
        exhaust.flameOnCutOff = flameOnCutOff;
        exhaust.minEmission = 4;
        exhaust.maxEmission = 18;
        exhaust.minSize = 0.12f;
        exhaust.maxSize = 0.3f;
        exhaust.minSpeed = 0.4f;
        exhaust.maxSpeed = 1.6f;
        exhaust.flameColor = Color::Hex(0xff7a1a);
        exhaust.boostFlameColor = Color::Hex(0x5a8cff);

        Object& fire = tip.AddChild("Flame");
        ParticleSystem& flame = fire.Add<ParticleSystem>();
        // Short lives keep the flame close to the pipe: at 5 to 8 m/s it reaches between 0.3 and
        // about 1 m.
        flame.startLifetime = {0.06f, 0.12f};
        flame.startSpeed = {5, 8};
        flame.startSize = {0.14f, 0.22f};
        flame.endSize = 0.4f;
        flame.endColor = Color{1, 0.6f, 0.3f, 0};
        flame.fadeIn = 0;
        flame.brightness = 3;
        flame.coneAngle = 6;
        flame.rateOverTime = 90;
        // At 90 a second and at most 0.12 s of life, about 11 particles are alive at once, well
        // under this cap.
        flame.maxParticles = 30;
        flame.blend = ParticleSystem::Blend::Additive;
        flame.stretch = 0.03f;
        flame.lit = false;
        flame.emissionEnabled = false;
        // Copies the flame colour set on the exhaust above, so that assignment must come first.
        // The light starts dark, as does the flare.
        fire.Add<Light>(Light::Type::Point, exhaust.flameColor, 0, 4);
        LensFlare& flare = fire.Add<LensFlare>();
        flare.scale = 0.06f;
        flare.intensity = 0;
        exhaust.flame = flame;
    }
}

// Goes from each wheel collider to its wheel model, then to the model's parent, where the caliper
// sits beside the wheel and so does not spin with it. The colliders must have their wheelModel set
// before this runs.
void AddCalipers(Object& root) {
    Object* const wheels = root.FindChild("Wheels");
    if (!wheels) return;
    // Inactive objects are included, so a wheel that is switched off while the car is built still
    // gets its caliper linked.
    for (QVX_WheelCollider* wheel : root.GetAllInChildren<QVX_WheelCollider>(Inactive::Include)) {
        const Object* const model = wheel->wheelModel;
        Object* const holder = model ? model->Parent() : nullptr;
        Object* const caliper = holder ? holder->FindChild("Caliper") : nullptr;
        if (!caliper) continue;
        // Adds the part without looking for an existing one, so call this once per car.
        caliper->Add<QVX_Caliper>().wheelCollider = *wheel;
    }
}

void AddBodyTilt(Object& addons, Object& body) {
    QVX_BodyTilt& tilt = addons.AddChild("BodyTilt").Add<QVX_BodyTilt>();
    // The shell and what rides in it; the body's colliders sit beside it on the root and stay there.
    tilt.tiltTargets.emplace_back(body);
    tilt.maxTiltAngle = 4;
    tilt.forwardTiltMultiplier = 3;
    tilt.sidewaysTiltMultiplier = 3;
}

void AddDashboard(Object& addons, Object& body) {
    QVX_Visual_Dashboard& dashboard = addons.AddChild("Dashboard").Add<QVX_Visual_Dashboard>();
    // Null when the body has no such child; the cabin light below is set up regardless.
    dashboard.steeringWheel = body.FindChild("SteeringWheel");
    dashboard.steeringAngleMultiplier = 6;
    if (Object* const cabin = body.FindChild("Cabin")) {
        Object& lamp = cabin->AddChild("CabinLight", {0, 1.0f, 0}, Euler(90, 0, 0));
        Light& light = lamp.Add<Light>(Light::Type::Point, Color::Hex(0xffd9a0), 0, 1.6f);
        // The light was created at zero intensity; 0.6 is its strength when on.
        dashboard.interiorLights.push_back({light, 0.6f, Light::RenderMode::Vertex});
    }
}

// Sets nothing on the part, so its switching distances are the part's own defaults.
void AddLevelOfDetail(Object& root) { root.AddChild("LOD").Add<QVX_Lod>(); }

// Expects a car whose Body, Wheels and Addons are already in place. Without Addons the exhausts,
// dashboard and tilt are left out; without Body the lamps, dashboard and tilt are, while the other
// effects are still added.
void AddCarEffects(Object& root, const CarModel& model) {
    Object* const body = root.FindChild("Body");
    Object* const addons = root.FindChild("Addons");
    AddVehicleLights(root, model);
    AddVehicleParticles(root);
    AddCalipers(root);
    if (addons) {
        AddExhausts(*addons, model, true);
        if (body) AddDashboard(*addons, *body);
        if (body) AddBodyTilt(*addons, *body);
    }
    AddLevelOfDetail(root);
}

}  // namespace slipline::content
