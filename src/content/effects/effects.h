#pragma once

#include "content/cars/car_model.h"
#include "platform/scene/template.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {

/// The looks of the car effects: what a tyre throws up on each surface, sparks, exhaust smoke and flame, and the marks
/// tyres leave. Each template is a small tree that the vehicle parts instantiate and drive.

/// White-grey tyre smoke, thick and slow, for asphalt.
Template TyreSmokeTemplate();
/// Brown-green dust with flecks of turf, low and quick to settle.
Template GrassDustTemplate();
/// A pale, wide cloud of sand that hangs.
Template SandDustTemplate();
/// A shower of hot streaks that bounce off on an impact.
Template ContactSparksTemplate();
/// A spray of sparks that trails behind while metal scrapes along.
Template ScratchSparksTemplate();
/// Sparks from a rim on the road, under a flat tyre.
Template WheelSparksTemplate();
/// Dark rubber marks on one surface.
Template SkidmarkTemplate(Color color);
/// A translucent disc for a fast-turning wheel.
Template WheelBlurTemplate();

/// Puts the effect templates into the vehicle settings and the ground table: smoke on asphalt, dust on grass and
/// sand, and one mark mesh per surface. Rows by the table's order: asphalt, grass, sand, then any more as asphalt.
void AddEffectTemplates(QVX_Settings& settings);
void AddGroundEffects(QVX_GroundMaterials& table);

/// A car's lamps: the lights part and, on each lamp point of the model, a lamp with its light, its glowing lens and a
/// flare: dipped and main beams, brake lamps that double as tail lamps, reversing lamps and blinking indicators.
void AddVehicleLights(Object& root, const CarModel& model);
/// The sparks and the wheel smoke of a car.
void AddVehicleParticles(Object& root);
/// Exhaust smoke and pops of flame at each exhaust tip of the model, in the car's add-ons holder.
void AddExhausts(Object& addons, const CarModel& model, bool flameOnCutOff);
/// The calipers of the model's wheels follow their wheels' steering and travel.
void AddCalipers(Object& root);
/// The body leans with the car's motion; the colliders stay put.
void AddBodyTilt(Object& addons, Object& body);
/// The turning steering wheel and the cabin light.
void AddDashboard(Object& addons, Object& body);
/// The car sheds its costly parts beyond about 64 m from the camera.
void AddLevelOfDetail(Object& root);

/// Every effect of a car at once, in the order the vehicle expects them.
void AddCarEffects(Object& root, const CarModel& model);

}  // namespace slipline::content
