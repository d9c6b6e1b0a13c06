#pragma once
// A camera's own sky, drawn instead of RenderSettings::skybox.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Skybox : public Component {
public:
    MaterialRef material;
};
