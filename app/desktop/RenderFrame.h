#pragma once
// What the desktop renderer gathers from the world once a frame (RendererGather.cpp) and
// draws from each camera (Renderer.cpp): the things to draw, the lines, the light and fog.

#include <vector>

#include "app/desktop/Renderer.h"
#include "app/desktop/TerrainMesh.h"
#include "engine/math/Vector3.h"

class GpuMesh;
class LineRenderer;

namespace render {

constexpr Color kDefaultSurface{0.72f, 0.72f, 0.70f, 1};
constexpr Color kHorizon{0.70f, 0.80f, 0.92f, 1};

struct Look {
    Color color = kDefaultSurface;
    Color emission = Color::clear;
    bool lit = true;
    bool transparent = false;
    float specular = 0.15f;
};

}  // namespace render

struct DesktopRenderer::Item {
    const GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    render::Look look;
    int layer = 0;
    int queue = 2000;
    int order = 0;
    bool shadow = false;
    bool ground = false;  // terrain: drawn after the other opaque things, which hide parts of it
    const std::vector<TerrainChunk>* chunks = nullptr;  // the terrain's blocks, culled one by one
    Vector3 centre;
    bool caster = false;  // drawn into the sun's shadow map
    bool decal = false;   // with `shadow`: the ground under a body, darkened where the shadow map says
    bool water = false;   // drawn by the water shader when the quality has ripples
    /// Instanced copies: their batch, how many of them are drawn, how far (m; 0 no limit),
    /// and a sphere about them all in world space.
    const Batch* batch = nullptr;
    int copies = 0;
    mutable int drawn = 0;  // of them, drawn by the camera at hand (far patches thinner)
    float copiesFar = 0;
    bool thinned = false;
    float radius = 0;
};

struct DesktopRenderer::Frame {
    std::vector<Item> items;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    float time = 0;  // seconds of the world's clock, for clouds and ripples
    Vector3 lightDir = Vector3{-0.35f, -0.8f, 0.45f}.normalized();
    Color lightColor{1.0f, 0.96f, 0.88f, 1};
    Color ambient{0.42f, 0.46f, 0.52f, 1};
    int fogMode = 0;
    Color fogColor = render::kHorizon;
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
};
