#pragma once
// Camera: what the front end draws the world from. Projection is left-handed
// like the rest of the engine: the camera looks along its +Z, +X is right on
// screen, +Y up; screen pixels run from the bottom-left corner.
//
// Camera::main is looked up live: the enabled camera on an active object
// tagged "MainCamera" with the highest depth (the first made on a tie), so
// switching cameras on and off needs no bookkeeping.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Part of the target in 0..1 units from the bottom-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    /// Vertical field of view, degrees, 1..179 when drawn.
    float fieldOfView = 60;
    bool orthographic = false;
    /// Half the view height in metres when orthographic.
    float orthographicSize = 5;
    /// Metres.
    float nearClipPlane = 0.3f;
    /// Metres.
    float farClipPlane = 1000;
    /// Cameras draw in rising depth; the highest tagged "MainCamera" is main.
    float depth = 0;
    /// Layers drawn (bit n for layer n).
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    ViewportRect rect;
    /// Draws into this texture instead of the screen when set (the mini-map camera).
    std::shared_ptr<RenderTexture> targetTexture;
    /// Sky drawn when clearing to the sky; falls back to a Skybox component, then RenderSettings.
    MaterialRef skyMaterial;

    /// The main camera of `world` (see the top of this file), or null.
    static Camera* main(const World& world);
    /// Of World::Current(); null when there is no world.
    static Camera* main();
    /// Every enabled camera on an active object, in rising depth.
    static std::vector<Camera*> allCameras(const World& world);

    /// Drawn size in pixels: the target texture's, or the screen's, times the viewport rect.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// The sky this camera would draw (own material, Skybox component, RenderSettings), or null.
    MaterialRef EffectiveSky() const;

    /// World to view space (the inverse of the camera's placement, scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    /// View to clip space; depth maps near..far to -1..1.
    Matrix4x4 projectionMatrix() const;

    /// Pixels (x, y) and metres in front of the camera (z); z <= 0 means behind it.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// 0..1 across the drawn area (x, y), metres in front (z).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Pixels (x, y) and the distance in front of the camera in metres (z) to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// From the near plane through the pixel, for picking.
    Ray ScreenPointToRay(Vector2 screen) const;

private:
    float SafeFov() const;
    Vector3 ViewToWorld(Vector2 ndc, float z) const;
};
