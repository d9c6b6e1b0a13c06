/*
 * Converts points between world, viewport and screen pixels, and picks which cameras draw.
 * WorldToScreenPoint goes through WorldToViewportPoint, which uses the view and projection
 * matrices; the way back ends in ViewToWorld, which rebuilds the point from the field of view or
 * orthographic size without inverting a matrix. Both ways share SafeFov and aspect, so a change to
 * one path must be matched in the other. No result is cached here: each call reads the camera's
 * current fields.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Skybox.h"

namespace {
bool Drawing(const Camera* c) { return c->isActiveAndEnabled(); }
}  // namespace

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    world.Each<Camera>([&best](Camera* c) {
        // The strict comparison lets the first camera visited keep its place on equal depth.
        if (Drawing(c) && c->CompareTag("MainCamera") && (!best || c->depth > best->depth)) best = c;
    });
    return best;
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? main(*w) : nullptr;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    std::vector<Camera*> out;
    world.Each<Camera>([&out](Camera* c) {
        if (Drawing(c)) out.push_back(c);
    });
    // A stable sort keeps cameras of equal depth in the order the world visits them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    const int full = targetTexture ? targetTexture->width : world().Service<Screen>().width;
    // At least one pixel, so aspect never divides by zero; a 1920 wide target with rect.width 0.25
    // gives 480.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * rect.width)));
}

int Camera::pixelHeight() const {
    const int full = targetTexture ? targetTexture->height : world().Service<Screen>().height;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

MaterialRef Camera::EffectiveSky() const {
    if (skyMaterial) return skyMaterial;
    // A disabled Skybox, or one without a material, falls through to RenderSettings.
    if (const Skybox* s = GetComponent<Skybox>(); s && s->enabled() && s->material) return s->material;
    if (const RenderSettings* rs = world().FindService<RenderSettings>()) return rs->skybox;
    return nullptr;
}

// NaN or infinity becomes 60, and 200 becomes 179: the tangent of half the angle, which
// ViewToWorld needs, blows up at 180 and is zero at 0.
float Camera::SafeFov() const { return std::isfinite(fieldOfView) ? Mathf::Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f; }

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float n = nearClipPlane, f = farClipPlane;
    if (!orthographic) return Matrix4x4::Perspective(SafeFov(), aspect(), n, f);
    const float h = orthographicSize, w = orthographicSize * aspect();
    Matrix4x4 r = Matrix4x4::identity;
    // Maps the half extents to 1 and near..far to -1..1: with n = 1 and f = 3 the depth row is z -
    // 2, giving -1 at 1 and 1 at 3.
    r(0, 0) = 1.0f / w;
    r(1, 1) = 1.0f / h;
    r(2, 2) = 2.0f / (f - n);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    if (!orthographic && std::fabs(view.z) < 1e-6f) return {0.5f, 0.5f, view.z};  // in the eye: no direction
    // Clip w is view z for perspective; dividing by |z| keeps points behind the
    // camera on their own side of the screen instead of mirrored.
    const Matrix4x4 p = projectionMatrix();
    const float x = p(0, 0) * view.x, y = p(1, 1) * view.y;
    const float w = orthographic ? 1.0f : std::fabs(view.z);
    return {(x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Vector3 v = WorldToViewportPoint(worldPoint);
    // Takes the whole target's size, not pixelWidth, because rect is applied below: on a 1000
    // pixel wide screen with rect.x and rect.width 0.5, viewport 0.5 lands on pixel 750.
    const auto [screenW, screenH] = [&] {
        if (targetTexture) return std::pair{targetTexture->width, targetTexture->height};
        const Screen& s = world().Service<Screen>();
        return std::pair{s.width, s.height};
    }();
    return {(rect.x + v.x * rect.width) * static_cast<float>(screenW),
            (rect.y + v.y * rect.height) * static_cast<float>(screenH), v.z};
}

Vector3 Camera::ViewToWorld(Vector2 ndc, float z) const {
    Vector3 view;
    if (orthographic) {
        view = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, z};
    } else {
        // Half the view height one metre ahead: at 90 degrees t is 1, so ndc.y 0.5 at z 10 is 5
        // metres up.
        const float t = std::tan(SafeFov() * Mathf::Deg2Rad * 0.5f);
        view = {ndc.x * t * aspect() * z, ndc.y * t * z, z};
    }
    return transform().TransformDirection(view) + transform().position();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ViewToWorld({viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f}, viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    int screenW, screenH;
    if (targetTexture) {
        screenW = targetTexture->width;
        screenH = targetTexture->height;
    } else {
        const Screen& s = world().Service<Screen>();
        screenW = s.width;
        screenH = s.height;
    }
    // Undoes WorldToScreenPoint: pixel 750 of 1000 with rect.x and rect.width 0.5 gives (0.75 -
    // 0.5) / 0.5 = 0.5.
    const float vx = (screen.x / static_cast<float>(std::max(1, screenW)) - rect.x) / rect.width;
    const float vy = (screen.y / static_cast<float>(std::max(1, screenH)) - rect.y) / rect.height;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray{nearPoint, transform().forward()};
    // A second point one metre deeper gives the direction, which still works when nearClipPlane is
    // 0 and the near point is the eye itself.
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return Ray{nearPoint, (farPoint - nearPoint).normalized()};
}
