#pragma once

#include <span>
#include <string>
#include <string_view>

#include "content/cars/car_design.h"
#include "content/cars/car_model.h"
#include "platform/core/color.h"
#include "platform/render/material.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// A colour that the garage offers for the body.
struct NamedPaint {
    std::string_view name;
    Color color;
};

/// A material that shows nothing: what an empty decal slot or an unlit neon carries.
MaterialRef ClearDecalMaterial(std::string name);

/// The nine body colours on offer.
std::span<const NamedPaint> CustomPaints();

/// The decals that every car's decal manager offers, in its list's order: "Twin Stripes", "Number", "Flames",
/// "Checker", "Bolt" and "Slash"; and what an empty slot shows.
std::span<const MaterialRef> DecalMaterials();
MaterialRef NullDecalMaterial();
/// The five neon glows, "Cyan", "Magenta", "Lime", "Amber" and "Violet", and the unlit one.
std::span<const MaterialRef> NeonMaterials();
MaterialRef NullNeonMaterial();

/// The car's customizer, as a direct child "Customizer" of the root, with all eight managers under it: the paint on the
/// body's paint slot, the changeable wheels, the four upgrade paths, three spoilers and two sirens fitted to this body,
/// the setup with limits that keep the car on its wheels, four decal slots on bonnet, boot and doors, and the neon.
/// The spoilers, sirens and decal slots follow the body as it leans.
void AddCustomization(Object& root, Object& body, const CarModel& model, const CarDesign& design);

}  // namespace slipline::content
