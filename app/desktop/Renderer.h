#pragma once
// DesktopRenderer: draws any world in frame step 5, from its cameras.
//
// First, where the quality has one, the sun's shadow map: vehicles, pieces and
// (at higher levels) scenery copies drawn as depth from the sun over a square
// around what the main camera sees near it, snapped to whole texels so the
// shadows do not crawl as the camera moves. Then cameras draw in rising
// depth; cameras with a target texture (the mini-map) draw into their own
// texture first, then the screen cameras from the last one that clears the
// whole screen. Each camera draws: its background (sky gradient with the sun
// and clouds, or its solid colour), the terrains (ground coloured by height
// and slope), every visible MeshRenderer on a layer it sees (opaque first,
// then translucent ones far to near), MeshInstances as one instanced draw per
// component, the wheels of vehicles and trailers at their wheel poses (their
// WheelModel parts, or plain tyres), soft blob shadows under them where there
// is no shadow map, water (a terrain's water sheet and materials named
// "Water") with ripples and a fresnel tint, particle systems as soft
// camera-facing discs, and LineRenderers as ribbons facing it. One
// directional light (the brightest enabled) lights everything; fog and
// ambient come from RenderSettings, and far land fades into the sky's horizon.
//
// Materials: `_Color`, `_EmissionColor`, `_Glossiness` (0..1: the highlight's
// strength and tightness, and from 0.3 up a touch of the sky mirrored at high
// quality), `renderQueue` 2500 and up (blended).
//
// The world's graphics quality level (QualitySettings) chooses what is drawn:
// shadows, highlights, wheel detail, the sun, clouds, ripples, particles,
// scenery density, how far and how finely the land is drawn, how often the
// mini-map redraws (RenderQuality.h).

#include <functional>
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
class MeshInstances;
class Mesh;
class ParticleSystem;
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
        /// Triangles sent to the rasteriser by the screen and texture cameras (not the shadow map).
        long triangles = 0;
        /// Of them, the terrain's and the instanced copies'.
        long terrainTriangles = 0;
        long instanceTriangles = 0;
    };
    /// What the last Draw did.
    const Stats& stats() const { return stats_; }
    /// What the last Draw drew with (from the world's quality level).
    const RenderQuality& quality() const { return quality_; }

private:
    struct Item;
    struct Frame;
    /// The copies of one MeshInstances on the GPU, uploaded once and kept until the scene goes.
    struct Batch {
        std::weak_ptr<Mesh> mesh;
        size_t copies = 0;
        Vector3 first, last;  // where the first and last copy stand: a different list at the same address
        GlBuffer buffer;
        GlVertexArray array;
        Vector3 lo, hi;  // bounds of every copy in the object's space (m)
    };
    struct Shadow {
        GlFramebuffer fbo;
        GlTexture depth;
        int size = 0;
        bool ready = false;   // drawn this frame
        Matrix4x4 viewProj;   // world to the map's clip space
        Matrix4x4 texture;    // world to the map's texture space
        float texel = 0;      // one texel in metres
    };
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
    void DrawShadowMap(const Camera& camera, const Frame& frame);
    void DrawWater(const Item& item, const Frame& frame, const Camera& camera, const Matrix4x4& viewProj, float haze,
                   float fadeStart, float fadeEnd);
    void DrawParticles(const Camera& camera, const Frame& frame);
    const Batch* BatchFor(const MeshInstances& instances, const GpuMesh& mesh);
    void SetSurface(const Matrix4x4& model, Color color, bool lit, float specular, Color emission);
    Target* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    /// Makes `program` the surface shader in use and reads its uniforms' locations.
    void UseSurface(const GlProgram& program);
    /// Switches to the surface variant `bits` (building it the first time) with the camera's view.
    void UseVariant(int bits);

    Window& window_;
    // The surface shader's variants by kVariant bits, built when first used; surface_ is the
    // one in use, variant_ its bits, and applyView_ gives a newly chosen one the camera's view.
    static constexpr int kShadowVariant = 1, kInstancedVariant = 2, kReflectVariant = 4;
    GlProgram surfaces_[8];
    bool surfaceFailed_[8] = {};
    const GlProgram* surface_ = &surfaces_[0];
    int variant_ = 0;
    std::function<void()> applyView_;
    GlProgram sky_;
    GlProgram depth_;
    GlProgram water_;
    GlProgram decal_;
    GlTexture clouds_;
    Shadow shadow_;
    std::unordered_map<const MeshInstances*, Batch> batches_;
    std::vector<GpuMesh> particleMeshes_;  // reused each frame, one per system drawn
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
          uFogColor_ = -1, uFogDensity_ = -1, uFogStart_ = -1, uFogEnd_ = -1, uFadeStart_ = -1, uFadeEnd_ = -1,
          uInstanceFar_ = -1, uSkyReflect_ = -1, uZenithS_ = -1, uHorizonS_ = -1, uHaze_ = -1,
          uHazeColor_ = -1, uShadowMatrix_ = -1, uShadowBias_ = -1, uShadowTaps_ = -1, uShadowTexel_ = -1;
    GLint uDepthModel_ = -1, uDepthViewProj_ = -1, uDepthInstanced_ = -1;
};
