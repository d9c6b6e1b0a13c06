// The desktop renderer's look at the world, once a frame: the sun, fog and ambient light, the
// terrains and their water, every visible mesh and instanced scenery, the wheels and blob
// shadows of vehicles and trailers, the particle systems and the lines; each read from the
// world's registry of its type.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/desktop/RenderFrame.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/WheelModel.h"

using render::Look;

namespace {

constexpr Color kTyre{0.10f, 0.10f, 0.11f, 1};
constexpr Color kHub{0.62f, 0.62f, 0.64f, 1};
// The 0.78 alpha lets the ground under a terrain's water sheet show through. The sheet sets its
// transparent flag itself, so this value is not tested against the 0.995 limit in LookOf.
constexpr Color kWater{0.16f, 0.36f, 0.52f, 0.78f};
/// Materials at or past this queue draw blended, far to near.
constexpr int kTransparentQueue = 2500;

// substr cuts the length to what `s` holds, so a string shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Starts from the default Look and replaces just the values the material defines, so a null
// material or a missing property keeps the default.
Look LookOf(const Material* m) {
    Look look;
    if (!m) return look;
    if (m->HasProperty("_Color")) look.color = m->GetColor("_Color");
    if (m->HasProperty("_EmissionColor")) look.emission = m->GetColor("_EmissionColor");
    if (m->HasProperty("_Glossiness")) look.specular = std::clamp(m->GetFloat("_Glossiness"), 0.0f, 1.0f);
    const std::string_view shader = m->shader;
    look.lit = !(StartsWith(shader, "Unlit") || StartsWith(shader, "UI/") || StartsWith(shader, "Sprites/") ||
                 StartsWith(shader, "Particles/"));
    // Blending is chosen by alpha, by queue or by shader name, whichever says so first. Alpha 0.9
    // at queue 2000 blends, and so does alpha 1 at queue 2500; alpha 1 at queue 2499 stays opaque
    // unless the shader name contains "Transparent".
    look.transparent = look.color.a < 0.995f || m->renderQueue >= kTransparentQueue ||
                       shader.find("Transparent") != std::string_view::npos;
    return look;
}

/// Lakes and ponds are drawn as water when their material says so.
bool IsWater(const Material* m) { return m && StartsWith(m->name, "Water"); }

/// A vehicle's wheels are ours to draw unless the scene gave it wheel objects with meshes.
bool HasOwnWheelMeshes(const GameObject& body) {
    for (MeshRenderer* r : body.GetComponentsInChildren<MeshRenderer>()) {
        const std::string& n = r->gameObject().name;
        // The body's own renderer is left out, so a vehicle whose name contains "Wheel" still gets
        // its wheels drawn. The match is case-sensitive beyond the two spellings tested, and one
        // matching child is enough to turn off the drawn wheels for the whole body.
        if (&r->gameObject() != &body && (n.find("Wheel") != std::string::npos || n.find("wheel") != std::string::npos))
            return true;
    }
    return false;
}

/// The terrain's water level above its origin (m), or -1: read only when the data carries one.
template <class Data>
float WaterLevelOf(const Data& d) {
    // The test is made at compile time, so terrain data without a waterLevel member still
    // compiles. The -1 it then yields fails the `water >= 0` test in Gather, while a level of
    // exactly 0 counts as water.
    if constexpr (requires { d.waterLevel; }) return static_cast<float>(d.waterLevel);
    else return -1.0f;
}

}  // namespace

