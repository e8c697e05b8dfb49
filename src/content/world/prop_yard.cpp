#include "content/world/prop_yard.h"

#include <array>

#include "content/builders/lathe.h"
#include "content/builders/mesh_builders.h"
#include "content/world/city_plan.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {
namespace {

constexpr float kCullDistance = 180;  ///< m: past this the yard's small things are not drawn.

// The two lanes that the destruction teleports face, east along the yard, and the field between them.
constexpr float kNorthLane = -428;
constexpr float kSouthLane = -470;
constexpr float kField = -449;

constexpr float kConeMass = 4, kBarrelMass = 20, kCrateMass = 15;  // kg
constexpr float kCrate = 1;                                        // m along each side
constexpr float kCrateGap = 0.02f;
constexpr float kBarrelRadius = 0.3f, kBarrelHeight = 0.9f;

constexpr Color kConeOrange = Color::Hex(0xf26a1b);
constexpr Color kReflective = Color::Hex(0xf4f1ea);
constexpr Color kRubber = Color::Hex(0x26262a);
constexpr Color kCrateBoards = Color::Hex(0xb9854e);
constexpr Color kCrateFrame = Color::Hex(0x8a5a32);
constexpr std::array kDrumColours{Color::Hex(0x2f5fa8), Color::Hex(0xc0392b), Color::Hex(0xe2b33c),
                                  Color::Hex(0x3f8a5a)};

/// A lathe about x, stood up along y.
Mat4 Upright(Vec3 at = {}) { return Placement(at, AngleAxis(90, {0, 0, 1})); }

/// A traffic cone on its square rubber foot, with two reflective bands, faceted.
Mesh ConeModel() {
    Mesh cone = BuildBox({0.46f, 0.05f, 0.46f}, 0.01f, kRubber);
    MergeInto(cone, BuildBox({0.5f, 0.05f, 0.5f}, 0.01f, kRubber), Placement({0, 0.025f, 0}));
    const Vec2 body[] = {{0, 0}, {0, 0.2f}, {0.65f, 0.045f}, {0.7f, 0.03f}, {0.7f, 0}};
    MergeInto(cone, BuildLathe(body, 12, kConeOrange), Upright({0, 0.05f, 0}));
    for (const auto& [from, to] : {std::pair{0.3f, 0.4f}, std::pair{0.48f, 0.55f}}) {
        const auto radius = [](float x) { return 0.2f + (0.045f - 0.2f) * x / 0.65f + 0.004f; };
        const Vec2 band[] = {{from, radius(from)}, {to, radius(to)}};
        MergeInto(cone, BuildLathe(band, 12, kReflective), Upright({0, 0.05f, 0}));
    }
    return Faceted(cone);
}

/// An oil drum with its two rolling hoops and a darker lid.
Mesh DrumModel(Color colour) {
    Mesh drum = BuildCylinder(kBarrelRadius, kBarrelHeight, 14, true, colour);
    const Color hoop = Lerp(colour, kRubber, 0.35f);
    for (const float y : {-0.22f, 0.22f}) {
        MergeInto(drum, BuildCylinder(kBarrelRadius + 0.012f, 0.04f, 14, false, hoop), Placement({0, y, 0}));
    }
    MergeInto(drum, BuildCylinder(kBarrelRadius - 0.03f, 0.01f, 14, true, hoop), Placement({0, kBarrelHeight / 2, 0}));
    return Faceted(drum);
}

/// A wooden crate: boards inside a frame along its twelve edges.
Mesh CrateModel() {
    constexpr float kBeam = 0.09f;
    Mesh crate = BuildBox(Vec3(kCrate - 0.02f), 0, kCrateBoards);
    constexpr float kEdge = (kCrate - kBeam) / 2;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float a : {-kEdge, kEdge}) {
            for (const float b : {-kEdge, kEdge}) {
                Vec3 size(kBeam), at(0);
                size[axis] = kCrate;
                at[(axis + 1) % 3] = a;
                at[(axis + 2) % 3] = b;
                MergeInto(crate, BuildBox(size, 0.01f, kCrateFrame), Placement(at));
            }
        }
    }
    // A diagonal brace across two opposite faces.
    for (const float z : {-kCrate / 2, kCrate / 2}) {
        MergeInto(crate, BuildBox({kBeam, kCrate * 1.2f, 0.03f}, 0, kCrateFrame),
                  Placement({0, 0, z}, AngleAxis(45, {0, 0, 1})));
    }
    return crate;
}

std::shared_ptr<const CollisionMesh> Hull(const Mesh& mesh) {
    auto hull = std::make_shared<CollisionMesh>();
    hull->vertices = mesh.positions;
    return hull;
}

MeshRef Shared(Mesh mesh) {
    mesh.Changed();
    return std::make_shared<const Mesh>(std::move(mesh));
}

/// Lays the yard out: every prop gets its model, body and shape, and counts towards a streak.
class Yard {
public:
    explicit Yard(Object& root) : root_(root) {
        auto material = std::make_shared<Material>(Material::Shader::Lit, kWhite, "Yard Props");
        material->SetFloat(MaterialProperty::kSmoothness, 0.35f);
        material_ = material;
        const Mesh cone = ConeModel();
        cone_ = Shared(cone);
        coneHull_ = Hull(cone);
        for (const Color colour : kDrumColours) drums_.push_back(Shared(DrumModel(colour)));
        drumHull_ = Hull(DrumModel(kWhite));
        crate_ = Shared(CrateModel());
    }

