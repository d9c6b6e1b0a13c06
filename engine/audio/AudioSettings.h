#pragma once
// The listener's state for one world: the master volume and the global
// pause. Game code reaches it through AudioListener's static calls.

#include "engine/core/World.h"

class AudioSettings : public WorldService {
public:
    explicit AudioSettings(World& /*world*/) {}

    /// Master volume 0..1 applied to every source.
    float volume() const { return volume_; }
    /// Clamped to 0..1; non-finite values read as 1.
    void SetVolume(float v);
    /// While true every source holds its place.
    bool pause = false;

private:
    float volume_ = 1;
};
