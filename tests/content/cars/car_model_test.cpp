/*
 * Measures the meshes and part lists that the car builder makes and holds them against the design
 * they came from. The parametrised tests run once per car, and each gets a freshly built model.
 * Panels are stored around their own hinges, so checks on the whole shell first merge them back
 * into a copy of the body. One plain test checks the figures of the designs themselves, and
 * another places a model in a scene to check its object tree. Nothing is drawn, so no graphics
 * context is needed.
 */
#include "content/cars/car_model.h"

#include <set>

#include "content/builders/mesh_builders.h"
#include "content/cars/car_object.h"
#include "content/cars/player_cars.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"
#include "support/test_app.h"

namespace slipline::content {
namespace {

using testing::Contains;
using testing::DoubleNear;
using testing::FloatNear;

/// Every triangle of a mesh, in the space that `offset` moves it into.
template <class Visit>
void ForEachTriangle(const Mesh& mesh, Vec3 offset, Visit&& visit) {
    for (std::size_t slot = 0; slot < mesh.subMeshes.size(); ++slot) {
        const auto& list = mesh.subMeshes[slot];
        // The bound i + 2 leaves out one or two stray indices at the end of a list where they
        // would be read past it.
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            // The last argument points at the triangle's three indices, so that a visitor can look
            // up normals too. It points into the mesh, which therefore must not change during the
            // visit.
            visit(slot, mesh.positions[list[i]] + offset, mesh.positions[list[i + 1]] + offset,
                  mesh.positions[list[i + 2]] + offset, list.data() + i);
        }
    }
}

/// The body with its panels put back on, as the eye sees the car shut.
Mesh Exterior(const CarModel& model) {
    // A copy, because the merge adds to it, while other checks read the model's body without its
    // panels.
    Mesh all = *model.body;
    // A panel's vertices are relative to its pivot, so each panel has to be moved there before it
    // fits the body.
    for (const CarPanel& panel : model.panels) MergeInto(all, *panel.mesh, Placement(panel.pivot));
    return all;
}

class PlayerCar : public testing::TestWithParam<std::size_t> {
protected:
    // The design comes first because the model is built from it, and members are initialised in
    // the order they are declared.
    const CarDesign& design = PlayerCars()[GetParam()];
    const CarModel model = BuildCarModel(design);
};

std::string CarName(const testing::TestParamInfo<std::size_t>& info) {
    return std::string(PlayerCars()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Garage, PlayerCar, testing::Range<std::size_t>(0, PlayerCars().size()), CarName);

TEST(PlayerCars, SixRisingInPriceAndPerformanceWithGearingThatReachesTheirTopSpeed) {
    const auto cars = PlayerCars();
    ASSERT_EQ(cars.size(), 6u);
    EXPECT_EQ(cars[0].price, 0);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const CarDesign& car = cars[i];
        names.insert(car.name);
        if (i > 0) {
            EXPECT_GT(car.price, cars[i - 1].price) << car.name;
            // Torque per kilogram stands for performance here, so a heavier car needs more than
            // just a little extra torque to rank higher.
            EXPECT_GT(car.torqueNm / car.massKg, cars[i - 1].torqueNm / cars[i - 1].massKg) << car.name;
            EXPECT_GT(car.topSpeedKmh, cars[i - 1].topSpeedKmh) << car.name;
        }
        ASSERT_GE(car.gearRatios.size(), 5u) << car.name;
        // The ratios fall strictly from gear to gear, which makes the last one the fastest gear,
        // as the next step assumes.
        for (std::size_t g = 1; g < car.gearRatios.size(); ++g) EXPECT_LT(car.gearRatios[g], car.gearRatios[g - 1]);
        // Turns engine revs into wheel speed in radians per second. At 7000 rpm the engine turns
        // at 733; a top gear of 0.8 and a final drive of 4 bring that to 229, and a wheel of 0.32
        // m then runs at 73.3 m/s, or 264 km/h. That must be no less than the stated top speed.
        const float wheelSpeed = car.maxRpm * 2 * kPi / 60 / (car.gearRatios.back() * car.finalDrive);
        EXPECT_GE(wheelSpeed * car.wheelRadius * kMpsToKmh, car.topSpeedKmh) << car.name << " runs out of revs";
        EXPECT_LT(car.peakTorqueRpm, car.maxRpm);
    }
    // A set drops duplicates, so the sizes agree only if all the names differ.
    EXPECT_EQ(names.size(), cars.size());
}

TEST_P(PlayerCar, BodyHasThreeToEightThousandTriangles) {
    // The lower limit holds for the body without its panels. The upper one counts the shut car,
    // but not its wheels, cabin, caliper or steering wheel.
    EXPECT_GE(model.body->TriangleCount(), 3000u);
    const std::size_t exterior = Exterior(model).TriangleCount();
    EXPECT_GE(exterior, 3000u);
    EXPECT_LE(exterior, 8000u);
}

TEST_P(PlayerCar, HasEveryPanelWheelLampAndSlot) {
    std::set<std::string> panels;
    for (const CarPanel& panel : model.panels) {
        panels.insert(panel.name);
        EXPECT_GT(panel.mesh->TriangleCount(), 20u) << panel.name;
    }
    std::set<std::string> expected{"Bonnet", "Boot", "BumperFront", "BumperRear", "DoorLeft", "DoorRight"};
    // A split other than 0 means that the car has a second pair of doors. The sets are compared
    // whole, so an extra panel fails as well as a missing one.
    if (design.panels.rearDoorSplit != 0) expected.insert({"DoorRearLeft", "DoorRearRight"});
    EXPECT_EQ(panels, expected);

    const Mesh exterior = Exterior(model);
    for (std::size_t slot = 0; slot < kCarSlotCount; ++slot) {
        // The merged mesh is asked because a slot may be filled by a panel alone. The checked
        // access throws if the mesh has fewer slots than expected.
        EXPECT_FALSE(exterior.subMeshes.at(slot).empty()) << "slot " << slot << " has nothing";
    }
    for (std::size_t slot = 0; slot < kWheelSlotCount; ++slot) EXPECT_FALSE(model.wheel->subMeshes.at(slot).empty());
    EXPECT_GT(model.caliper->TriangleCount(), 0u);
    EXPECT_GT(model.steeringWheel->TriangleCount(), 0u);
    EXPECT_FALSE(model.cabin->subMeshes.at(kDial).empty());

    ASSERT_EQ(model.wheels.size(), 4u);
    int driven = 0;
    for (const CarWheel& wheel : model.wheels) {
        // Left is negative x and front is positive z, and the flags have to agree with the
        // position.
        EXPECT_EQ(wheel.left, wheel.center.x < 0) << wheel.name;
        EXPECT_EQ(wheel.front, wheel.center.z > 0) << wheel.name;
        EXPECT_EQ(wheel.steered, wheel.front) << wheel.name;
        driven += wheel.driven;
    }
    EXPECT_EQ(driven, design.drive == DriveLayout::All ? 4 : 2);

    std::set<std::string> lamps;
    for (const CarLampPoint& lamp : model.lamps) lamps.insert(lamp.name);
    // Unlike the panels, these names are a minimum, and a car may have further lamps.
    for (const char* name : {"HeadLampLeft", "HeadLampRight", "TailLampLeft", "TailLampRight", "IndicatorLeft"}) {
        EXPECT_THAT(lamps, Contains(name));
    }
}

TEST_P(PlayerCar, MatchesTheDimensionsOfItsTable) {
    const Mesh exterior = Exterior(model);
    // Bumper to bumper and ground to roof over the paint, leaving out what stands proud of it (lenses, exhaust tips).
    Bounds painted;
    // Going through the index list counts just the vertices that painted triangles use, not all
    // those in the shared position array.
    for (const std::uint32_t index : exterior.subMeshes[kPaint]) painted.Include(exterior.positions[index]);
    EXPECT_THAT(painted.Size().z, FloatNear(design.length, 0.01f));
    // The ground is at y 0, so the highest painted point is itself the height, while the length is
    // a difference between two ends.
    EXPECT_THAT(painted.max.y, FloatNear(design.height, 0.01f));
    // The exterior has no wheels in it, so its lowest point is the underside of the body and must
    // sit at the ride height.
    EXPECT_THAT(exterior.LocalBounds().min.y, FloatNear(design.rideHeight, 0.01f));
    // The width leaves the mirrors out, which sit higher than the body's widest line.
    float halfWidth = 0;
    for (const Vec3& p : exterior.positions) {
        // On a car 1.4 m high this looks below 0.77 m.
        if (p.y < 0.55f * design.height) halfWidth = std::max(halfWidth, std::abs(p.x));
    }
    EXPECT_THAT(2 * halfWidth, FloatNear(design.width, 0.02f));

    // These three lines also fix the order of the wheels: the first is a front wheel, the second
    // is to its right and the third is on the rear axle.
    EXPECT_THAT(model.wheels[0].center.z - model.wheels[2].center.z, FloatNear(design.wheelbase, 1e-4f));
    EXPECT_THAT(model.wheels[1].center.x - model.wheels[0].center.x, FloatNear(design.track, 1e-4f));
    // A centre one radius above y 0 lets the tyre just touch the ground.
    EXPECT_THAT(model.wheels[0].center.y, FloatNear(design.wheelRadius, 1e-4f));
    // The wheel turns about x, so its size along x is the tyre's width and its size along y the
    // diameter.
    const Bounds wheel = model.wheel->LocalBounds();
    EXPECT_THAT(wheel.Size().y / 2, FloatNear(design.wheelRadius, 0.005f));
    EXPECT_THAT(wheel.Size().x, FloatNear(design.wheelWidth, 0.01f));
    // The tyres stay inside the body's width.
    EXPECT_LE(design.track / 2 + design.wheelWidth / 2, halfWidth);
}

TEST_P(PlayerCar, ShellIsClosedAndFacesOutwards) {
    const Mesh exterior = Exterior(model);
    // A closed surface that faces out encloses a positive volume, near the box that holds it.
    double volume = 0, area = 0, inwardArea = 0;
    const Vec3 center = exterior.LocalBounds().Center();
    // Each term is the signed volume of the tetrahedron between the origin and one triangle. Over
    // a closed surface the parts outside cancel and the enclosed volume remains; with all faces
    // turned inwards it would be negative. Moving the middle of the car to the origin keeps the
    // terms small.
    ForEachTriangle(exterior, -center, [&](std::size_t, Vec3 a, Vec3 b, Vec3 c, const std::uint32_t* corners) {
        volume += Dot(a, Cross(b, c)) / 6.0;
        const Vec3 face = Cross(b - a, c - a);
        area += Length(face) / 2;
        // The sum is not normalised, as only the sign of its dot product with the face matters.
        const Vec3 smooth = exterior.normals[corners[0]] + exterior.normals[corners[1]] + exterior.normals[corners[2]];
        if (Dot(face, smooth) <= 0) inwardArea += Length(face) / 2;
    });
    const double box = design.length * design.width * design.height;
    // A car of 4.5 by 1.8 by 1.4 m fills a box of 11.34 cubic metres, so its shell must enclose
    // between about 5.1 and 10.2.
    EXPECT_GT(volume, 0.45 * box);
    EXPECT_LT(volume, 0.9 * box);
    // Only the sharp folds at the tops of the wheel wells may turn against their smoothed normals; a panel wound the
    // wrong way round would be a hundred times this.
    EXPECT_LT(inwardArea, 0.002 * area) << "faces wound against their normals";

    // Seen from the car's centreline, the shell's paint and glass face away from it; the wheel wells and the mirrors'
    // undersides rightly face elsewhere.
    double paintArea = 0, facingInArea = 0;
    ForEachTriangle(*model.body, kZero, [&](std::size_t slot, Vec3 a, Vec3 b, Vec3 c, const std::uint32_t*) {
        if (slot != kPaint && slot != kGlass) return;
        const Vec3 middle = (a + b + c) / 3.f;
        const Vec3 face = Cross(b - a, c - a);
        // Measured in the side view, from z and y alone, so one distance covers the wells on both
        // sides. With a wheel of 0.33 m, triangles whose middle lies within 0.48 m of a wheel's
        // centre are left out.
        const float nearestWheel =
            std::min(Distance(Vec2{middle.z, middle.y}, {design.wheelbase / 2, design.wheelRadius}),
                     Distance(Vec2{middle.z, middle.y}, {-design.wheelbase / 2, design.wheelRadius}));
        if (nearestWheel < design.wheelRadius + 0.15f || std::abs(middle.x) > design.width / 2) return;
        paintArea += Length(face) / 2;
        // The point to look from moves along the centreline with the triangle but stops at the
        // axles. With a wheelbase of 2.6 m, a triangle at z 2 is judged from z 1.3, so the nose
        // and the tail are seen from behind and count as facing away.
        const float along = Clamp(middle.z, -design.wheelbase / 2, design.wheelbase / 2);
        if (Dot(face, middle - Vec3{0, design.height / 2, along}) < 0) facingInArea += Length(face) / 2;
    });
    EXPECT_LT(facingInArea, 0.01 * paintArea);
}

TEST_P(PlayerCar, HasNoDegenerateTriangles) {
    std::vector<std::pair<std::string, MeshRef>> meshes{{"body", model.body},
                                                        {"wheel", model.wheel},
                                                        {"caliper", model.caliper},
                                                        {"cabin", model.cabin},
                                                        {"steering wheel", model.steeringWheel}};
    for (const CarPanel& panel : model.panels) meshes.emplace_back(panel.name, panel.mesh);
    for (const auto& [name, mesh] : meshes) {
        // Normals, texture coordinates and colours are looked up by the index of the position, so
        // the lists must have the same length.
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size()) << name;
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size()) << name;
        ASSERT_EQ(mesh->colors.size(), mesh->positions.size()) << name;
        for (const Vec3& n : mesh->normals) ASSERT_THAT(Length(n), FloatNear(1, 1e-3f)) << name;
        int degenerate = 0;
        for (const auto& list : mesh->subMeshes) {
            // Full triples are needed before the loop, which reads i + 1 and i + 2 without a check
            // of its own.
            ASSERT_EQ(list.size() % 3, 0u) << name;
            for (std::size_t i = 0; i < list.size(); i += 3) {
                // This has to stay ahead of the reads below, which would otherwise go past the
                // positions on a bad index.
                ASSERT_LT(std::max({list[i], list[i + 1], list[i + 2]}), mesh->positions.size()) << name;
                const Vec3 a = mesh->positions[list[i]], b = mesh->positions[list[i + 1]],
                           c = mesh->positions[list[i + 2]];
                // A tenth of a square millimetre, or a sliver under a fiftieth of a millimetre across.
                const float area = Length(Cross(b - a, c - a)) / 2;
                const float longest = std::max({Distance(a, b), Distance(b, c), Distance(c, a)});
                // 2 * area / longest is the triangle's height over its longest side. A sliver 0.5
                // m long and 0.00001 m high has an area of 2.5e-6 and passes the first limit, but
                // the second catches it. Three equal points have no area and stop at the first, so
                // 0 is not divided by 0.
                if (area < 1e-7f || 2 * area / longest < 2e-5f) ++degenerate;
            }
        }
        EXPECT_EQ(degenerate, 0) << name;
    }
}