    void Cone(Vec2 at, float yaw = 0) {
        auto& shape = Prop("Cone", cone_, {at.x, 0, at.y}, yaw, kConeMass).Add<MeshCollider>();
        shape.mesh = coneHull_;
        shape.convex = true;
    }
    void Drum(Vec2 at) {
        const MeshRef& look = drums_[static_cast<std::size_t>(count_) % drums_.size()];
        auto& shape = Prop("Drum", look, {at.x, kBarrelHeight / 2, at.y}, 0, kBarrelMass).Add<MeshCollider>();
        shape.mesh = drumHull_;
        shape.convex = true;
    }
    void Crate(Vec3 centre, float yaw = 0) {
        Prop("Crate", crate_, centre, yaw, kCrateMass).Add<BoxCollider>().size = Vec3(kCrate);
    }

    /// Crates side by side across a lane, `tiers` high, the upper tiers set half a crate over.
    void CrateWall(Vec2 middle, int across, int tiers) {
        for (int tier = 0; tier < tiers; ++tier) {
            const int count = across - tier;
            for (int i = 0; i < count; ++i) {
                const float z = middle.y + (i - (count - 1) / 2.f) * (kCrate + kCrateGap);
                Crate({middle.x, kCrate / 2 + tier * kCrate, z});
            }
        }
    }
    /// A square pyramid of crates: 3 by 3, 2 by 2, one on top.
    void CratePyramid(Vec2 middle) {
        for (int tier = 0; tier < 3; ++tier) {
            const int side = 3 - tier;
            for (int i = 0; i < side; ++i) {
                for (int j = 0; j < side; ++j) {
                    Crate({middle.x + (i - (side - 1) / 2.f) * (kCrate + kCrateGap), kCrate / 2 + tier * kCrate,
                           middle.y + (j - (side - 1) / 2.f) * (kCrate + kCrateGap)});
                }
            }
        }
    }
    /// Drums standing close, in a block of rows by columns.
    void DrumBlock(Vec2 corner, int rows, int columns) {
        constexpr float kPitch = 2 * kBarrelRadius + 0.06f;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                Drum({corner.x + row * kPitch, corner.y + (column - (columns - 1) / 2.f) * kPitch});
            }
        }
    }
    /// Cones in a V that points back down the lane, as a lane closure is marked.
    void ConeArrow(Vec2 tip, int perSide) {
        Cone(tip);
        for (int k = 1; k <= perSide; ++k) {
            Cone({tip.x + 2.5f * k, tip.y + 1.4f * k});
            Cone({tip.x + 2.5f * k, tip.y - 1.4f * k});
        }
    }
    /// Cones to weave through, left and right of the lane in turn.
    void Slalom(Vec2 start, int count, float spacing) {
        for (int i = 0; i < count; ++i) Cone({start.x + i * spacing, start.y + (i % 2 ? 1.3f : -1.3f)});
    }

    std::vector<Ref<KZ_Prop>> TakeProps() { return std::move(props_); }

private:
    Object& Prop(const char* kind, const MeshRef& mesh, Vec3 at, float yaw, float mass) {
        Object& piece = root_.AddChild(fmt::format("{} {}", kind, count_++), at, Yaw(yaw));
        piece.Add<MeshRenderer>(mesh, material_).cullDistance = kCullDistance;
        piece.Add<Rigidbody>().SetMass(mass);
        KZ_Prop& prop = piece.Add<KZ_Prop>();
        prop.konumKaydet();
        props_.push_back(&prop);
        return piece;
    }

    Object& root_;
    MaterialRef material_;
    MeshRef cone_, crate_;
    std::vector<MeshRef> drums_;
    std::shared_ptr<const CollisionMesh> coneHull_, drumHull_;
    std::vector<Ref<KZ_Prop>> props_;
    int count_ = 0;
};

}  // namespace

std::vector<Ref<KZ_Prop>> BuildPropYard(Scene& scene) {
    Yard yard(scene.Add("Prop Yard"));
    // The north lane: an arrow of cones, a wall, drums, a pyramid, a slalom, and drums and crates at its end.
    yard.ConeArrow({214, kNorthLane}, 4);
    yard.CrateWall({238, kNorthLane}, 7, 2);
    yard.DrumBlock({258, kNorthLane}, 3, 3);
    yard.CratePyramid({278, kNorthLane});
    yard.Slalom({296, kNorthLane}, 7, 5);
    yard.DrumBlock({336, kNorthLane}, 2, 5);
    yard.CrateWall({350, kNorthLane}, 5, 1);
    // The south lane: drums, a pyramid, a slalom, a wall, drums and an arrow.
    yard.DrumBlock({214, kSouthLane}, 2, 4);
    yard.CratePyramid({232, kSouthLane});
    yard.Slalom({248, kSouthLane}, 7, 5);
    yard.CrateWall({288, kSouthLane}, 7, 2);
    yard.DrumBlock({306, kSouthLane}, 3, 3);
    yard.ConeArrow({326, kSouthLane}, 4);
    // Between them, two lines of cones and loose crates to scatter on the way across.
    for (float x = 220; x <= 350; x += 10) {
        yard.Cone({x, kField - 3});
        yard.Cone({x + 5, kField + 3});
    }
    for (const float x : {245.f, 285.f, 325.f}) yard.Crate({x, kCrate / 2, kField}, 20);
    return yard.TakeProps();
}

}  // namespace slipline::content
