#pragma once
// The root of a screen of widgets. Disabling the canvas hides every widget
// under it (the widgets keep their state).

#include "engine/core/Component.h"

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Canvases draw in rising order; higher is on top.
    int sortingOrder = 0;
    /// The camera of ScreenSpaceCamera and WorldSpace canvases.
    Camera* worldCamera = nullptr;
    /// Pixels per canvas unit, set by the front end's scaling.
    float scaleFactor = 1;
};
