#pragma once
// Texture handles. The engine keeps no pixels: a texture is the name the
// front end loads (a content path or a built-in name) and its size.

#include <memory>
#include <string>

struct Texture {
    /// Content path or built-in name the front end draws.
    std::string name;
    int width = 0;
    int height = 0;
};

/// A texture a camera draws into (the mini-map camera); its size is the camera's pixel size.
struct RenderTexture : Texture {
    RenderTexture() = default;
    RenderTexture(std::string textureName, int w, int h) : Texture{std::move(textureName), w, h} {}
};

using TextureRef = std::shared_ptr<Texture>;
