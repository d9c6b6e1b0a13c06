#pragma once
// A picture for widgets: a region of a texture.

#include <memory>
#include <string>

#include "engine/ui/Rect.h"

struct Sprite {
    std::string name;
    /// Content path or name of the texture it is cut from.
    std::string texture;
    /// Pixels within the texture; zero size means the whole texture.
    Rect rect;
};

using SpriteRef = std::shared_ptr<Sprite>;
