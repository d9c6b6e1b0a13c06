#pragma once
// The behaviour FilledLoading and filled share: while enabled, each frame
// below `endpoint` adds frame time × 60 to `stratpoint` and frame time ×
// fillPerSecond() to the fill of the image on the object's first child
// (fetched when enabled); disabling empties the bar.

#include "engine/core/Core.h"

class Image;

class FillBar : public Component {
public:
    /// Elapsed animation units (60 per second).
    float stratpoint = 0;
    /// Units at which the animation stops.
    float endpoint = 50;
    /// The filled image on the first child (fetched when enabled).
    Ref<Image> image;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

protected:
    /// Fill amount added per second.
    virtual float fillPerSecond() const = 0;
};
