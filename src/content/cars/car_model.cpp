/*
 * Turns a CarDesign into the meshes, materials, lamp points and mounts of a CarModel.
 * BuildCarModel sets the order: fittings are attached to one shared BodyShell first, the panels
 * are then taken from it as separate meshes, and the lamps are matched to those panels after that.
 * Fittings asks the shell where its surface is, so lamps and trim follow the shape that the design
 * gives. Wheel and caliper need the design alone, while the cabin also reads the shell's
 * measurements to stay inside it. Lengths are in metres, with +x to the right, +y up and +z
 * towards the nose.
 */
#include "content/cars/car_model.h"

#include <array>
#include <memory>

#include "content/builders/lathe.h"
#include "content/builders/mesh_builders.h"
#include "content/cars/car_body.h"
#include "content/cars/lens.h"

namespace slipline::content {
namespace {

/// m that a lens stands proud of the body, and how far its sides reach back into it.
constexpr float kLensProud = 0.006f;
// A lens is set by one surface point and one normal while the body curves away beneath it; the
// deep sides keep its edges from floating.
constexpr float kLensDepth = 0.06f;
// Added to the lens's full size, so 12 mm of frame shows at either end of its width.
constexpr float kBezel = 0.024f;

// The emission argument counts for Emissive alone and is ignored with another shader. CarPaint
// gets a reflection of 0.35 here; chrome needs 0.8, so BodyMaterials puts it together by hand.
MaterialRef MakeMaterial(std::string name, Material::Shader shader, Color color, float smoothness, float emission = 0) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    if (shader == Material::Shader::CarPaint) {
        material->SetColor(MaterialProperty::kHighlight, kWhite);
        material->SetFloat(MaterialProperty::kReflection, 0.35f);
    }
    if (shader == Material::Shader::Emissive) {
        material->SetColor(MaterialProperty::kEmission, color);
        material->SetFloat(MaterialProperty::kEmissionStrength, emission);
    }
    return material;
}

std::vector<MaterialRef> BodyMaterials(const CarDesign& design) {
    using enum Material::Shader;
    // Indexed by CarSlot, the same numbers that the builders below pass as slots. The entries
    // start out null, so a new slot needs a material here as well as an enum value.
    std::vector<MaterialRef> materials(kCarSlotCount);
    materials[kPaint] = MakeMaterial("Paint", CarPaint, design.paint, 0.85f);
    materials[kGlass] = MakeMaterial("Glass", Transparent, Color::Hex(0x1c2630, 0.6f), 0.95f);
    materials[kTrim] = MakeMaterial("Trim", Lit, Color::Hex(0x18191b), 0.3f);
    auto chrome = std::make_shared<Material>(CarPaint, Color::Hex(0xd4d8de), "Chrome");
    chrome->SetFloat(MaterialProperty::kSmoothness, 0.95f);
    chrome->SetColor(MaterialProperty::kHighlight, kWhite);
    chrome->SetFloat(MaterialProperty::kReflection, 0.8f);
    materials[kChrome] = chrome;
    // Unlit lenses glow a little, so that they read as glass over a lamp; the lights turn them up.
    materials[kHeadLamp] = MakeMaterial("HeadLamp", Emissive, Color::Hex(0xf4f7ff), 0.9f, 0.3f);
    materials[kTailLamp] = MakeMaterial("TailLamp", Emissive, Color::Hex(0xc0141c), 0.9f, 0.25f);
    materials[kIndicator] = MakeMaterial("Indicator", Emissive, Color::Hex(0xff9418), 0.9f, 0.2f);
    materials[kReverseLamp] = MakeMaterial("ReverseLamp", Emissive, Color::Hex(0xeceff2), 0.9f, 0.05f);
    return materials;
}

constexpr float kPair[] = {1, -1};
constexpr float kMiddle[] = {0};
/// Which sides of the car a fitting is placed on: 1 right, -1 left, 0 the centreline.
std::span<const float> Sides(bool centred) {
    // The spans view arrays at namespace scope and so stay valid after the return; a local array
    // would not. Callers multiply x by the side, which puts a centred fitting at x = 0.
    return centred ? std::span<const float>(kMiddle) : std::span<const float>(kPair);
}

/// A mesh moved into body space.
Mesh Placed(const Mesh& part, const Mat4& transform) {
    Mesh placed;
    // Merged without a slot, the part keeps its own sub-meshes: a lens stays split between its
    // face slot and the slot of its sides.
    MergeInto(placed, part, transform);
    placed.Changed();
    return placed;
}

/// Lamps, grilles, mirrors and exhausts, put onto the shell where its surface is.
class Fittings {
public:
    // Keeps references, so design, shell and model must outlive this object.
    Fittings(const CarDesign& design, BodyShell& shell, CarModel& model)
        : design_(design), shell_(shell), model_(model) {}

