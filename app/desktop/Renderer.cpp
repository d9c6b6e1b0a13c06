/*
 * Draws one frame of the world with OpenGL. Draw gathers the scene once into a list of items,
 * redraws the cameras that paint into textures, renders the sun's shadow map for the main camera,
 * and then draws the screen cameras in list order. DrawCamera culls and sorts the items for its
 * view and paints opaque things, sky, ground shadows, translucent things, particles and lines in
 * that order. The surface shader has variants chosen by bits; the one in use, its uniform
 * locations and the callback that fills in the camera's values are shared state, so a pass that
 * binds another program must bind the surface program again. Init must succeed before the first
 * frame.
 */
#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string_view>

#include "app/desktop/CloudNoise.h"
#include "app/desktop/RenderFrame.h"
#include "app/desktop/Shaders.h"
#include "app/desktop/Window.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

using render::kHorizon;

namespace {

constexpr Color kZenith{0.24f, 0.46f, 0.82f, 1};
constexpr Color kGround{0.40f, 0.38f, 0.35f, 1};

/// GL's normal matrix: the inverse transpose of the model's upper 3×3, column-major.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale. A model
    // stretched by 2 along x scales a normal's x by 0.5, where the model matrix itself would tilt
    // it the wrong way.
    const Matrix4x4 it = model.inverse().transpose();
    // Stored column after column, as glUniformMatrix3fv reads it without transposing: row 1 of
    // column 2 lands in out[7].
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = it(r, c);
}

// The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and more
// is undefined. A layer outside 0..31 is therefore seen by no camera.
bool SeenBy(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> static_cast<uint32_t>(layer)) & 1u) != 0;
}

/// The six planes of a view-projection (left, right, bottom, top, near, far), each
/// (a, b, c, d) with a·x + b·y + c·z + d >= 0 inside, normalised.
struct Frustum {
    float planes[6][4];

    // Clip space keeps a point when -w <= x, y, z <= w, so each plane is the matrix's w row plus
    // or minus one axis row. For i = 0 this gives w + x >= 0 (left), for i = 1 w - x >= 0 (right).
    // The same sums work for perspective, orthographic and the sun's matrix.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 6; ++i) {
            const int axis = i / 2;
            const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) {
                planes[i][c] = m(3, c) + sign * m(axis, c);
                // Only the normal (a, b, c) counts towards the length. Dividing d by it as well
                // makes the plane's result a distance in metres, which SphereVisible compares with
                // a radius.
                if (c < 3) len += planes[i][c] * planes[i][c];
            }
            len = std::sqrt(len);
            // A plane without a normal stays as it is rather than being divided by zero.
            if (len > 0)
                for (float& v : planes[i]) v /= len;
        }
    }
    // False only when the sphere lies wholly behind one plane. A sphere outside near a corner of
    // the view can still pass, which costs a draw but never loses something visible.
    bool SphereVisible(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
    // If even the corner furthest along a plane's normal is behind that plane, the whole box is.
    // Like the sphere test, it errs towards visible.
    bool BoxVisible(Vector3 lo, Vector3 hi) const {
        for (const auto& p : planes) {
            // The corner furthest along the plane's normal.
            const Vector3 v{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
            if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
        }
        return true;
    }
};

/// A sphere around `mesh` placed by `model`: centre and radius (m).
std::pair<Vector3, float> BoundingSphere(const GpuMesh& mesh, const Matrix4x4& model) {
    const Vector3 centre = model.MultiplyPoint3x4((mesh.min() + mesh.max()) * 0.5f);
    // The lengths of the model's first three columns are its scales along the mesh's axes. Taking
    // the largest keeps the sphere big enough under uneven scale: half a diagonal of 1 m scaled by
    // (1, 2, 3) gives a radius of 3 m.
    const float scale = std::max({Vector3{model(0, 0), model(1, 0), model(2, 0)}.magnitude(),
                                  Vector3{model(0, 1), model(1, 1), model(2, 1)}.magnitude(),
                                  Vector3{model(0, 2), model(1, 2), model(2, 2)}.magnitude()});
    return {centre, (mesh.max() - mesh.min()).magnitude() * 0.5f * scale};
}

/// The sky's colours as a camera's sky material gives them (or ours).
struct SkyColours {
    Color zenith = kZenith, horizon = kHorizon, ground = kGround;
};
// Each colour is looked up on its own, so a material that sets only some of them keeps the
// defaults for the rest. _SkyTint wins over _Color where both exist.
SkyColours SkyOf(const Camera& camera) {
    SkyColours c;
    if (const MaterialRef sky = camera.EffectiveSky()) {
        if (sky->HasProperty("_SkyTint")) c.zenith = sky->GetColor("_SkyTint");
        else if (sky->HasProperty("_Color")) c.zenith = sky->GetColor("_Color");
        if (sky->HasProperty("_HorizonColor")) c.horizon = sky->GetColor("_HorizonColor");
        if (sky->HasProperty("_GroundColor")) c.ground = sky->GetColor("_GroundColor");
    }
    return c;
}

/// The texture unit the shadow map is bound to.
constexpr int kShadowUnit = 1;
/// Depth of the shadow map's box along the sun's rays, either side of the area's centre (m):
/// room for tall casters on hills in front of and behind it.
constexpr float kShadowDepth = 120;

}  // namespace

