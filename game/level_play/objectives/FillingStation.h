#pragma once
// What the two kinds of filling station share: their ring, and switching
// their parts and the driving camera rig on and off around the cut-scene.

#include "engine/core/Core.h"
#include "game/common/ShowObject.h"

/// A station's filling ring: the fill is kept here, so a ring without its fill
/// image still completes, and shown on the Image under the ring object's first child.
class StationRing {
public:
    float fill() const { return fill_; }
    /// Sets the fill (kept within 0..1) and shows it on `ring`'s fill image, if it has one.
    void Set(const Ref<GameObject>& ring, float amount);

private:
    float fill_ = 0;
};

/// Hands the driving camera rig its controls back (true), or takes them for a station's cut-scene.
void SetDriveCameraControls(bool on);
