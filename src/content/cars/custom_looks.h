#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/render/material.h"

namespace slipline::content {

// What the garage offers that is the same on every car: body colours, decals and neon glows, each made once for each
// application and shared by every car.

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

}  // namespace slipline::content