    // Places each lamp on its side or sides, adds a bezel, and records a CarLampPoint. The slot
    // decides how far this goes: with kTrim the shape is attached, but no bezel or lamp point
    // follows.
    void Lenses(std::span<const Lamp> lamps, bool rear, std::size_t slot, CarLampPoint::Kind kind,
                std::string_view name) {
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            const Lamp& lamp = lamps[i];
            for (const float side : Sides(lamp.centred)) {
                const Vec2 center{lamp.center.x * side, lamp.center.y};
                const auto [surface, normal] = shell_.SurfaceAlongZ(center, rear);
                // The tilt turns about the lens's own axis, which points the other way at the
                // rear. Flipping the sign there keeps the same lean in body space, and flipping it
                // on the left mirrors the pair: +10 degrees gives +10 front right, -10 front left,
                // -10 rear right and +10 rear left.
                const Quat facing = LookRotation(normal, kUp) *
                                    AngleAxis(lamp.tilt * (side < 0 ? -1.f : 1.f) * (rear ? -1.f : 1.f), kForward);
                const Vec3 at = surface + normal * kLensProud;
                shell_.Attach(
                    Placed(BuildLens(lamp.size, lamp.roundness, kLensDepth, slot, kTrim), Placement(at, facing)),
                    surface);
                // Must come before both push_backs below, so that lamps and anchors are skipped
                // together.
                if (slot == kTrim) continue;  // A grille gives no light.
                // A dark bezel frames the lens.
                shell_.Attach(Placed(BuildLens(lamp.size + Vec2{kBezel}, lamp.roundness, kLensDepth, kTrim, kTrim),
                                     Placement(surface + normal * (kLensProud / 2), facing)),
                              surface);
                // Indicators shine along the surface normal, so one on a rounded corner also
                // points sideways. The others aim straight ahead or astern, however much the body
                // slopes under them.
                const Vec3 beam = kind == CarLampPoint::Kind::Indicator ? normal : Vec3{0, 0, rear ? -1.f : 1.f};
                const std::string side_name = side == 0 ? "" : side < 0 ? "Left" : "Right";
                // The first lamp of a group has no number and later ones count from 2: the second
                // head lamp on the right becomes "HeadLampRight2". A centred lamp has no side in
                // its name.
                model_.lamps.push_back(
                    {std::string(name) + side_name + (i > 0 ? std::to_string(i + 1) : ""), kind, at, beam, {}});
                // The anchor is the point on the body, not the lens face 6 mm in front of it,
                // because NameLampPanels looks up the body part there.
                lampAnchors_.push_back(surface);
            }
        }
    }

    void Grilles() {
        for (const Lamp& grille : design_.grilles) {
            const Lamp opening = grille;
            // Kind and name go unused here, since Lenses moves on before it records a lamp when
            // the slot is kTrim.
            Lenses(std::span(&opening, 1), false, kTrim, CarLampPoint::Kind::Head, "");
            // Bars across the larger openings.
            const int bars = static_cast<int>(grille.size.y / 0.05f);
            // The count is rounded down, one bar for each full 5 cm. An opening 0.12 high gets 2,
            // centred 0.03 and 0.09 above its lower edge. Below 5 cm the count is 0 and the loop
            // body, which divides by it, does not run.
            for (int b = 0; b < bars; ++b) {
                Lamp bar = grille;
                bar.size = {grille.size.x * 0.9f, 0.012f};
                bar.center.y = grille.center.y - grille.size.y / 2 + grille.size.y * (b + 0.5f) / bars;
                bar.roundness = 6;
                for (const float side : Sides(grille.centred)) {
                    const Vec2 center{bar.center.x * side, bar.center.y};
                    // Looked up afresh for each bar, so that the bars follow a sloping nose one by
                    // one. They stand 14 mm off the surface, 8 mm in front of the opening's face.
                    const auto [surface, normal] = shell_.SurfaceAlongZ(center, false);
                    shell_.Attach(Placed(BuildLens(bar.size, bar.roundness, 0.02f, kChrome, kChrome, 8),
                                         Placement(surface + normal * (kLensProud + 0.008f), LookRotation(normal))),
                                  surface);
                }
            }
        }
    }

