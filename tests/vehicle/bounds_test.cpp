/*
 * Measures the box around the enabled meshes below an object, on a bare object with two boxes and
 * then on a test car whose centre of mass is placed by it.
 */
#include "content/builders/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "test_car.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/handling/aerodynamics.h"

namespace slipline {
namespace {

void AddBox(Object& object, Vec3 size) {
    object.Add<MeshRenderer>(std::make_shared<Mesh>(BuildBox(size)), std::make_shared<Material>());
}

TEST(Bounds, SpanTheEnabledRenderersBelowAnObject) {
    TestApp app;
    Object& root = Object::Create("Root", {{10, 0, 0}, kIdentity});
    EXPECT_EQ(QVX_GetBounds::GetBoundsCenter(root), kZero) << "nothing drawn";
    AddBox(root.AddChild("Low", {0, 0.5f, 0}), {2, 1, 4});
    AddBox(root.AddChild("High", {0, 2, 0}), {1, 1, 1});
    // Low spans 0 to 1 m and High 1.5 to 2.5 m, so the whole runs from 0 to 2.5 and its middle is
    // 1.25.
    EXPECT_THAT(QVX_GetBounds::GetBoundsCenter(root), IsNear(Vec3{10, 1.25f, 0}, 1e-5f));
    root.FindChild("High")->Get<MeshRenderer>()->SetEnabled(false);
    EXPECT_THAT(QVX_GetBounds::GetBoundsCenter(root), IsNear(Vec3{10, 0.5f, 0}, 1e-5f));

    root.SetRotation(Yaw(90));
    EXPECT_FLOAT_EQ(QVX_GetBounds::MaxBoundsExtent(root), 2) << "measured unturned";
    EXPECT_EQ(root.Rotation(), Yaw(90));
    EXPECT_EQ(&QVX_GetBounds::GetBiggestMesh(root)->object, root.FindChild("Low"));
}

TEST(Bounds, PutTheCentreOfMassAFifthUpTheDrawnBody) {
    TestApp app;
    TestWorld world;
    Object& car = TestCar().Instantiate({{0, 0.45f, 0}, kIdentity}, nullptr, [](Object& root) {
        AddBox(root.AddChild("Body", {0, 0.75f, 0}), {1.8f, 1, 4});  // 0.25 to 1.25 m above the root
    });
    QVX_AeroDynamics& aero = *car.Get<QVX_CarController>()->AeroDynamics();
    // The body is 1 m high, so a fifth up from its underside is 0.25 + 0.2 = 0.45 above the root.
    EXPECT_THAT(aero.COM().LocalPosition(), IsNear(Vec3{0, 0.45f, 0}, 1e-4f));
}

}  // namespace
}  // namespace slipline
