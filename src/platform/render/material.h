#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/texture.h"

namespace slipline {

/// How a surface is shaded, and the named values its shader reads. Renderers share one, or hold their own copy.
///
/// Every kind reads "Color" (sRGB, multiplied with the vertex colours) and "MainTexture" with "Tiling" (repeats per uv
/// unit, default 1). Lit kinds read "Smoothness" (0..1). Car paint adds "Highlight" (colour of the sun's
/// highlight) and "Reflection" (0..1, how much of the sky it mirrors). Emissive and Transparent add "Emission" (sRGB)
/// and "EmissionStrength". Transparent reads the alpha of "Color".
class Material {
public:
    enum class Shader {
        Lit,          ///< Sun, sky, ambient, a few lights, shadows and fog.
        CarPaint,     ///< Lit, with a sharp highlight and a mirror of the sky at grazing angles.
        Unlit,        ///< Its colour as it is, fogged.
        Transparent,  ///< Lit and blended, drawn after everything opaque, far to near.
        Emissive,     ///< Lit, plus its own light, which blooms.
        Terrain,      ///< Lit, blending layer textures by a splat map (see platform/render/terrain.h).
    };
    using Value = std::variant<float, Color, TextureRef>;

    std::string name;
    Shader shader = Shader::Lit;
    /// Drawn from both sides, such as leaves and glass panes.
    bool doubleSided = false;
    /// Opaque surfaces draw in rising order, near to far within each. Ground that everything else stands on draws
    /// late, so that the pixels which roads, buildings and cars cover are never shaded for it.
    int drawOrder = 0;

    Material() = default;
    explicit Material(Shader kind, Color color = kWhite, std::string name = {});

    void SetFloat(std::string_view property, float value) { Set(property, value); }
    void SetColor(std::string_view property, Color value) { Set(property, value); }
    void SetTexture(std::string_view property, TextureRef value) { Set(property, std::move(value)); }

    /// A property that is missing or of another type reads as the fallback.
    float GetFloat(std::string_view property, float fallback = 0) const;
    Color GetColor(std::string_view property, Color fallback = kWhite) const;
    TextureRef GetTexture(std::string_view property) const;
    bool Has(std::string_view property) const { return Find(property) != nullptr; }

    bool IsTransparent() const { return shader == Shader::Transparent; }

    /// Rises with every change, so that a cached draw knows when to look again.
    std::uint32_t Version() const { return version_; }

private:
    void Set(std::string_view property, Value value);
    const Value* Find(std::string_view property) const;

    std::vector<std::pair<std::string, Value>> properties_;  ///< Few, so a list beats a map.
    std::uint32_t version_ = 1;
};

using MaterialRef = std::shared_ptr<const Material>;

/// The draw order of terrain, the sea and other ground under everything.
inline constexpr int kGroundDrawOrder = 10;

/// Property names, so that a typo is a compile error.
namespace MaterialProperty {
inline constexpr std::string_view kColor = "Color";
inline constexpr std::string_view kMainTexture = "MainTexture";
inline constexpr std::string_view kTiling = "Tiling";
inline constexpr std::string_view kSmoothness = "Smoothness";
inline constexpr std::string_view kHighlight = "Highlight";
inline constexpr std::string_view kReflection = "Reflection";
inline constexpr std::string_view kEmission = "Emission";
inline constexpr std::string_view kEmissionStrength = "EmissionStrength";
}  // namespace MaterialProperty

}  // namespace slipline