// Stops at the first shader that does not build and returns false with the reason in error. Only
// the plain surface variant, index 0, is built here, and it has to succeed because UseVariant
// falls back on it; the other variants are built when first asked for. A GL context must be
// current.
bool DesktopRenderer::Init(std::string& error) {
    surfaces_[0] =
        GlProgram::Build(shaders::kSurfaceVertex, shaders::WithShadowLookup(shaders::kSurfaceFragment).c_str(), error);
    if (!surfaces_[0]) return false;
    sky_ = GlProgram::Build(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky_) return false;
    depth_ = GlProgram::Build(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depth_) return false;
    water_ = GlProgram::Build(shaders::kWaterVertex, shaders::kWaterFragment, error);
    if (!water_) return false;
    decal_ = GlProgram::Build(shaders::kDecalVertex, shaders::WithShadowLookup(shaders::kDecalFragment).c_str(), error);
    if (!decal_) return false;
    decal_.Use();
    // A sampler's unit is stored in its program, so setting it once is enough. The program has to
    // be in use at that moment.
    glUniform1i(decal_.Uniform("uShadowMap"), kShadowUnit);
    // The sky is drawn without vertex buffers, but a core profile still refuses to draw unless
    // some vertex array is bound.
    emptyVao_ = MakeVertexArray();
    {
        constexpr int kCloudSize = 256;
        const std::vector<uint8_t> noise = BuildCloudNoise(kCloudSize, 7);
        clouds_ = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, clouds_.id());
        // The noise has one byte per texel with no padding between rows. GL assumes rows aligned
        // to 4 bytes by default, which would misread widths that are not a multiple of 4, and the
        // default is put back afterwards for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's
        // default filter would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    disc_.Upload(BuildSoftDisc(32));
    UseSurface(surfaces_[0]);
    glUseProgram(0);
    uDepthModel_ = depth_.Uniform("uModel");
    uDepthViewProj_ = depth_.Uniform("uViewProj");
    uDepthInstanced_ = depth_.Uniform("uInstanced");
    return true;
}

// Makes the surface shader for this combination of bits current, building it on first use. The
// index is the bits themselves, so the shadow, instanced and reflecting flags combine freely.
void DesktopRenderer::UseVariant(int bits) {
    // Skipping the switch assumes that the surface program is still bound. Code that uses another
    // program in between has to call surface_->Use() before the next surface draw.
    if (bits == variant_ && surface_ == &surfaces_[bits]) return;
    // A combination that failed is remembered, so it is neither compiled again nor reported again
    // on every draw.
    if (!surfaces_[bits] && !surfaceFailed_[bits]) {
        std::string vertex = shaders::kSurfaceVertex, fragment = shaders::WithShadowLookup(shaders::kSurfaceFragment);
        for (const auto& [bit, name] : {std::pair{kShadowVariant, "SHADOWS"}, std::pair{kInstancedVariant, "INSTANCED"},
                                        std::pair{kReflectVariant, "SKY_REFLECT"}})
            if (bits & bit) {
                // Both stages get the same defines, so what the vertex shader passes on matches
                // what the fragment shader expects.
                vertex = shaders::WithDefine(vertex, name);
                fragment = shaders::WithDefine(fragment, name);
            }
        std::string error;
        surfaces_[bits] = GlProgram::Build(vertex.c_str(), fragment.c_str(), error);
        if (surfaces_[bits]) {
            surfaces_[bits].Use();
            glUniform1i(surfaces_[bits].Uniform("uShadowMap"), kShadowUnit);
        } else {
            surfaceFailed_[bits] = true;
            Log::Warning("renderer: a surface shader variant did not build; drawing without it: " + error);
        }
    }
    // Set before applyView_ runs, because the callback reads variant_ to decide whether to send
    // the shadow uniforms. It keeps the requested bits even when the plain shader stands in, so
    // callers can go on adding and masking single bits.
    variant_ = bits;
    UseSurface(surfaces_[bits] ? surfaces_[bits] : surfaces_[0]);
    // Uniform values belong to a program, so a newly bound one knows nothing of the current camera
    // until they are sent again. The callback is set only while DrawCamera runs.
    if (applyView_) applyView_();
}

// Locations differ from program to program, so all of them are looked up again at each switch;
// SetSurface and applyView_ write through these cached values. The pointer kept here refers to the
// caller's object, which must stay in place while it is in use.
void DesktopRenderer::UseSurface(const GlProgram& program) {
    surface_ = &program;
    program.Use();
    uModel_ = surface_->Uniform("uModel");
    uViewProj_ = surface_->Uniform("uViewProj");
    uNormal_ = surface_->Uniform("uNormalMatrix");
    uColor_ = surface_->Uniform("uColor");
    uEmission_ = surface_->Uniform("uEmission");
    uLit_ = surface_->Uniform("uLit");
    uSpecular_ = surface_->Uniform("uSpecular");
    uLightDir_ = surface_->Uniform("uLightDir");
    uLightColor_ = surface_->Uniform("uLightColor");
    uAmbient_ = surface_->Uniform("uAmbient");
    uCameraPos_ = surface_->Uniform("uCameraPos");
    uFogMode_ = surface_->Uniform("uFogMode");
    uFogColor_ = surface_->Uniform("uFogColor");
    uFogDensity_ = surface_->Uniform("uFogDensity");
    uFogStart_ = surface_->Uniform("uFogStart");
    uFogEnd_ = surface_->Uniform("uFogEnd");
    uFadeStart_ = surface_->Uniform("uFadeStart");
    uFadeEnd_ = surface_->Uniform("uFadeEnd");
    uInstanceFar_ = surface_->Uniform("uInstanceFar");
    uSkyReflect_ = surface_->Uniform("uSkyReflect");
    uZenithS_ = surface_->Uniform("uZenith");
    uHorizonS_ = surface_->Uniform("uHorizon");
    uHaze_ = surface_->Uniform("uHaze");
    uHazeColor_ = surface_->Uniform("uHazeColor");
    uShadowMatrix_ = surface_->Uniform("uShadowMatrix");
    uShadowBias_ = surface_->Uniform("uShadowBias");
    uShadowTaps_ = surface_->Uniform("uShadowTaps");
    uShadowTexel_ = surface_->Uniform("uShadowTexel");
}

void DesktopRenderer::OnSceneUnloaded(World& /*world*/) {
    // The batches are keyed by component address, and a component of the next scene could be
    // created at the same address.
    batches_.clear();  // their components went with the scene
    cache_.Prune();
    // Targets hold their textures weakly, so they never keep one alive; those whose texture is
    // gone are dropped here.
    std::erase_if(targets_, [](const auto& e) { return e.second.source.expired(); });
}

// The pointer serves only as a key and is not followed. The result is 0, GL's name for no texture,
// until a camera has had a target made for it.
GLuint DesktopRenderer::TextureOf(const RenderTexture* target) const {
    const auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.color.id();
}