TEST_P(PlayerCar, PanelsSwingOpenAwayFromTheBody) {
    for (const CarPanel& panel : model.panels) {
        // The point furthest from the hinge line swings furthest.
        const auto reach = [&](Vec3 p) { return LengthSquared(p - panel.axis * Dot(p, panel.axis)); };
        // The origin lies on the hinge and has no reach, so any vertex off the hinge line replaces
        // it.
        Vec3 far = kZero;
        for (const Vec3& p : panel.mesh->positions) {
            if (reach(p) > reach(far)) far = p;
        }
        const Vec3 open = AngleAxis(panel.openAngle, panel.axis) * far;
        switch (panel.kind) {
            case CarPanel::Kind::Bonnet:
            case CarPanel::Kind::Boot: EXPECT_GT(open.y, far.y + 0.3f) << panel.name; break;
            case CarPanel::Kind::Door:
                // The pivot is added to get back to the car's own x, and the absolute value lets
                // one line serve both sides. A rear edge at 0 on a pivot at -0.9 is 0.9 from the
                // centreline; swung to -0.7 it is 1.6 away, a gain of 0.7.
                EXPECT_GT(std::abs(open.x + panel.pivot.x), std::abs(far.x + panel.pivot.x) + 0.4f) << panel.name;
                break;
            case CarPanel::Kind::FrontBumper:
            // Bumpers are expected to drop as they come loose, where the lids rise.
            case CarPanel::Kind::RearBumper: EXPECT_LT(open.y, far.y - 0.1f) << panel.name; break;
        }
    }
}

