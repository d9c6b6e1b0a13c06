#pragma once
// The ears of the scene, on the drawing camera's object. The master volume
// and pause belong to the world (AudioSettings); the static calls without a
// world use World::Current(), as game code has no world at hand there.

#include "engine/core/Component.h"

class AudioListener : public Component {
public:
    /// Master volume 0..1 of `world`.
    static float volume(World& world);
    static void SetVolume(World& world, float v);
    /// Of World::Current(); reads 1 and writes nothing when there is no world.
    static float GetVolume();
    static void SetVolume(float v);
    static bool pause(World& world);
    static void SetPause(World& world, bool paused);
};
