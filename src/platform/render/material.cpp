/*
 * Keeps a material's named values in a small list that is searched from the front. The getters go
 * through Find and fall back when the name is missing or holds another type; the setters go
 * through Set, which keeps one entry per name.
 */
#include "platform/render/material.h"

namespace slipline {

Material::Material(Shader kind, Color color, std::string name) : name(std::move(name)), shader(kind) {
    SetColor(MaterialProperty::kColor, color);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const Value* const value = Find(property);
    const float* const number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : fallback;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    const Value* const value = Find(property);
    const Color* const color = value ? std::get_if<Color>(value) : nullptr;
    return color ? *color : fallback;
}

TextureRef Material::GetTexture(std::string_view property) const {
    const Value* const value = Find(property);
    const TextureRef* const texture = value ? std::get_if<TextureRef>(value) : nullptr;
    return texture ? *texture : nullptr;
}

void Material::Set(std::string_view property, Value value) {
    // Rises even when the value stays the same; writing the public fields, such as drawOrder,
    // doesn't raise it.
    ++version_;
    for (auto& [name, held] : properties_) {
        if (name == property) {
            // The new value may be of another type than the old.
            held = std::move(value);
            return;
        }
    }
    properties_.emplace_back(std::string(property), std::move(value));
}

// The pointer holds only until Set next adds a property, which may move the list.
const Material::Value* Material::Find(std::string_view property) const {
    for (const auto& [name, held] : properties_) {
        if (name == property) return &held;
    }
    return nullptr;
}

}  // namespace slipline