    void Mirrors() {
        const BodyShell::Station s = shell_.At(design_.mirrorZ);
        for (const float side : {1.f, -1.f}) {
            // The root lies inside the body at 0.9 of the half-width and the head 11 cm outside
            // it. With a half-width of 0.9, reach is (0.2, 0.07, -0.03), about 0.21 long; the 4 cm
            // added to the stalk buries 2 cm of it at either end.
            const Vec3 root{side * 0.9f * s.halfWidth, s.belt + 0.03f, design_.mirrorZ};
            const Vec3 head{side * (s.halfWidth + 0.11f), s.belt + 0.1f, design_.mirrorZ - 0.03f};
            Mesh mirror;
            const Vec3 reach = head - root;
            MergeInto(mirror, BuildBox({Length(reach) + 0.04f, 0.03f, 0.06f}),
                      Placement((root + head) / 2.f, FromToRotation(kRight, reach)), kTrim);
            // The housing's rounded front is painted; its back holds the glass.
            const Quat outward = AngleAxis(side * 8, kUp);
            MergeInto(mirror, BuildLens({0.17f, 0.1f}, 3, 0.07f, kPaint, kPaint),
                      Placement(head + Vec3{0, 0, 0.035f}, outward));
            // The housing's front is 35 mm ahead of the head point and its sides run 70 mm back,
            // so at 36 mm behind that point the glass clears the housing by about 1 mm. Yaw(180)
            // turns it to face the rear.
            MergeInto(mirror, BuildLens({0.15f, 0.085f}, 3, 0.004f, kChrome, kTrim),
                      Placement(head - Vec3{0, 0, 0.036f}, outward * Yaw(180)));
            mirror.Changed();
            // Anchored at the root, because the head hangs clear of the body.
            shell_.Attach(mirror, root);
        }
    }

    /// The seams round the doors' leading and trailing edges, and their handles.
    void DoorDetails() {
        const PanelLines& lines = design_.panels;
        std::vector<float> seams{lines.doorFront, lines.doorRear};
        std::vector<float> handles{lines.doorRear + 0.16f};
        // A split of 0 means that there are no rear doors. Otherwise the split is the front door's
        // trailing edge, and that door's handle goes 16 cm ahead of it.
        if (lines.rearDoorSplit != 0) {
            seams.push_back(lines.rearDoorSplit);
            handles.push_back(lines.rearDoorSplit + 0.16f);
        }
        for (const float side : kPair) {
            for (const float z : seams) {
                // Sill and belt heights vary along the car, so each seam takes its own from the
                // station at its z.
                const BodyShell::Station s = shell_.At(z);
                // Short pieces, so that the line follows the side's curve.
                for (float y = s.bottom + 0.12f; y < s.belt - 0.04f; y += 0.06f) {
                    // Skips one piece rather than ending the seam, so that the line carries on
                    // above the wheel arch. Pieces are 64 mm long at a 60 mm step and overlap by 4
                    // mm, which hides the joints.
                    if (shell_.NearArch({z, y + 0.03f}, 0.04f)) continue;
                    const auto [surface, normal] = shell_.SurfaceAlongX({z, y + 0.03f}, side);
                    // Together with the shift in the anchor below, this picks the side of the seam
                    // that the piece is attached to. The anchor falls 42 mm ahead of doorFront, 42
                    // mm behind doorRear and 18 mm behind the split: off the doors at the outer
                    // edges, on the rear door at the split. The exact comparisons hold because the
                    // seams are unchanged copies of these values.
                    const Vec3 inward{0, 0, z == lines.doorRear ? -0.012f : 0.012f};
                    shell_.Attach(Placed(BuildLens({0.008f, 0.064f}, 8, 0.02f, kTrim, kTrim, 4),
                                         Placement(surface + normal * 0.002f, LookRotation(normal))),
                                  surface + inward + Vec3{0, 0, z == lines.doorFront ? 0.03f : -0.03f});
                }
            }
            for (const float z : handles) {
                const BodyShell::Station s = shell_.At(z);
                const auto [surface, normal] = shell_.SurfaceAlongX({z, s.belt - 0.08f}, side);
                shell_.Attach(Placed(BuildLens({0.12f, 0.025f}, 6, 0.03f, kTrim, kTrim, 8),
                                     Placement(surface + normal * 0.006f, LookRotation(normal))),
                              surface);
            }
        }
    }