// Fills `f` with what the later passes draw and issues no draw calls for the items itself.
// quality_ must already hold this frame's settings, because it decides casters, scenery counts,
// spokes, ground shadows and particles. The frame keeps raw pointers to meshes, batches, particle
// systems and lines, so it must not outlive them. Items are appended in the order they are met and
// are not sorted here.
void DesktopRenderer::Gather(World& world, Frame& f) {
    // The wrap is done in double before narrowing to float, so animation stays smooth in a long
    // session: 3601.5 s becomes 1.5 s, where a large float would lose fractions of a second.
    f.time = static_cast<float>(std::fmod(world.time().time(), 3600.0));
    // The light: the brightest enabled directional one.
    const Light* sun = nullptr;
    world.Each<Light>([&sun](const Light* l) {
        // The strict comparison keeps the first light met when two are equally bright.
        if (l->isActiveAndEnabled() && l->type == LightType::Directional && (!sun || l->intensity > sun->intensity))
            sun = l;
    });
    if (sun) {
        // This is the direction the light travels, so a sun overhead has a negative y; the shadow
        // reach further down relies on that sign. Without a sun the frame keeps its own defaults.
        f.lightDir = sun->transform().forward().normalized();
        f.lightColor = sun->color * std::max(0.0f, sun->intensity);
    }
    if (const RenderSettings* rs = world.FindService<RenderSettings>()) {
        f.ambient = rs->ambientLight * std::max(0.0f, rs->ambientIntensity);
        if (rs->fog) {
            // The mode becomes a plain number: 1 linear, 2 exponential, 3 for any other mode.
            // Density and both distances are copied whichever mode is set.
            f.fogMode = rs->fogMode == FogMode::Linear ? 1 : rs->fogMode == FogMode::Exponential ? 2 : 3;
            f.fogColor = rs->fogColor;
            f.fogDensity = rs->fogDensity;
            f.fogStart = rs->fogStartDistance;
            f.fogEnd = rs->fogEndDistance;
        }
    }

    world.Each<Terrain>([&](const Terrain* t) {
        if (!t->isActiveAndEnabled() || !t->terrainData) return;
        const Vector3 origin = t->transform().position();
        const float water = WaterLevelOf(*t->terrainData);
        Item it;
        const MeshCache::GroundMesh g = cache_.TerrainGround(*t, water);
        it.mesh = g.mesh;
        it.chunks = g.chunks;
        it.model = Matrix4x4::Translate(origin);
        it.look = Look{Color::white, Color::clear, true, false, 0.0f};  // dull ground, and cheaper to light
        it.ground = true;
        it.layer = t->gameObject().layer;
        // A terrain extends from its origin corner, so its middle is half its size away: a 1000 by
        // 600 by 1000 terrain at zero has its centre at (500, 300, 500).
        it.centre = origin + t->terrainData->size * 0.5f;
        f.items.push_back(it);
        if (water >= 0) {  // one sheet of water over the whole terrain at its level
            const Vector3 size = t->terrainData->size;
            Item sheet;
            sheet.mesh = &cache_.Primitive(PrimitiveType::Plane, {size.x, 0, size.z});
            sheet.model = Matrix4x4::Translate(origin + Vector3{size.x * 0.5f, water, size.z * 0.5f});
            sheet.look = Look{kWater, Color::clear, true, true, 1.0f};
            sheet.layer = t->gameObject().layer;
            sheet.queue = 3000;
            sheet.centre = origin + Vector3{size.x * 0.5f, water, size.z * 0.5f};
            sheet.water = true;
            f.items.push_back(sheet);
        }
    });

    // What every drawn renderer gives its item: the mesh where its object stands, its look and order.
    const auto ItemOf = [](const Renderer& r, const GpuMesh* mesh, const Material* m) {
        const Transform& tr = r.transform();
        Item it;
        it.mesh = mesh;
        it.model = Matrix4x4::TRS(tr.position(), tr.rotation(), tr.lossyScale());
        it.look = LookOf(m);
        it.layer = r.gameObject().layer;
        // An item without a material gets queue 2000, below kTransparentQueue. The centre is left
        // for the caller, since a single mesh and a batch of copies find theirs differently.
        it.queue = m ? m->renderQueue : 2000;
        it.order = r.sortingOrder;
        return it;
    };
    world.Each<MeshRenderer>([&](MeshRenderer* r) {
        if (!r->isVisible() || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) return;
        const GpuMesh* mesh = cache_.Get(r->mesh());
        if (!mesh) return;
        const MaterialRef m = r->sharedMaterial();
        Item it = ItemOf(*r, mesh, m.get());
        it.centre = r->transform().position();
        it.water = IsWater(m.get());
        // Vehicles and trailers keep casting shadows when the quality turns off those of other
        // pieces. The two parent searches stand last, so they run just for opaque, lit casters and
        // only when pieceShadows is off.
        it.caster = r->shadowCastingMode != ShadowCastingMode::Off && !it.look.transparent && it.look.lit &&
                    (quality_.pieceShadows || r->GetComponentInParent<VehicleController>() ||
                     r->GetComponentInParent<Trailer>());
        f.items.push_back(it);
    });

    // Scenery copies: one item per component, drawn in one instanced call.
    world.Each<MeshInstances>([&](MeshInstances* r) {
        if (!r->isVisible() || r->instances.empty()) return;
        const GpuMesh* mesh = cache_.Get(r->mesh);
        if (!mesh) return;
        // The batch is built from the whole list before thinning, so its bounds cover copies that
        // the chosen density may leave out.
        const Batch* batch = BatchFor(*r, *mesh);
        if (!batch) return;
        const size_t n = r->instances.size();
        // Rounding up keeps at least one copy at any density above zero: 10 copies at 0.25 give
        // 2.5, so 3 are drawn. Density 0 gives none, and the component is skipped below.
        // Components not marked thinned ignore the density.
        const size_t drawn = r->thinned ? static_cast<size_t>(std::ceil(static_cast<double>(n) *
                                                                         std::clamp(quality_.sceneryDensity, 0.0f, 1.0f)))
                                        : n;
        if (drawn == 0) return;
        const MaterialRef m = r->sharedMaterial();
        Item it = ItemOf(*r, mesh, m.get());
        it.batch = batch;
        it.copies = static_cast<int>(drawn);
        it.thinned = r->thinned;
        // Zero means the component sets no distance of its own. For thinned scenery the nearer
        // limit wins: 300 m against a quality limit of 200 m gives 200, and 0 against 200 also
        // gives 200. Other scenery keeps its own distance.
        float far = r->drawDistance > 0 ? r->drawDistance : 0;
        if (r->thinned && quality_.sceneryDistance > 0)
            far = far > 0 ? std::min(far, quality_.sceneryDistance) : quality_.sceneryDistance;
        it.copiesFar = far;
        const Vector3 scale = r->transform().lossyScale();
        // The largest axis, without its sign, keeps the bounding sphere big enough under uneven or
        // mirrored scale. A box diagonal of 10 with scale (1, -2, 1) gives a radius of 10 * 0.5 *
        // 2 = 10.
        const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        it.centre = it.model.MultiplyPoint3x4((batch->lo + batch->hi) * 0.5f);
        it.radius = (batch->hi - batch->lo).magnitude() * 0.5f * s;
        it.caster = quality_.sceneryShadows && r->shadowCastingMode != ShadowCastingMode::Off && !it.look.transparent;
        f.items.push_back(it);
    });

    // Wheels and the blob shadows of wheeled bodies, from their wheel poses.
    auto addWheels = [&](const GameObject& body, int count, const auto& pose, const VehicleSettings& settings) {
        // When the scene has its own wheel meshes the loop still runs, because the wheels' extent
        // is needed to size the shadow.
        const bool own = HasOwnWheelMeshes(body);
        const WheelModel* model = body.GetComponent<WheelModel>();
        // The bounds start inside out in x and z, so the first wheel sets them; if no wheel is
        // visited, lo.x stays above hi.x and the shadow is skipped.
        Vector3 lo{Mathf::Infinity, 0, Mathf::Infinity}, hi{-Mathf::Infinity, 0, -Mathf::Infinity};
        for (int i = 0; i < count && i < static_cast<int>(settings.wheels.size()); ++i) {
            const WheelSettings& w = settings.wheels[static_cast<size_t>(i)];
            lo = Vector3::Min(lo, w.position - Vector3{w.width * 0.5f, 0, w.radius});
            hi = Vector3::Max(hi, w.position + Vector3{w.width * 0.5f, 0, w.radius});
            if (own) continue;
            const WheelPlacement p = pose(i);
            // The wheel's own parts, in its frame (axle along X), at its pose.
            if (model && static_cast<size_t>(i) < model->wheels.size() && !model->wheels[static_cast<size_t>(i)].empty()) {
                // A wheel with listed parts never falls back to the plain tyre, even when none of
                // its meshes can be had. A wheel with an empty list, or beyond the model's list,
                // does get the tyre.
                for (const WheelModel::Part& part : model->wheels[static_cast<size_t>(i)]) {
                    const GpuMesh* mesh = cache_.Get(part.mesh);
                    if (!mesh) continue;
                    Item it;
                    it.mesh = mesh;
                    it.model = Matrix4x4::TRS(p.position, p.rotation, Vector3::one);
                    it.look = LookOf(part.material.get());
                    it.layer = body.layer;
                    it.queue = part.material ? part.material->renderQueue : 2000;
                    it.centre = p.position;
                    it.caster = !it.look.transparent;
                    f.items.push_back(it);
                }
                continue;
            }
            // Cylinders stand along Y; the axle is the wheel's X.
            const Quaternion axle = p.rotation * Quaternion::Euler(0, 0, 90);
            Item tyre;
            tyre.mesh = &cache_.Primitive(PrimitiveType::Cylinder, {w.radius * 2, w.width, w.radius * 2});
            tyre.model = Matrix4x4::TRS(p.position, axle, Vector3::one);
            tyre.look = Look{kTyre, Color::clear, true, false, 0.05f};
            tyre.layer = body.layer;
            tyre.centre = p.position;
            tyre.caster = true;
            f.items.push_back(tyre);
            // Two crossed spokes poking out of the sides, so the spin shows.
            for (int k = 0; k < 2 && quality_.wheelSpokes; ++k) {
                Item spoke = tyre;
                // Sizes are in the wheel's own frame, so the spokes use p.rotation and not the
                // turned axle. At 1.06 times the width, a 0.3 m wheel shows 9 mm of spoke on each
                // side.
                const Vector3 s = k ? Vector3{w.width * 1.06f, w.radius * 1.3f, w.radius * 0.22f}
                                    : Vector3{w.width * 1.06f, w.radius * 0.22f, w.radius * 1.3f};
                spoke.mesh = &cache_.Primitive(PrimitiveType::Box, s);
                spoke.model = Matrix4x4::TRS(p.position, p.rotation, Vector3::one);
                spoke.look = Look{kHub, Color::clear, true, false, 0.5f};
                f.items.push_back(spoke);
            }
        }
        // With a shadow map that does not darken every surface, the ground near the body needs its
        // own patch to receive the shadow.
        const bool decal = quality_.shadowMapSize > 0 && !quality_.shadowOnEverything;
        if (lo.x > hi.x || !(quality_.blobShadows || decal)) return;
        const Transform& t = body.transform();
        const Vector3 centre = t.TransformPoint((lo + hi) * 0.5f);
        PhysicsWorld* physics = world.FindService<PhysicsWorld>();
        if (!physics) return;
        // The nearest ground below that is not the body itself.
        const Rigidbody* self = body.GetComponent<Rigidbody>();
        // The ray starts 2 m above the wheels' centre so that it begins above ground the wheels
        // have sunk into, and it reaches 28 m below that centre. Taking the first accepted hit as
        // the nearest relies on the hits coming in order of distance.
        for (const RaycastHit& hit : physics->RaycastAll(centre + Vector3{0, 2, 0}, Vector3::down, 30,
                                                         LayerMask::Everything, QueryTriggerInteraction::Ignore)) {
            // The null test matters: ground without a rigidbody must not match a body that has
            // none either.
            if (hit.rigidbody && hit.rigidbody == self) continue;
            const float height = centre.y - hit.point.y;
            Item s;
            s.mesh = &disc_;
            // Laying the heading onto the slope turns the shadow with the body. A body pointing
            // straight along the normal leaves almost no heading, so world forward stands in.
            const Vector3 fwd = Vector3::ProjectOnPlane(t.forward(), hit.normal);
            const Quaternion flat = Quaternion::LookRotation(fwd.sqrMagnitude() > 1e-6f ? fwd : Vector3::forward,
                                                             hit.normal);
            // The 4 cm lift along the normal keeps the disc from flickering against the ground.
            s.model = Matrix4x4::TRS(hit.point + hit.normal * 0.04f, flat,
                                     {(hi.x - lo.x) * 1.35f, 1, (hi.z - lo.z) * 1.25f});
            if (decal) {
                // The ground under the body, wide enough for the shadow of a body some metres
                // tall thrown by the sun; the shadow map says where on it the shadow is.
                const float across = std::sqrt(f.lightDir.x * f.lightDir.x + f.lightDir.z * f.lightDir.z);
                // Shadow length for a 5 m tall body: a sun at 45 degrees gives 5 m. The 0.25 floor
                // stops a low sun from stretching the patch without limit, holding the reach to 20
                // m. With a 2 by 4 m footprint and 5 m reach, the side is 4 + 10 + 2 = 16 m.
                const float reach = 5.0f * across / std::max(0.25f, -f.lightDir.y);
                const float side = std::max(hi.x - lo.x, hi.z - lo.z) + 2 * reach + 2;
                s.mesh = &cache_.Primitive(PrimitiveType::Plane, {side, 0, side});
                s.model = Matrix4x4::TRS(hit.point + hit.normal * 0.06f, flat, Vector3::one);
                s.decal = true;
            }
            // The shadow fades with height: alpha is 0.51 at 1 m and reaches zero at 13.75 m.
            s.look = Look{Color{0, 0, 0, Mathf::Clamp01(0.55f - height * 0.04f)}, Color::clear, false, true, 0};
            s.layer = body.layer;
            s.shadow = true;
            s.centre = hit.point;
            f.items.push_back(s);
            // One surface per body receives the shadow, so nothing is laid on floors beneath it.
            break;
        }
    };
    world.Each<VehicleController>([&](VehicleController* v) {
        addWheels(v->gameObject(), v->wheelCount(), [v](int i) { return v->WheelPose(i); }, v->settings());
    });
    world.Each<Trailer>([&](Trailer* t) {
        addWheels(t->gameObject(), t->wheelCount(), [t](int i) { return t->WheelPose(i); }, t->settings());
    });

    if (quality_.particles)
        world.Each<ParticleSystem>([&f](const ParticleSystem* p) {
            if (p->isActiveAndEnabled() && p->particleCount() > 0) f.particles.push_back(p);
        });

    world.Each<LineRenderer>([&f](const LineRenderer* l) {
        // A ribbon needs two points to have a direction.
        if (l->isVisible() && l->positionCount() >= 2) f.lines.push_back(l);
    });
}