// Searches all targets and skips those whose texture has gone. An empty name finds nothing rather
// than the first unnamed texture, and of several with the same name the first one met is returned.
GLuint DesktopRenderer::TextureNamed(std::string_view name) const {
    if (name.empty()) return 0;
    for (const auto& [key, t] : targets_)
        if (const auto src = t.source.lock(); src && src->name == name) return t.color.id();
    return 0;
}

// Returns the framebuffer for a texture, making it on first use and again whenever its size
// changes. The pointer leads into targets_, so it holds only until that entry is erased.
DesktopRenderer::Target* DesktopRenderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    // At least 1×1, since a framebuffer with an empty attachment is never complete.
    const int w = std::max(1, texture->width), h = std::max(1, texture->height);
    Target& t = targets_[texture.get()];
    // The map's key is an address, which a new texture may have inherited from a freed one.
    // Comparing the weak reference tells the two apart.
    if (t.source.lock() != texture || t.width != w || t.height != h) {
        t = Target{};
        t.source = texture;
        t.width = w;
        t.height = h;
        t.fbo = MakeFramebuffer();
        t.color = MakeTexture();
        t.depth = MakeRenderbuffer();
        glBindTexture(GL_TEXTURE_2D, t.color.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped so that linear filtering at the border does not mix in the opposite edge of the
        // picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth.id());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Erasing the entry leaves t dangling, so nothing may touch it after this. With no
            // entry left, the next request tries again from the start, and Draw skips the camera
            // when it gets null.
            targets_.erase(texture.get());
            return nullptr;
        }
    }
    return &t;
}

// Returns the GPU buffer and vertex array for a list of copies, reusing the cached ones while the
// mesh, the count and the end positions match. That check costs the same for a list of any length.
// The list must not be empty, since its front and back are read.
const DesktopRenderer::Batch* DesktopRenderer::BatchFor(const MeshInstances& instances, const GpuMesh& mesh) {
    const std::vector<MeshInstance>& list = instances.instances;
    Batch& b = batches_[&instances];
    if (b.array && b.mesh.lock() == instances.mesh && b.copies == list.size() && b.first == list.front().position &&
        b.last == list.back().position)
        return &b;
    b = Batch{};
    b.mesh = instances.mesh;
    b.copies = list.size();
    b.first = list.front().position;
    b.last = list.back().position;
    std::vector<InstanceVertex> data;
    data.reserve(list.size());
    const Vector3 lo = mesh.min(), hi = mesh.max();
    const float reach = std::max(Vector3{lo.x, 0, lo.z}.magnitude(), Vector3{hi.x, 0, hi.z}.magnitude());
    // Starts as an inside-out box, so the first copy sets both corners.
    b.lo = Vector3{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    b.hi = -b.lo;
    for (const MeshInstance& c : list) {
        const float rad = c.yaw * Mathf::Deg2Rad;
        // The turn is sent as its sine and cosine, worked out once here instead of for every
        // vertex: a yaw of 90° gives 1 and 0.
        data.push_back({{c.position.x, c.position.y, c.position.z}, c.scale, std::sin(rad), std::cos(rad)});
        // The sideways reach needs the scale without its sign. Vertically a negative scale swaps
        // top and bottom, hence the min and max below: a mesh from 0 to 2 m scaled by -1 spans -2
        // to 0.
        const float s = std::abs(c.scale);
        // Any turn about +Y stays within the mesh's reach from its axis.
        b.lo = Vector3::Min(b.lo, c.position + Vector3{-reach * s, std::min(lo.y * c.scale, hi.y * c.scale), -reach * s});
        b.hi = Vector3::Max(b.hi, c.position + Vector3{reach * s, std::max(lo.y * c.scale, hi.y * c.scale), reach * s});
    }
    b.buffer = MakeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceVertex)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The vertex array refers to the buffer by name, so the batch keeps both and they live and die
    // together.
    b.array = mesh.InstancedArray(b.buffer.id());
    return &b;
}