    void Exhausts() {
        for (const Exhaust& pipe : design_.exhausts) {
            // An x of exactly 0 makes one central pipe; another x gives a pair.
            for (const float side : Sides(pipe.center.x == 0)) {
                const Vec2 center{pipe.center.x * side, pipe.center.y};
                const auto [surface, normal] = shell_.SurfaceAlongZ(center, true);
                const float r = pipe.radius;
                // Profile points are (distance along the axis, radius). The outside runs towards
                // +x and the bore runs back towards -x, ending at radius 0 to close the pipe 2 cm
                // behind its origin. Keep the directions, since they decide which way the lathed
                // surface faces.
                const Vec2 outer[] = {{-0.15f, r}, {0.04f, r}, {0.045f, 0.92f * r}, {0.045f, 0.8f * r}};
                const Vec2 inner[] = {{0.045f, 0.8f * r}, {-0.02f, 0.78f * r}, {-0.02f, 0}};
                Mesh tip;
                MergeInto(tip, BuildLathe(outer, 12), Mat4(1), kChrome);
                MergeInto(tip, BuildLathe(inner, 12), Mat4(1), kTrim);
                tip.Changed();
                // Takes just the depth from the surface, so the pipe stays at its designed x and y
                // and points straight back, whatever the slope of the tail. It sticks out 45 mm
                // and reaches 150 mm inside.
                const Vec3 at{center, surface.z};
                shell_.Attach(Placed(tip, Placement(at, FromToRotation(kRight, -kForward))), at + Vec3{0, 0, 0.05f});
                const std::string name = side == 0 ? "Exhaust" : side < 0 ? "ExhaustLeft" : "ExhaustRight";
                // 5 mm beyond the end of the tip, so that an effect placed here starts outside the
                // pipe.
                model_.mounts.push_back({name, at - Vec3{0, 0, 0.05f}, -kForward});
            }
        }
    }

    /// The panel that each lamp sits on, once the panels have been cut.
    void NameLampPanels(const std::vector<std::pair<BodyShell::Part, std::string>>& names) {
        // Needs the names that CutPanels collected. A lamp whose part is not among them keeps an
        // empty panel, which stands for the body itself.
        for (std::size_t i = 0; i < model_.lamps.size(); ++i) {
            const BodyShell::Part part = shell_.PartAt(lampAnchors_[i]);
            for (const auto& [piece, name] : names) {
                if (piece == part) model_.lamps[i].panel = name;
            }
        }
    }

private:
    const CarDesign& design_;
    BodyShell& shell_;
    CarModel& model_;
    // Runs parallel to model_.lamps: entry i belongs to lamp i. Lenses adds to both at once, and a
    // lamp added elsewhere before NameLampPanels would break the match.
    std::vector<Vec3> lampAnchors_;
};

