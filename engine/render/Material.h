#pragma once
// Material: a shader name plus named properties (colours, floats, textures
// and their offsets and scales). Shared between renderers through
// std::shared_ptr; Renderer::material() hands a renderer its own copy.
//
// Reading a property that was never set gives a quiet default (clear colour,
// 0, empty texture name, zero offset, unit scale): scenery scripts read what
// the content may not have set, and a missing value is not an error.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, std::string shaderName = "Standard")
        : name(std::move(materialName)), shader(std::move(shaderName)) {}

    std::string name;
    /// Name of the shader the front end draws with ("Standard", "Unlit/Color", "Skybox/Procedural", ...).
    std::string shader = "Standard";
    /// Draw order hint for the front end; higher draws later (transparent objects).
    int renderQueue = 2000;

    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    /// Texture by content path or name ("" clears it).
    void SetTexture(std::string_view property, std::string textureName);
    std::string GetTexture(std::string_view property) const;
    /// Texture offset in UV units (1 is a whole tile).
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    /// Texture tiling in UV units.
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    /// True when any kind of property of that name was set.
    bool HasProperty(std::string_view property) const;

    /// "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    /// "_MainTex".
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string textureName) { SetTexture("_MainTex", std::move(textureName)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

    // Plain maps so the front end can walk every property.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, Vector2, std::less<>> scales_;
};

using MaterialRef = std::shared_ptr<Material>;
