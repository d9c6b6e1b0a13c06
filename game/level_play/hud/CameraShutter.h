#pragma once
// The camera-shutter flash of a photo: the shutter sound at once, the white
// flash from 0.1 s after the call for 0.2 s (game time).

#include "engine/core/Routine.h"

class UIManagerObject;

class CameraShutter {
public:
    explicit CameraShutter(UIManagerObject& ui) : ui_(ui) {}

    void Play();

private:
    Routine Flash();
    UIManagerObject& ui_;
};