// Makes a CarPanel from each part that has triangles and notes its name for the lamps. Fittings
// must already be attached, or they would be absent from the panel meshes.
void CutPanels(const CarDesign& design, const BodyShell& shell, CarModel& model,
               std::vector<std::pair<BodyShell::Part, std::string>>& names) {
    using Kind = CarPanel::Kind;
    const PanelLines& lines = design.panels;
    const auto doorPivot = [&](float z, float side) {
        const BodyShell::Station s = shell.At(z);
        return Vec3{side * 0.97f * s.halfWidth, (s.bottom + s.belt) / 2, z};
    };
    const float rearDoorHinge = lines.rearDoorSplit;
    // A loosened bumper hangs from its left-hand end and drops at the other.
    const auto bumperPivot = [&](float seam, float end) {
        // Half-way between the bumper's seam and the end of the car; the negative x is the left
        // side.
        const float z = (seam + end) / 2;
        return Vec3{-0.85f * shell.At(z).halfWidth, 0.8f * lines.bumperTop, z};
    };
    struct Cut {
        BodyShell::Part part;
        const char* name;
        Kind kind;
        Vec3 pivot;
        Vec3 axis;
        float openAngle;
    };
    // The sign of each angle follows from where the panel lies from its hinge. The bonnet reaches
    // forward, so -55 about +x lifts a point 1 m ahead by about 0.82 m; the boot reaches back and
    // needs a positive angle. Doors reach back from their front edge, so left and right take
    // opposite signs to swing outwards.
    const Cut cuts[] = {
        {BodyShell::kBonnet,
         "Bonnet",
         Kind::Bonnet,
         {0, shell.TopAt(0, lines.bonnetRear), lines.bonnetRear},
         kRight,
         -55},
        {BodyShell::kBoot, "Boot", Kind::Boot, {0, shell.TopAt(0, lines.bootFront), lines.bootFront}, kRight, 65},
        {BodyShell::kFrontBumper, "BumperFront", Kind::FrontBumper, bumperPivot(lines.frontBumper, shell.Nose()),
         kForward, -20},
        {BodyShell::kRearBumper, "BumperRear", Kind::RearBumper, bumperPivot(lines.rearBumper, shell.Tail()), kForward,
         -20},
        {BodyShell::kDoorLeft, "DoorLeft", Kind::Door, doorPivot(lines.doorFront, -1), kUp, 65},
        {BodyShell::kDoorRight, "DoorRight", Kind::Door, doorPivot(lines.doorFront, 1), kUp, -65},
        {BodyShell::kRearDoorLeft, "DoorRearLeft", Kind::Door, doorPivot(rearDoorHinge, -1), kUp, 65},
        {BodyShell::kRearDoorRight, "DoorRearRight", Kind::Door, doorPivot(rearDoorHinge, 1), kUp, -65},
    };
    for (const Cut& cut : cuts) {
        auto mesh = std::make_shared<Mesh>(shell.Piece(cut.part, cut.pivot));
        // A part without triangles gives neither a panel nor a name, so no lamp can refer to a
        // panel that does not exist.
        if (mesh->TriangleCount() == 0) continue;
        mesh->name = cut.name;
        model.panels.push_back({cut.name, cut.kind, std::move(mesh), cut.pivot, cut.axis, cut.openAngle});
        names.emplace_back(cut.part, cut.name);
    }
}

Mesh WheelMesh(const CarDesign& design) {
    // The tyre's profile is measured from the rim outwards in shares of the wall. With a radius of
    // 0.32 and a rimShare of 0.65, rim is 0.208 and wall 0.112; the tyre is widest at 0.208 + 0.6
    // * 0.112 = 0.275.
    const float w = design.wheelWidth, r = design.wheelRadius, rim = design.wheels.rimShare * r;
    const float wall = r - rim;
    Mesh wheel;
    wheel.name = "Wheel";
    // The tyre, across from the outer bead over the tread to the inner one.
    const Vec2 tyre[] = {{-0.42f * w, rim},
                         {-0.48f * w, rim + 0.3f * wall},
                         {-0.5f * w, rim + 0.6f * wall},
                         {-0.48f * w, rim + 0.85f * wall},
                         {-0.42f * w, rim + 0.97f * wall},
                         {-0.3f * w, r},
                         {-0.1f * w, r},
                         {0.1f * w, r},
                         {0.3f * w, r},
                         {0.42f * w, rim + 0.97f * wall},
                         {0.48f * w, rim + 0.85f * wall},
                         {0.5f * w, rim + 0.6f * wall},
                         {0.48f * w, rim + 0.3f * wall},
                         {0.42f * w, rim}};
    MergeInto(wheel, BuildLathe(tyre, 40), Mat4(1), kTyre);
    // The rim: a barrel seen through the spokes, and a lip round the face.
    const Vec2 barrel[] = {{0.42f * w, 0.97f * rim}, {-0.36f * w, 0.97f * rim}, {-0.44f * w, 0.9f * rim},
                           {-0.46f * w, 1.0f * rim}, {-0.4f * w, 1.03f * rim},  {-0.3f * w, 1.03f * rim}};
    MergeInto(wheel, BuildLathe(barrel, 40), Mat4(1), kRim);
    // Starts at radius 0 to close the hub's face.
    const Vec2 hub[] = {{-0.43f * w, 0}, {-0.43f * w, 0.2f * rim}, {-0.34f * w, 0.24f * rim}, {-0.2f * w, 0.24f * rim}};
    MergeInto(wheel, BuildLathe(hub, 20), Mat4(1), kRim);
    // At least three spokes, even when the design asks for none; this also keeps the division
    // below away from zero.
    const int spokes = std::max(design.wheels.spokes, 3);
    // Spokes start inside the hub, whose radius is 0.24 of the rim, so no gap shows at their
    // roots.
    const float inner = 0.2f * rim, outer = 0.93f * rim;
    for (int i = 0; i < spokes; ++i) {
        const Quat turn = AngleAxis(360.f * static_cast<float>(i) / static_cast<float>(spokes), kRight);
        // Dished: the spokes lean out from the hub to the lip.
        const Quat lean = AngleAxis(-8, kForward);
        // The lean acts first, in the spoke's own frame, and the turn after it. In the other order
        // the spokes would not all be dished alike.
        MergeInto(wheel, BuildBox({0.03f, outer - inner, design.wheels.spokeWidth}),
                  Placement(turn * Vec3{-0.38f * w, (inner + outer) / 2, 0}, turn * lean), kRim);
    }
    // The brake disc, behind the spokes.
    const Vec2 disc[] = {{-0.03f, 0.3f * rim}, {-0.03f, 0.84f * rim}, {0.0f, 0.84f * rim}, {0.0f, 0.3f * rim}};
    MergeInto(wheel, BuildLathe(disc, 32), Mat4(1), kDisc);
    wheel.Changed();
    return wheel;
}

