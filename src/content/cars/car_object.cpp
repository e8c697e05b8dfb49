/*
 * Builds the object tree for a CarModel under a given root and returns its Body. Panels are added
 * before lamps, because a lamp looks up its panel by name. Wheels hang from the root beside Body,
 * so moving Body does not carry them along.
 */
#include "content/cars/car_object.h"

#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {

Object& PlaceCarModel(const CarModel& model, Object& root) {
    Object& body = root.AddChild("Body");
    body.Add<MeshRenderer>(model.body, model.bodyMaterials);
    // With sun shadows off, a soft patch a little larger than the car keeps it on the ground.
    const Vec3 size = model.body->LocalBounds().Size();
    body.Add<BlobShadow>().size = {size.x * 1.05f, size.z * 1.04f};

    for (const CarPanel& panel : model.panels) {
        // The pivot becomes the object's position, so turning the object swings the panel about
        // its hinge.
        body.AddChild(panel.name, panel.pivot).Add<MeshRenderer>(panel.mesh, model.bodyMaterials);
    }
    body.AddChild("Cabin").Add<MeshRenderer>(model.cabin, model.cabinMaterials).castShadows = false;
    body.AddChild("SteeringWheel", model.steeringWheelPivot, model.steeringWheelRotation)
        .Add<MeshRenderer>(model.steeringWheel, model.cabinMaterials)
        .castShadows = false;

    // A lamp on a panel moves with it, so that an open boot carries its lights.
    Object& lamps = body.AddChild("Lamps");
    for (const CarLampPoint& lamp : model.lamps) {
        Object* const panel = lamp.panel.empty() ? nullptr : body.FindChild(lamp.panel);
        Object& holder = panel ? *panel : lamps;
        // Lamp positions are in body space. Panels start unrotated, so subtracting the holder's
        // position is enough; for Lamps it changes nothing.
        holder.AddChild(lamp.name, lamp.position - holder.LocalPosition(), LookRotation(lamp.direction));
    }
    Object& mounts = body.AddChild("Mounts");
    for (const CarMount& mount : model.mounts) {
        mounts.AddChild(mount.name, mount.position, LookRotation(mount.forward));
    }

    Object& wheels = root.AddChild("Wheels");
    for (const CarWheel& wheel : model.wheels) {
        Object& holder = wheels.AddChild(wheel.name, wheel.center);
        const Vec3 mirror{wheel.left ? 1.f : -1.f, 1, 1};
        // Wheel and caliper are siblings, so the first can spin while the second stays still. Each
        // needs the mirror scale of its own, since the holder is left unscaled.
        Object& spinning = holder.AddChild("Model");
        spinning.SetLocalScale(mirror);
        spinning.Add<MeshRenderer>(model.wheel, model.wheelMaterials);
        Object& caliper = holder.AddChild("Caliper");
        caliper.SetLocalScale(mirror);
        caliper.Add<MeshRenderer>(model.caliper, model.caliperMaterial).castShadows = false;
    }
    return body;
}

}  // namespace slipline::content