TEST(CarObject, HangsPartsWhereAVehicleTemplateLooksForThem) {
    TestApp app;
    const CarModel model = BuildCarModel(PlayerCars()[2]);
    // The car stands away from the origin and turned by a quarter, so a mix-up of local and world
    // positions shows up in the checks below.
    Object& root = Template("Car", [&](Object& car) { PlaceCarModel(model, car); }).Instantiate({{10, 0, -4}, Yaw(90)});

    Object* const body = root.FindChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Get<MeshRenderer>(), nullptr);
    EXPECT_NE(body->Get<BlobShadow>(), nullptr);
    for (const CarPanel& panel : model.panels) {
        Object* const object = body->FindChild(panel.name);
        ASSERT_NE(object, nullptr) << panel.name;
        // The object sits at the pivot, so turning it swings the panel about its hinge.
        EXPECT_THAT(object->LocalPosition(), IsNear(panel.pivot, 1e-5f));
        EXPECT_NE(object->Get<MeshRenderer>(), nullptr);
    }
    ASSERT_NE(body->FindChild("SteeringWheel"), nullptr);
    EXPECT_NE(body->FindChild("SteeringWheel")->Get<MeshRenderer>(), nullptr);
    for (const char* mount : {"BonnetCamera", "BumperCamera", "CockpitCamera", "ChaseTarget"}) {
        // The mounts may hang at any depth below the body, so the search is not limited to its
        // direct children.
        EXPECT_NE(body->FindDescendant(mount), nullptr) << mount;
    }
    // A tail lamp on the boot lid rides on it.
    for (const CarLampPoint& lamp : model.lamps) {
        Object* const point = body->FindDescendant(lamp.name);
        ASSERT_NE(point, nullptr) << lamp.name;
        // Lamp positions are given in the car's space even when the lamp hangs on a panel, so the
        // world position is brought back to the root and not compared locally.
        EXPECT_THAT(root.ToLocalPoint(point->Position()), IsNear(lamp.position, 1e-4f)) << lamp.name;
        if (!lamp.panel.empty()) {
            EXPECT_EQ(point->Parent()->name, lamp.panel);
        }
    }

    Object* const wheels = root.FindChild("Wheels");
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->LocalPosition(), kZero);
    ASSERT_EQ(wheels->Children().size(), 4u);
    for (const Object* wheel : wheels->Children()) {
        const Vec3 local = root.ToLocalPoint(wheel->Position());
        const bool left = wheel->name.find("Left") != std::string::npos;
        const bool front = wheel->name.find("Front") != std::string::npos;
        EXPECT_EQ(local.x < 0, left) << wheel->name;
        EXPECT_EQ(local.z > 0, front) << wheel->name;
        const Object* spinning = wheel->FindChild("Model");
        const Object* caliper = wheel->FindChild("Caliper");
        ASSERT_TRUE(spinning && caliper) << wheel->name;
        // The model has one wheel mesh for all four corners. The negative x scale turns its outer
        // side outwards on the right, and the caliper has to be mirrored in the same way to stay
        // matched to the wheel.
        EXPECT_EQ(spinning->LocalScale().x, left ? 1 : -1) << "right-hand wheels are mirrored";
        EXPECT_EQ(caliper->LocalScale().x, spinning->LocalScale().x);
        EXPECT_NE(spinning->Get<MeshRenderer>(), nullptr);
        EXPECT_NE(caliper->Get<MeshRenderer>(), nullptr);
    }
}

TEST_P(PlayerCar, CamerasSitWhereTheyCanSee) {
    const auto mount = [&](std::string_view name) {
        for (const CarMount& m : model.mounts) {
            if (m.name == name) return m.position;
        }
        // A missing mount is recorded as a failure and answered with the origin, so the other
        // checks still run.
        ADD_FAILURE() << "no " << name;
        return kZero;
    };
    const Vec3 cockpit = mount("CockpitCamera");
    // Keeps the eye at least 0.2 m inside the car's side.
    EXPECT_LT(std::abs(cockpit.x), design.width / 2 - 0.2f);
    EXPECT_LT(cockpit.y, design.height - 0.08f) << "the driver's eye is under the roof";
    EXPECT_GT(cockpit.y, design.rideHeight + 0.6f);
    // The bumper camera may sit no more than 0.6 m behind the nose, or else the body could fill
    // its view.
    EXPECT_GT(mount("BumperCamera").z, design.length / 2 - 0.6f);
    EXPECT_GT(mount("BonnetCamera").y, design.rideHeight + 0.5f);
    EXPECT_GT(model.chaseDistance, design.length);
}

}  // namespace
}  // namespace slipline::content