Mesh CaliperMesh(const CarDesign& design) {
    // Must match the rim in WheelMesh, because the disc is sized from it. At a rim of 0.208 the
    // disc's edge is at 0.175 and the caliper spans 0.131 to 0.201. Its x of -0.015 is the middle
    // of the disc's thickness.
    const float rim = design.wheels.rimShare * design.wheelRadius;
    Mesh caliper;
    caliper.name = "Caliper";
    // Astride the disc's edge, up and behind the axle.
    const Quat at = AngleAxis(-35, kRight);
    MergeInto(caliper, BuildBox({0.075f, 0.07f, 0.15f}), Placement(at * Vec3{-0.015f, 0.8f * rim, 0}, at));
    caliper.Changed();
    return caliper;
}

// What BuildCabin hands back: shell and eye are in body space, while the steering wheel is
// modelled about its own hub and needs pivot and rotation to be placed.
struct Cabin {
    Mesh shell;
    Mesh steeringWheel;
    Vec3 pivot;
    Quat rotation;
    Vec3 eye;
};

// Lays out the interior backwards from header, the z where the roofed part begins. The BodyShell
// is measured but not changed.
Cabin BuildCabin(const CarDesign& design, const BodyShell& shell, float header) {
    Cabin cabin;
    cabin.shell.name = "Cabin";
    const BodyShell::Station dashAt = shell.At(header + 0.05f);
    const float floor = design.rideHeight + 0.1f;
    // Leaves 10 cm free on each side. The driver sits on the left, at negative x.
    const float width = 2 * (dashAt.halfWidth - 0.1f);
    const float driverX = -0.42f * dashAt.halfWidth;
    const float dashZ = header + 0.1f;
    const float dashTop = dashAt.belt + 0.03f;
    MergeInto(cabin.shell, BuildBox({width, 0.22f, 0.4f}), Placement({0, dashTop - 0.11f, dashZ}), kCabinShell);
    // The floor runs from the dashboard back to just inside the tail.
    const float floorRear = shell.Tail() + 0.4f;
    MergeInto(cabin.shell, BuildBox({width, 0.03f, dashZ - floorRear}), Placement({0, floor, (dashZ + floorRear) / 2}),
              kCabinShell);
    // Two bucket seats, reclined a little, their headrests clear of the roof.
    const float seatZ = header - 0.75f;
    // A height above the ground, not a clearance. The backrest is shortened to fit below it: with
    // a floor at 0.25 and headroom at 1.2, 1.2 - 0.18 - 0.5 = 0.52 replaces 0.62, which leaves 3
    // cm between backrest and headrest before they are reclined.
    const float headroom = shell.At(seatZ - 0.4f).roof - 0.08f;
    const float back = std::min(0.62f, headroom - 0.18f - (floor + 0.25f));
    for (const float x : {driverX, -driverX}) {
        MergeInto(cabin.shell, BuildBox({0.48f, 0.12f, 0.5f}), Placement({x, floor + 0.2f, seatZ}), kSeat);
        MergeInto(cabin.shell, BuildBox({0.48f, back, 0.12f}),
                  Placement({x, floor + 0.25f + back / 2, seatZ - 0.3f}, AngleAxis(-14, kRight)), kSeat);
        MergeInto(cabin.shell, BuildBox({0.26f, 0.14f, 0.1f}),
                  Placement({x, headroom - 0.08f, seatZ - 0.4f}, AngleAxis(-14, kRight)), kSeat);
    }
    if (design.rearSeats) {
        // As far back as the front seats allow, but with the bench's back inside the tail.
        const float benchZ = std::max(seatZ - 0.85f, shell.Tail() + 0.75f);
        const float rearRoom = shell.At(benchZ - 0.3f).roof - 0.1f;
        const float bench = std::min(0.55f, rearRoom - (floor + 0.27f));
        MergeInto(cabin.shell, BuildBox({width - 0.1f, 0.14f, 0.45f}), Placement({0, floor + 0.2f, benchZ}), kSeat);
        MergeInto(cabin.shell, BuildBox({width - 0.1f, bench, 0.12f}),
                  Placement({0, floor + 0.27f + bench / 2, benchZ - 0.27f}, AngleAxis(-18, kRight)), kSeat);
    }
    // The dials, in the dashboard's face before the driver.
    for (const float dx : {-0.075f, 0.075f}) {
        // The dashboard's rear face is at dashZ - 0.2, so the dials stand 5 mm in front of it;
        // level with it, the two would flicker.
        MergeInto(cabin.shell, BuildLens({0.11f, 0.11f}, 2, 0.01f, kDial, kCabinShell),
                  Placement({driverX + dx, dashTop - 0.08f, dashZ - 0.205f}, Yaw(180)));
    }
    cabin.shell.Changed();

    // The steering wheel: a rim round its local z, three spokes and a boss.
    const float rimRadius = 0.18f;
    std::vector<Vec2> ring;
    for (int i = 0; i < 10; ++i) {
        // Negative steps take the ring inwards first, so that its outer half runs towards +x like
        // the other lathe profiles.
        const float a = -2 * kPi * static_cast<float>(i) / 10;
        ring.push_back({0.02f * std::cos(a), rimRadius + 0.02f * std::sin(a)});
    }
    // Repeats the first point exactly to close the ring; working it out again at a full turn could
    // leave a hairline gap through rounding.
    ring.push_back(ring.front());
    // The lathe turns about x, but the steering wheel has to turn about its local z.
    const Quat alongZ = FromToRotation(kRight, kForward);
    MergeInto(cabin.steeringWheel, BuildLathe(ring, 28), Placement(kZero, alongZ), kCabinShell);
    for (const float angle : {90.f, 210.f, 330.f}) {
        const Quat turn = AngleAxis(angle, kForward);
        MergeInto(cabin.steeringWheel, BuildBox({rimRadius, 0.03f, 0.015f}),
                  Placement(turn * Vec3{rimRadius / 2, 0, 0}, turn), kCabinShell);
    }
    MergeInto(cabin.steeringWheel, BuildBox({0.08f, 0.08f, 0.05f}), Placement({0, 0, -0.01f}), kSeat);
    cabin.steeringWheel.name = "SteeringWheel";
    cabin.steeringWheel.Changed();
    cabin.pivot = {driverX, dashTop - 0.02f, dashZ - 0.45f};
    // Rises 0.5 for each 1 back, a column angle of about 27 degrees.
    cabin.rotation = LookRotation(Vec3{0, 0.5f, -1}, kUp);
    // A low roof brings the eye down: with the floor at 0.25 and a roof at 1.25, 1.13 is used
    // instead of 1.2.
    const float eyeY = std::min(floor + 0.95f, shell.At(seatZ).roof - 0.12f);
    cabin.eye = {driverX, eyeY, seatZ - 0.1f};
    return cabin;
}

}  // namespace