// Renders the depth of the casters as the sun sees them, in a square box ahead of the camera.
// shadow_.ready becomes true only at the very end, so after any early return the camera passes
// draw without the map.
void DesktopRenderer::DrawShadowMap(const Camera& camera, const Frame& frame) {
    shadow_.ready = false;
    const int size = quality_.shadowMapSize;
    if (size <= 0) return;
    if (shadow_.size != size) {
        shadow_ = Shadow{};
        shadow_.fbo = MakeFramebuffer();
        shadow_.depth = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, shadow_.depth.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Linear with a depth compare: each lookup is a 2×2 filtered test in hardware.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1, 1, 1, 1};  // outside the map: lit
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        // With a compare mode set, the sampler returns how much of the lookup passed rather than a
        // depth. LEQUAL passes where the receiver is no further from the sun than the stored
        // caster, and the border's depth of 1 lets through every reference up to 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_.depth.id(), 0);
        // The framebuffer has no colour attachment, and without these two calls some GL versions
        // would call it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            shadow_ = Shadow{};
            shadow_.size = -1;  // not again: blob-free but drawn
            return;
        }
        shadow_.size = size;
    }

    // The sun's frame: f along its rays, r and u across them.
    const Vector3 f = frame.lightDir;
    Vector3 r = Vector3::Cross(Vector3::up, f);
    // With the sun straight overhead its rays are parallel to up and the cross product vanishes,
    // so any horizontal axis will do.
    if (r.sqrMagnitude() < 1e-6f) r = Vector3::right;
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r).normalized();
    // The square's centre: ahead of the camera on its level, where the truck and what is near it are.
    const float range = quality_.shadowRange;
    Vector3 ahead = camera.transform().forward();
    ahead.y = 0;
    // A camera looking straight up or down has no horizontal heading; a fixed one avoids
    // normalising a zero vector.
    ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : Vector3::forward;
    // The square is pushed forward because little of what lies behind the camera matters: with a
    // range of 40 m its centre is 22 m ahead, leaving some overlap behind.
    const Vector3 centre = camera.transform().position() + ahead * (range * 0.55f) + Vector3{0, -2, 0};
    // The size of one texel on the ground facing the sun: 80 m over 1024 texels is about 0.078 m.
    // A centre at 10.05 m along r then snaps to texel 128, which is 10.0 m.
    const float texel = 2 * range / static_cast<float>(size);
    // Whole texels across the rays, so a moving camera does not make the edges crawl.
    const float cx = std::floor(Vector3::Dot(centre, r) / texel) * texel;
    const float cy = std::floor(Vector3::Dot(centre, u) / texel) * texel;
    // Not snapped, because moving the box along the rays does not shift the texels sideways.
    const float cz = Vector3::Dot(centre, f);
    Matrix4x4 clip = Matrix4x4::identity;
    // An orthographic projection written out by hand: the centre maps to 0, a point one range away
    // along r or u to ±1, and one kShadowDepth along the rays to ±1. The last row stays that of
    // the identity, so w is 1.
    const Vector3 rows[3] = {r / range, u / range, f / kShadowDepth};
    const float offsets[3] = {-cx / range, -cy / range, -cz / kShadowDepth};
    for (int i = 0; i < 3; ++i) {
        clip(i, 0) = rows[i].x;
        clip(i, 1) = rows[i].y;
        clip(i, 2) = rows[i].z;
        clip(i, 3) = offsets[i];
    }
    // Turns clip coordinates of -1..1 into texture coordinates and depth of 0..1, so -1 becomes
    // -0.5 + 0.5 = 0. It has to be applied after clip, hence its place on the left of the product.
    Matrix4x4 toTexture = Matrix4x4::identity;
    for (int i = 0; i < 3; ++i) {
        toTexture(i, i) = 0.5f;
        toTexture(i, 3) = 0.5f;
    }
    shadow_.viewProj = clip;
    shadow_.texture = toTexture * clip;
    shadow_.texel = texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo.id());
    glViewport(0, 0, size, size);
    // glClear obeys the scissor box and the depth mask, so both must be out of the way before the
    // clear or old depths would remain.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides of each triangle are drawn, so open sheets cast a shadow whichever way they face
    // the sun.
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);  // the receivers' own depth does not shadow them (acne)
    depth_.Use();
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, clip.data());
    // Casters are tested against the sun's box and not the camera's view: something behind the
    // camera can still throw its shadow into the picture.
    const Frustum frustum(clip);
    for (const Item& it : frame.items) {
        if (!it.caster || !SeenBy(camera, it.layer)) continue;
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, it.model.data());
        if (it.batch) {
            if (!frustum.SphereVisible(it.centre, it.radius)) continue;
            glUniform1i(uDepthInstanced_, 1);
            // All copies are drawn here. The thinned count in drawn is chosen later for each
            // camera, so at this point it would be unset or left from another view.
            it.mesh->DrawInstanced(it.batch->array, it.copies);
            glUniform1i(uDepthInstanced_, 0);
        } else {
            const auto [c, rad] = BoundingSphere(*it.mesh, it.model);
            // Small parts (lamps, bolts, mirrors) throw shadows nobody sees at the map's texel size.
            if (!frustum.SphereVisible(c, rad) || rad < 0.25f) continue;
            it.mesh->Draw();
        }
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_.ready = true;
}

// The order matters: the scene is gathered once for every camera, texture cameras go first so that
// their pictures can be used this frame, and the shadow map must be finished before the screen
// cameras that read it.
void DesktopRenderer::Draw(World& world) {
    const auto [width, height] = window_.DrawableSize();
    Screen& screen = world.Service<Screen>();
    // A minimised window may report 0 pixels, and a size of at least 1 keeps divisions by it
    // valid.
    screen.width = std::max(1, width);
    screen.height = std::max(1, height);
    screen.fullScreen = window_.fullscreen();
    stats_ = {};
    const QualitySettings* q = world.FindService<QualitySettings>();
    // Without a settings service the medium level, 2, is used.
    quality_ = RenderQualityFor(q ? q->GetQualityLevel() : 2);

    Frame frame;
    Gather(world, frame);

    const std::vector<Camera*> cameras = Camera::allCameras(world);
    for (const Camera* c : cameras) {
        if (!c->targetTexture) continue;
        Target* t = TargetFor(c->targetTexture);
        if (!t) continue;
        // The texture keeps its last picture between redraws. With a setting of 3, ages 1 and 2
        // are skipped and age 3 draws and starts again from 0.
        if (++t->age < quality_.textureRedrawFrames) continue;
        t->age = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo.id());
        DrawCamera(*c, frame, t->width, t->height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The sun's shadows around what the main camera (the nearest screen camera in perspective that
    // covers the screen) sees.
    const Camera* main = nullptr;
    // There is no break, so the last match wins, which is the one drawn on top.
    for (const Camera* c : cameras)
        if (!c->targetTexture && !c->orthographic && c->rect.width >= 1 && c->rect.height >= 1) main = c;
    // Without a main camera DrawShadowMap is not called, and last frame's map must not pass for a
    // current one.
    shadow_.ready = false;
    if (main) DrawShadowMap(*main, frame);

    // Cameras under one that paints the whole screen would be painted over: skip them.
    size_t first = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera& c = *cameras[i];
        // Only a full-window camera that also paints every pixel hides those before it. With two
        // full skybox cameras followed by one that clears depth alone, first ends at 1: the first
        // is skipped and the overlay still draws over the second. If none covers the window, first
        // stays 0.
        const bool covers = c.rect.x <= 0 && c.rect.y <= 0 && c.rect.width >= 1 && c.rect.height >= 1;
        if (!c.targetTexture && covers &&
            (c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor))
            first = i;
    }
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0.05f, 0.06f, 0.08f, 1);
    // Gives a defined colour to any part of the window that no camera's rectangle reaches.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = first; i < cameras.size(); ++i)
        if (!cameras[i]->targetTexture) DrawCamera(*cameras[i], frame, screen.width, screen.height);
    // DrawCamera leaves the viewport at its own rectangle, so the whole window is restored here.
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Sends one object's values to the surface program in use. UseVariant has to come first, because
// switching programs afterwards would leave these values behind in the old one.
void DesktopRenderer::SetSurface(const Matrix4x4& model, Color color, bool lit, float specular, Color emission) {
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.data());
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform3f(uEmission_, emission.r, emission.g, emission.b);
    glUniform1i(uLit_, lit ? 1 : 0);
    glUniform1f(uSpecular_, quality_.specular ? specular : 0.0f);
}

