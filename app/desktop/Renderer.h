#pragma once
// DesktopRenderer: draws any world in frame step 5, from its cameras.
//
// Cameras draw in rising depth; cameras with a target texture (the mini-map)
// draw into their own texture first, then the screen cameras from the last
// one that clears the whole screen. Each camera draws: its background (sky
// gradient with the sun, or its solid colour), the terrains (ground coloured
// by height and slope), every visible MeshRenderer on a layer it sees (opaque
// first, then translucent ones far to near), the wheels of vehicles and
// trailers from their wheel poses, soft blob shadows under them, a water
// sheet at a terrain's water level when its data has one, and LineRenderers
// as ribbons facing it. One
// directional light (the brightest enabled) lights everything; fog and
// ambient come from RenderSettings.
//
// The world's graphics quality level (QualitySettings) chooses what is drawn:
// shadows, highlights, wheel detail, the sun, how far and how finely the land
// is drawn, how often the mini-map redraws (RenderQuality.h).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/desktop/GlObjects.h"
#include "app/desktop/GpuMesh.h"
#include "app/desktop/MeshCache.h"
#include "app/desktop/RenderQuality.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Color.h"

class Camera;
class Window;
struct RenderTexture;

class DesktopRenderer : public WorldSystem {
public:
    explicit DesktopRenderer(Window& window) : window_(window) {}

    /// Compiles the shaders; false and `error` on a GL failure.
    bool Init(std::string& error);
    void Draw(World& world) override;
    void OnSceneUnloaded(World& world) override;

    /// The GL texture a camera drew `target` into this frame, or 0.
    GLuint TextureOf(const RenderTexture* target) const;
    /// The GL texture of the render texture called `name`, or 0 (images that show a camera).
    GLuint TextureNamed(std::string_view name) const;

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
    };
    /// What the last Draw did.
    const Stats& stats() const { return stats_; }
    /// What the last Draw drew with (from the world's quality level).
    const RenderQuality& quality() const { return quality_; }

private:
    struct Item;
    struct Frame;
    struct Target {
        std::weak_ptr<RenderTexture> source;
        GlFramebuffer fbo;
        GlTexture color;
        GlRenderbuffer depth;
        int width = 0, height = 0;
        /// Frames since it was last drawn; a new target is drawn at once.
        int age = 1 << 20;
    };
    // A camera drawing into a texture (the mini-map) redraws every few frames (by quality):
    // a small picture that changes slowly need not cost a whole scene pass each frame.

    void Gather(World& world, Frame& frame);
    void DrawCamera(const Camera& camera, const Frame& frame, int targetWidth, int targetHeight);
    void DrawSky(const Camera& camera, const Frame& frame, const Matrix4x4& viewProj, bool fade);
    void DrawItem(const Item& item);
    void SetSurface(const Matrix4x4& model, Color color, bool lit, float specular, Color emission);
    Target* TargetFor(const std::shared_ptr<RenderTexture>& texture);

    Window& window_;
    GlProgram surface_;
    GlProgram sky_;
    GlVertexArray emptyVao_;
    MeshCache cache_;
    GpuMesh disc_;
    GpuMesh lines_;
    std::unordered_map<const RenderTexture*, Target> targets_;
    Stats stats_;
    RenderQuality quality_ = RenderQualityFor(2);
    // Uniform locations of the surface shader.
    GLint uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uEmission_ = -1, uLit_ = -1,
          uSpecular_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCameraPos_ = -1, uFogMode_ = -1,
          uFogColor_ = -1, uFogDensity_ = -1, uFogStart_ = -1, uFogEnd_ = -1, uFadeStart_ = -1, uFadeEnd_ = -1;
};
