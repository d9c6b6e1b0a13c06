#pragma once
// The camera-shutter flash of a photo: the shutter sound at once, the white
// flash from 0.1 s after the call for 0.2 s (game time).

#include "engine/core/Routine.h"

class Component;
struct GameplayScreenRefs;

class CameraShutter {
public:
    /// `host` runs the flash on its game-time clock; `refs` holds the flash.
    CameraShutter(Component& host, const GameplayScreenRefs& refs) : host_(host), refs_(refs) {}

    void Play();

private:
    Routine Flash();
    Component& host_;
    const GameplayScreenRefs& refs_;
};