void DesktopRenderer::DrawItem(const Item& item) {
    // Only the instanced bit changes; the shadow and reflection bits chosen for the current pass
    // are kept.
    UseVariant(item.batch ? variant_ | kInstancedVariant : variant_ & ~kInstancedVariant);
    SetSurface(item.model, item.look.color, item.look.lit, item.look.specular, item.look.emission);
    if (item.batch) {
        stats_.triangles += static_cast<long>(item.drawn) * item.mesh->count() / 3;
        stats_.instanceTriangles += static_cast<long>(item.drawn) * item.mesh->count() / 3;
        // DrawCamera drops only patches that lie wholly beyond this distance, so the shader is
        // given it as well for the copies of a patch that straddles the limit.
        glUniform1f(uInstanceFar_, item.copiesFar);
        item.mesh->DrawInstanced(item.batch->array, item.drawn);
    } else {
        item.mesh->Draw();
        stats_.triangles += item.mesh->count() / 3;
    }
    ++stats_.drawCalls;
}

// Water has a program of its own, which applyView_ does not fill, so every camera and light value
// is sent here. Haze and fade come from DrawCamera so that water disappears at the same distances
// as the land around it.
void DesktopRenderer::DrawWater(const Item& item, const Frame& frame, const Camera& camera,
                                const Matrix4x4& viewProj, float haze, float fadeStart, float fadeEnd) {
    const SkyColours sky = SkyOf(camera);
    const Vector3 eye = camera.transform().position();
    water_.Use();
    glUniformMatrix4fv(water_.Uniform("uModel"), 1, GL_FALSE, item.model.data());
    glUniformMatrix4fv(water_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    const Color c = item.look.color;
    glUniform4f(water_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform3f(water_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(water_.Uniform("uLightDir"), frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
    glUniform3f(water_.Uniform("uLightColor"), frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(water_.Uniform("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform3f(water_.Uniform("uZenith"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(water_.Uniform("uHorizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(water_.Uniform("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform3f(water_.Uniform("uHazeColor"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform1i(water_.Uniform("uFogMode"), frame.fogMode);
    glUniform1f(water_.Uniform("uFogDensity"), frame.fogDensity);
    glUniform1f(water_.Uniform("uFogStart"), frame.fogStart);
    glUniform1f(water_.Uniform("uFogEnd"), frame.fogEnd);
    glUniform1f(water_.Uniform("uFadeStart"), fadeStart);
    glUniform1f(water_.Uniform("uFadeEnd"), fadeEnd);
    glUniform1f(water_.Uniform("uHaze"), haze);
    glUniform1f(water_.Uniform("uTime"), frame.time);
    glUniform1f(water_.Uniform("uRipples"), 1.0f);
    item.mesh->Draw();
    ++stats_.drawCalls;
    // Binds the surface program again for the next item, since UseVariant may find its bits
    // unchanged and not do so.
    surface_->Use();
}

void DesktopRenderer::DrawParticles(const Camera& camera, const Frame& frame) {
    if (frame.particles.empty()) return;
    const Vector3 eye = camera.transform().position();
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    // A copy, because the frame is shared by all cameras and the far-to-near order is this
    // camera's own. Whole systems are sorted by their transforms; particles within one keep their
    // order.
    std::vector<const ParticleSystem*> systems = frame.particles;
    std::stable_sort(systems.begin(), systems.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
        return (a->transform().position() - eye).sqrMagnitude() > (b->transform().position() - eye).sqrMagnitude();
    });
    // Each drawn system gets its own mesh, reused from frame to frame. The pool grows to the
    // largest number seen and is not shrunk here.
    if (particleMeshes_.size() < systems.size()) particleMeshes_.resize(systems.size());
    // A soft disc per particle: opaque at the centre, clear at the rim, turned to the camera.
    constexpr int kRim = 6;
    Vector3 rim[kRim];
    for (int k = 0; k < kRim; ++k) {
        const float a = static_cast<float>(k) * 2.0f * Mathf::PI / kRim;
        // The rim's corners, 60° apart, are worked out once in the camera's plane and only scaled
        // and moved for each particle.
        rim[k] = right * std::cos(a) + up * std::sin(a);
    }
    UseVariant(variant_ & ~kInstancedVariant);
    SetSurface(Matrix4x4::identity, Color::white, false, 0, Color::clear);
    size_t used = 0;
    for (const ParticleSystem* ps : systems) {
        if (!SeenBy(camera, ps->gameObject().layer)) continue;
        MeshData data;
        data.vertices.reserve(ps->particles().size() * (kRim + 1));
        data.indices.reserve(ps->particles().size() * kRim * 3);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const Vector3 at = ps->PositionOf(p);
            const float radius = ps->SizeOf(p) * 0.6f;
            Color c = ps->ColorOf(p);
            if (c.a <= 0.004f || radius <= 0) continue;
            const auto base = static_cast<uint32_t>(data.vertices.size());
            data.AddVertex(at, Vector3::up, c);
            // The rim shares the centre's colour with an alpha of 0, so interpolation across the
            // triangles makes the soft edge without a texture.
            c.a = 0;
            for (int k = 0; k < kRim; ++k) data.AddVertex(at + rim[k] * radius, Vector3::up, c);
            // A fan around the centre vertex. The modulo closes it: for k = 5 the triangle is the
            // centre, base + 6 and base + 1.
            for (uint32_t k = 0; k < kRim; ++k) data.AddTriangle(base, base + 1 + k, base + 1 + (k + 1) % kRim);
        }
        // A system with nothing to show takes no mesh from the pool, so used never exceeds the
        // number of systems.
        if (data.indices.empty()) continue;
        GpuMesh& mesh = particleMeshes_[used++];
        mesh.Upload(data, true);
        mesh.Draw();
        ++stats_.drawCalls;
    }
}

// Covers the view with a single triangle and uses the inverse view-projection to turn each pixel
// back into a direction. It leaves the sky program bound, so the caller has to restore the surface
// program.
void DesktopRenderer::DrawSky(const Camera& camera, const Frame& frame, const Matrix4x4& viewProj, bool fade) {
    const SkyColours colours = SkyOf(camera);
    const Color zenith = colours.zenith, horizon = colours.horizon, ground = colours.ground;
    const Vector3 eye = camera.transform().position();
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the buffer was cleared to, so a strict
    // less-than would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.Use();
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, viewProj.inverse().data());
    glUniform3f(sky_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(sky_.Uniform("uZenith"), zenith.r, zenith.g, zenith.b);
    glUniform3f(sky_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(sky_.Uniform("uGround"), ground.r, ground.g, ground.b);
    // lightDir points the way the light travels, so the sun is seen in the opposite direction.
    const Vector3 toSun = -frame.lightDir;
    glUniform3f(sky_.Uniform("uSunDir"), toSun.x, toSun.y, toSun.z);
    glUniform3f(sky_.Uniform("uSunColor"), frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform1f(sky_.Uniform("uHaze"), frame.fogMode || fade ? 0.7f : 0.0f);
    glUniform1f(sky_.Uniform("uSunGlow"), quality_.sunGlow ? 1.0f : 0.0f);
    glUniform3f(sky_.Uniform("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform1f(sky_.Uniform("uClouds"), static_cast<float>(quality_.cloudLayers));
    glUniform1i(sky_.Uniform("uCloudMap"), 0);
    // Binds to whichever unit is active. This relies on unit 0 being active, which is why the code
    // that binds the shadow map always switches back to it.
    glBindTexture(GL_TEXTURE_2D, clouds_.id());
    glUniform1f(sky_.Uniform("uTime"), frame.time);
    glBindVertexArray(emptyVao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Draws the gathered frame for one camera into the framebuffer that is already bound. The target's
// size is passed in because the camera's rectangle is a share of it: x = 0.75 and width 0.25 on
// 1280 pixels cover pixels 960 to 1279.
void DesktopRenderer::DrawCamera(const Camera& camera, const Frame& frame, int targetWidth, int targetHeight) {
    ++stats_.cameras;
    const int vx = static_cast<int>(std::lround(camera.rect.x * static_cast<float>(targetWidth)));
    const int vy = static_cast<int>(std::lround(camera.rect.y * static_cast<float>(targetHeight)));
    const int vw = std::max(1, static_cast<int>(std::lround(camera.rect.width * static_cast<float>(targetWidth))));
    const int vh = std::max(1, static_cast<int>(std::lround(camera.rect.height * static_cast<float>(targetHeight))));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so without the scissor a small camera's clear would wipe the
    // whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    // The quality's draw distance takes the place of the camera's far plane (screen cameras
    // in perspective only: the mini-map's top-down view keeps its own). Nearer than the
    // camera's, the land fades into the fog colour before it ends.
    Matrix4x4 projection = camera.projectionMatrix();
    float fadeEnd = 0;
    // The margin of 1 m over the near plane keeps f - n well away from zero, and it also rules out
    // a draw distance of 0, which means no limit.
    if (!camera.orthographic && !camera.targetTexture && quality_.drawDistance > camera.nearClipPlane + 1) {
        const float n = camera.nearClipPlane, f = quality_.drawDistance;
        // Only these two entries of a perspective matrix hold the far plane. With depth counted
        // forward along +z, z = n gives -n / n = -1 and z = f gives f / f = 1, so the field of
        // view is untouched.
        projection(2, 2) = (f + n) / (f - n);
        projection(2, 3) = -2.0f * f * n / (f - n);
        // The fade is needed only when the land is cut off earlier than the camera intended. A
        // longer quality distance just moves the far plane out, and fadeEnd stays 0 for no fade.
        if (f < camera.farClipPlane) fadeEnd = f;
    }
    const Matrix4x4 viewProj = projection * camera.worldToCameraMatrix();
    switch (camera.clearFlags) {
        // The colour is left alone because DrawSky later fills every pixel that nothing opaque has
        // covered.
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    const Vector3 eye = camera.transform().position();
    const SkyColours sky = SkyOf(camera);
    // Far land fades into the sky's horizon, for screen cameras looking over the land.
    const bool screenView = !camera.orthographic && !camera.targetTexture;
    // 0.6931 is ln 2, so an exponential falloff reaches one half exactly at hazeDistance: at 900 m
    // the rate is about 0.00077 per metre and exp(-0.6931) is 0.5.
    const float haze = screenView && camera.clearFlags == CameraClearFlags::Skybox && quality_.hazeDistance > 0
                           ? 0.6931f / quality_.hazeDistance
                           : 0.0f;
    const bool shadowed = screenView && shadow_.ready && quality_.shadowOnEverything;
    // Never below 0, even when the fade is longer than the draw distance itself.
    const float fadeStart = fadeEnd > 0 ? std::max(0.0f, fadeEnd - quality_.fadeLength) : 0.0f;
    // Gives the surface shader in use this camera's view, light, sky and fog.
    const int reflect = quality_.skyReflection && screenView ? kReflectVariant : 0;
    // UseVariant calls this at every program switch, so all variants used for this camera see the
    // same values. It captures this function's locals by reference and must not outlive the call.
    applyView_ = [&, this] {
        glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.data());
        glUniform1f(uSkyReflect_, quality_.skyReflection && screenView ? 1.0f : 0.0f);
        glUniform3f(uZenithS_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
        glUniform3f(uHorizonS_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        glUniform1f(uHaze_, haze);
        glUniform3f(uHazeColor_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        if (variant_ & kShadowVariant) {
            glUniform1i(uShadowTaps_, quality_.shadowTaps);
            glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, shadow_.texture.data());
            // The bias grows with the texel, since one depth value stands for a whole texel of
            // sloping ground: 80 m over 1024 texels gives about 0.12 m.
            glUniform1f(uShadowBias_, shadow_.texel * 1.5f);
            glUniform1f(uShadowTexel_, 1.0f / static_cast<float>(shadow_.size));
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadow_.depth.id());
            glActiveTexture(GL_TEXTURE0);
        }
        glUniform3f(uLightDir_, frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
        glUniform3f(uLightColor_, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
        glUniform3f(uAmbient_, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        glUniform3f(uCameraPos_, eye.x, eye.y, eye.z);
        glUniform1i(uFogMode_, frame.fogMode);
        glUniform3f(uFogColor_, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
        glUniform1f(uFogDensity_, frame.fogDensity);
        glUniform1f(uFogStart_, frame.fogStart);
        glUniform1f(uFogEnd_, frame.fogEnd);
        glUniform1f(uFadeStart_, fadeStart);
        glUniform1f(uFadeEnd_, fadeEnd);
    };
    // Whether a box (world space, m) reaches into the square the shadow map covers: only what
    // does pays for the lookup per pixel.
    auto inShadowSquare = [&](Vector3 lo, Vector3 hi) {
        // Without surface shadows everything answers false and is drawn in the single pass without
        // the lookup.
        if (!shadowed) return false;
        float x0 = Mathf::Infinity, x1 = -Mathf::Infinity, y0 = Mathf::Infinity, y1 = -Mathf::Infinity;
        // The bits of k pick the corners: k = 5 takes hi.x, lo.y and hi.z. The corners' extent in
        // the sun's square can be larger than the turned box itself, so a box nearby may count as
        // inside but one that reaches in is never missed.
        for (int k = 0; k < 8; ++k) {
            const Vector3 p{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
            const Vector3 q = shadow_.viewProj.MultiplyPoint3x4(p);
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return x1 >= -1 && x0 <= 1 && y1 >= -1 && y0 <= 1;
    };
    auto itemInShadowSquare = [&](const Item& it) {
        // Unlit things show no shadow, so they never pay for the lookup.
        if (!shadowed || !it.look.lit) return false;
        Vector3 c = it.centre;
        float r = it.radius;
        // A batch carries the sphere of its whole patch, while a single item's sphere has to be
        // worked out from its mesh and placement.
        if (!it.batch) std::tie(c, r) = BoundingSphere(*it.mesh, it.model);
        return inShadowSquare(c - Vector3::one * r, c + Vector3::one * r);
    };

    const Frustum frustum(viewProj);
    // The lists point into frame.items, which must not change until this camera is done.
    std::vector<const Item*> opaque, shadows, blended;
    for (const Item& it : frame.items) {
        if (!SeenBy(camera, it.layer)) continue;
        if (it.batch) {
            // A patch of copies at a time: out of view, or wholly beyond its draw distance.
            if (it.thinned && !screenView) continue;  // the mini-map has no room for scenery
            if (!frustum.SphereVisible(it.centre, it.radius)) continue;
            // Distance to the nearest edge of the patch, or 0 when the camera is inside it, so a
            // patch is dropped only when every copy in it is too far.
            const float nearest = std::max(0.0f, (it.centre - eye).magnitude() - it.radius);
            if (it.copiesFar > 0 && nearest > it.copiesFar) continue;
            // Patches of thinned scenery further off draw a smaller leading share (spread evenly over the
            // patch, so it thins rather than leaves holes): each copy costs its vertices however
            // small it is on screen.
            it.drawn = it.copies;
            const float middle = (it.centre - eye).magnitude();  // a patch is wide: its middle says more
            if (it.thinned && quality_.sceneryThinFrom > 0 && middle > quality_.sceneryThinFrom) {
                // With sceneryThinFrom at 50 m, a patch of 200 copies centred 100 m away keeps
                // half, 100 copies. At 400 m the share of 0.125 is raised to 0.3. Rounding up and
                // the minimum of 1 keep a small patch from vanishing.
                const float keep = std::max(0.3f, quality_.sceneryThinFrom / middle);
                it.drawn = std::max(1, static_cast<int>(std::ceil(static_cast<float>(it.copies) * keep)));
            }
        } else if (!it.chunks) {
            // Terrain with chunks skips this test, because its blocks are culled one by one in
            // drawOpaque.
            const auto [centre, radius] = BoundingSphere(*it.mesh, it.model);
            if (!frustum.SphereVisible(centre, radius)) continue;
            // Too small to see from here (screen cameras in perspective; the map keeps everything).
            if (screenView && quality_.smallestDrawn > 0 && !it.shadow &&
                radius < quality_.smallestDrawn * (centre - eye).magnitude())
                continue;
        }
        (it.shadow ? shadows : it.look.transparent ? blended : opaque).push_back(&it);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Near to far: hidden pixels fail the depth test before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const Item* a, const Item* b) {
        // The ground goes last among opaque things, because whatever stands on it hides part of
        // it.
        if (a->ground != b->ground) return !a->ground;
        if ((a->batch != nullptr) != (b->batch != nullptr)) return b->batch != nullptr;  // one switch of variant
        return (a->centre - eye).sqrMagnitude() < (b->centre - eye).sqrMagnitude();
    });
    // -1 is no real set of bits, so UseVariant has to be given a whole set before DrawItem, which
    // only changes one bit of the current value.
    variant_ = -1;  // the first variant chosen below takes this camera's view, even if it was in use
    // Things the shadow square reaches are drawn with the shadow lookup, the rest without:
    // far land pays nothing for it.
    auto drawOpaque = [&](bool withShadow) {
        for (const Item* it : opaque) {
            if (!it->chunks) {
                if (itemInShadowSquare(*it) == withShadow) DrawItem(*it);
                continue;
            }
            // An instanced item may have come just before, and the terrain needs the plain vertex
            // path.
            UseVariant(variant_ & ~kInstancedVariant);
            SetSurface(it->model, it->look.color, it->look.lit, it->look.specular, it->look.emission);
            // Only the position is added to the blocks' bounds, so culling and detail are right
            // for terrain that is neither turned nor scaled.
            const Vector3 origin = it->model.GetPosition();
            for (const TerrainChunk& c : *it->chunks) {
                const Vector3 lo = c.min + origin, hi = c.max + origin;
                if (!frustum.BoxVisible(lo, hi) || inShadowSquare(lo, hi) != withShadow) continue;
                // Far blocks at half detail: the wheels only meet the near ones.
                const Vector3 nearest = Vector3::Max(lo, Vector3::Min(hi, eye));
                // The nearest point is the eye clamped into the block's box, so a block containing
                // the camera has distance 0 and full detail. Squares are compared to avoid a root:
                // 120 m becomes 14400.
                const float coarse = quality_.coarseTerrainDistance;
                const int lod = (nearest - eye).sqrMagnitude() > coarse * coarse ? 1 : 0;
                it->mesh->DrawRange(c.lods[lod].firstIndex, c.lods[lod].indexCount);
                stats_.triangles += c.lods[lod].indexCount / 3;
                stats_.terrainTriangles += c.lods[lod].indexCount / 3;
                ++stats_.drawCalls;
            }
        }
    };
    if (shadowed) {
        UseVariant(kShadowVariant | reflect);
        drawOpaque(true);
    }
    // Drops the shadow bit, and the instanced bit if the first pass left it on.
    UseVariant(reflect);
    drawOpaque(false);
    // The sky after the opaque things, on the far plane: only the pixels they left are shaded.
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(camera, frame, viewProj, fadeEnd > 0);
        surface_->Use();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on things are tested against the opaque depth but write none, so translucent
    // surfaces do not cut each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the patches slightly towards the viewer, so they win the depth
    // test against the ground they lie on.
    glPolygonOffset(-1, -2);
    bool decals = false;
    for (const Item* it : shadows) {
        if (!it->decal) {
            DrawItem(*it);
            continue;
        }
        // These patches read the shadow map, which holds nothing useful for the mini-map or when
        // it was not drawn this frame.
        if (!screenView || !shadow_.ready) continue;
        // The stencil and program are set up at the first patch only, so a camera that meets none
        // pays nothing.
        if (!decals) {
            decals = true;
            // Each pixel darkened once, however many patches overlap there: the first one to
            // shadow it marks it in the stencil (clear pixels are discarded and mark nothing).
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_STENCIL_TEST);
            // A pixel passes while its stencil is not 1, and drawing it writes the 1, so a second
            // patch is rejected there. The clear above obeys the scissor and touches only this
            // camera's rectangle.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            decal_.Use();
            glUniformMatrix4fv(decal_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
            glUniformMatrix4fv(decal_.Uniform("uShadowMatrix"), 1, GL_FALSE, shadow_.texture.data());
            glUniform1i(decal_.Uniform("uShadowTaps"), quality_.shadowTaps);
            glUniform1f(decal_.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadow_.size));
            glUniform1f(decal_.Uniform("uStrength"), 0.5f);
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadow_.depth.id());
            glActiveTexture(GL_TEXTURE0);
        }
        glUniformMatrix4fv(decal_.Uniform("uModel"), 1, GL_FALSE, it->model.data());
        it->mesh->Draw();
        ++stats_.drawCalls;
    }
    if (decals) {
        glDisable(GL_STENCIL_TEST);
        surface_->Use();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Translucent things far to near (queue and sorting order first), so nearer ones blend over.
    std::stable_sort(blended.begin(), blended.end(), [&](const Item* a, const Item* b) {
        // A lower queue draws first whatever the distances, then a lower order within it; distance
        // settles only what is left.
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->order != b->order) return a->order < b->order;
        return (a->centre - eye).sqrMagnitude() > (b->centre - eye).sqrMagnitude();
    });
    for (const Item* it : blended) {
        // Other views, and levels without ripples, draw water as an ordinary translucent surface.
        if (it->water && quality_.ripples && screenView) DrawWater(*it, frame, camera, viewProj, haze, fadeStart, fadeEnd);
        else DrawItem(*it);
    }
    if (screenView) DrawParticles(camera, frame);

    // Lines: ribbons turned to face the camera, in vertex colours, unlit.
    MeshData ribbons;
    for (const LineRenderer* l : frame.lines) {
        if (!SeenBy(camera, l->gameObject().layer)) continue;
        const int n = l->positionCount();
        // A loop has one more segment, from the last point back to the first. With no points, or a
        // single one in an open line, the count is 0 or less and nothing is drawn.
        const int segments = l->loop ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = l->WorldPosition(i), b = l->WorldPosition((i + 1) % n);
            // The share of the way along the line at each end of the segment: with 5 points the
            // first runs from 0 to 0.25. A loop's closing segment starts at 1 and would end at
            // 1.25, hence the limit on the width below.
            const float ta = static_cast<float>(i) / static_cast<float>(std::max(1, n - 1));
            const float tb = static_cast<float>(i + 1) / static_cast<float>(std::max(1, n - 1));
            const Vector3 dir = b - a;
            if (dir.sqrMagnitude() < 1e-10f) continue;
            // An orthographic camera sees everything from one direction, while in perspective the
            // direction to the eye differs from segment to segment.
            const Vector3 toEye = camera.orthographic ? -camera.transform().forward() : eye - (a + b) * 0.5f;
            Vector3 side = Vector3::Cross(dir, toEye);
            // A segment pointing straight at the viewer has no sideways direction and would show
            // no area, so it is left out.
            if (side.sqrMagnitude() < 1e-10f) continue;
            side = side.normalized();
            const float wa = l->WidthAt(ta) * 0.5f, wb = l->WidthAt(std::min(1.0f, tb)) * 0.5f;
            const Color ca = Color::Lerp(l->startColor, l->endColor, ta);
            const Color cb = Color::Lerp(l->startColor, l->endColor, tb);
            // Each segment has four vertices of its own, two either side of each end, joined by
            // two triangles that share the diagonal.
            const auto base = static_cast<uint32_t>(ribbons.vertices.size());
            ribbons.AddVertex(a - side * wa, Vector3::up, ca);
            ribbons.AddVertex(a + side * wa, Vector3::up, ca);
            ribbons.AddVertex(b - side * wb, Vector3::up, cb);
            ribbons.AddVertex(b + side * wb, Vector3::up, cb);
            ribbons.AddTriangle(base, base + 1, base + 2);
            ribbons.AddTriangle(base + 2, base + 1, base + 3);
        }
    }
    if (!ribbons.indices.empty()) {
        // All lines go into one mesh and one draw call, which works because colour and width are
        // already in the vertices.
        lines_.Upload(ribbons, true);
        UseVariant(variant_ & ~kInstancedVariant);
        SetSurface(Matrix4x4::identity, Color::white, false, 0, Color::clear);
        lines_.Draw();
        ++stats_.drawCalls;
    }
    // Depth writes must be back on before the next camera, since clearing the depth buffer obeys
    // the mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    applyView_ = nullptr;  // it refers to this camera's locals
}
