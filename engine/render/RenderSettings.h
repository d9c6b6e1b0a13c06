#pragma once
// Scene-wide drawing settings, per world: the sky, fog and ambient light.

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public WorldService {
public:
    explicit RenderSettings(World& /*world*/) {}

    /// Drawn behind everything by cameras that clear to the sky and carry no Skybox of their own.
    MaterialRef skybox;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor = Color::gray;
    /// Per metre, for the exponential modes.
    float fogDensity = 0.01f;
    /// Metres, for the linear mode.
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    float ambientIntensity = 1;
};