CarModel BuildCarModel(const CarDesign& design) {
    CarModel model;
    model.name = std::string(design.name);
    BodyShell shell(design);

    Fittings fittings(design, shell, model);
    fittings.Lenses(design.headLamps, false, kHeadLamp, CarLampPoint::Kind::Head, "HeadLamp");
    fittings.Lenses(design.indicators, false, kIndicator, CarLampPoint::Kind::Indicator, "Indicator");
    fittings.Lenses(design.tailLamps, true, kTailLamp, CarLampPoint::Kind::Tail, "TailLamp");
    fittings.Lenses(design.reverseLamps, true, kReverseLamp, CarLampPoint::Kind::Reverse, "ReverseLamp");
    fittings.Grilles();
    fittings.Mirrors();
    fittings.Exhausts();
    fittings.DoorDetails();

    std::vector<std::pair<BodyShell::Part, std::string>> panelNames;
    // Comes after the last fitting, and NameLampPanels after it, since that needs the finished
    // list of names.
    CutPanels(design, shell, model, panelNames);
    fittings.NameLampPanels(panelNames);
    auto body = std::make_shared<Mesh>(shell.Piece(BodyShell::kBody));
    body->name = "Body";
    model.body = std::move(body);
    model.bodyMaterials = BodyMaterials(design);

    // Wheels
    for (const bool front : {true, false}) {
        for (const bool left : {true, false}) {
            // For Front and Rear layouts the two comparisons agree just on the driven axle: with
            // Rear, false == false makes the rear wheels driven.
            const bool driven = design.drive == DriveLayout::All || (design.drive == DriveLayout::Front) == front;
            model.wheels.push_back({std::string("Wheel") + (front ? "Front" : "Rear") + (left ? "Left" : "Right"),
                                    {(left ? -1.f : 1.f) * design.track / 2, design.wheelRadius,
                                     (front ? 1.f : -1.f) * design.wheelbase / 2},
                                    front,
                                    left,
                                    front,
                                    driven});
        }
    }
    model.wheel = std::make_shared<Mesh>(WheelMesh(design));
    using enum Material::Shader;
    // In the order of WheelSlot; the cabin's list below follows CabinSlot in the same way.
    model.wheelMaterials = {MakeMaterial("Tyre", Lit, Color::Hex(0x1e1f22), 0.15f),
                            MakeMaterial("Rim", CarPaint, design.wheels.rim, 0.9f),
                            MakeMaterial("Disc", Lit, Color::Hex(0x6c6f74), 0.6f)};
    model.caliper = std::make_shared<Mesh>(CaliperMesh(design));
    model.caliperMaterial = MakeMaterial("Caliper", Lit, design.wheels.caliper, 0.5f);
    model.wheelRadius = design.wheelRadius;
    model.wheelWidth = design.wheelWidth;

    // Cabin
    float header = design.panels.bonnetRear;
    // Takes the first section with a roof in the order of design.body, so that order matters.
    // Without one, the rear edge of the bonnet stands in.
    for (const BodySection& section : design.body) {
        if (section.roof > 0) {
            header = section.z;
            break;
        }
    }
    Cabin cabin = BuildCabin(design, shell, header);
    model.cabin = std::make_shared<Mesh>(std::move(cabin.shell));
    model.cabinMaterials = {MakeMaterial("CabinShell", Lit, Color::Hex(0x232427), 0.25f),
                            MakeMaterial("Seat", Lit, design.interior, 0.2f),
                            MakeMaterial("Dial", Emissive, Color::Hex(0xe8f2ff), 0.8f, 0.6f)};
    model.steeringWheel = std::make_shared<Mesh>(std::move(cabin.steeringWheel));
    model.steeringWheelPivot = cabin.pivot;
    model.steeringWheelRotation = cabin.rotation;

    // Mounts for the cameras.
    const float bonnetZ = design.panels.bonnetRear + 0.35f;
    model.mounts.push_back({"BonnetCamera", {0, shell.TopAt(0, bonnetZ) + 0.12f, bonnetZ}});
    // 4 cm ahead of the nose, to keep the bumper itself out of view.
    model.mounts.push_back({"BumperCamera", {0, design.panels.bumperTop + 0.05f, shell.Nose() + 0.04f}});
    model.mounts.push_back({"CockpitCamera", cabin.eye});
    model.chaseHeight = 0.8f * design.height;
    // A car 4.2 m long is followed at 5.46 + 0.6 = 6.06 m.
    model.chaseDistance = 1.3f * design.length + 0.6f;
    model.mounts.push_back({"ChaseTarget", {0, model.chaseHeight, 0}});
    return model;
}

}  // namespace slipline::content
