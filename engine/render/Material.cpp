/*
 * Keeps named shader properties in one map per kind, with writes replacing the old value and reads
 * going through Read with a default. Numbers pass through Finite on the way in, so the getters
 * need no check of their own.
 */
#include "engine/render/Material.h"

#include <cmath>

namespace {
template <class Map, class V>
V Read(const Map& m, std::string_view key, V fallback) {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    const auto it = m.find(key);
    return it != m.end() ? it->second : fallback;
}
// NaN and infinity are stored as 0, channel by channel, leaving the other channels as given.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void Material::SetColor(std::string_view property, Color c) {
    colors_.insert_or_assign(std::string(property), Color{Finite(c.r), Finite(c.g), Finite(c.b), Finite(c.a)});
}
Color Material::GetColor(std::string_view property) const { return Read(colors_, property, Color::clear); }

void Material::SetFloat(std::string_view property, float v) { floats_.insert_or_assign(std::string(property), Finite(v)); }
float Material::GetFloat(std::string_view property) const { return Read(floats_, property, 0.0f); }

void Material::SetTexture(std::string_view property, std::string textureName) {
    textures_.insert_or_assign(std::string(property), std::move(textureName));
}
std::string Material::GetTexture(std::string_view property) const { return Read(textures_, property, std::string{}); }

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    // Kept as given (scenery scripts read back what they wrote); the front end
    // wraps to the tile when it draws.
    offset = {Finite(offset.x), Finite(offset.y)};
    offsets_.insert_or_assign(std::string(property), offset);
}
Vector2 Material::GetTextureOffset(std::string_view property) const { return Read(offsets_, property, Vector2::zero); }

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    scales_.insert_or_assign(std::string(property), Vector2{Finite(scale.x), Finite(scale.y)});
}
// Unit scale rather than zero, which would collapse the texture coordinates to a single point.
Vector2 Material::GetTextureScale(std::string_view property) const { return Read(scales_, property, Vector2::one); }

bool Material::HasProperty(std::string_view property) const {
    // The maps are independent, so one name such as "_MainTex" can hold a texture, an offset and a
    // scale at once, and any one of them is enough here.
    return colors_.count(property) || floats_.count(property) || textures_.count(property) ||
           offsets_.count(property) || scales_.count(property);
}
