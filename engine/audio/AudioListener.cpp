/*
 * Passes master volume and pause on to the AudioSettings service of a world, so listeners hold no
 * audio state themselves. Calls without a world look up the current one each time.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSettings.h"
#include "engine/core/World.h"

float AudioListener::volume(World& world) { return world.Service<AudioSettings>().volume(); }
void AudioListener::SetVolume(World& world, float v) { world.Service<AudioSettings>().SetVolume(v); }
float AudioListener::GetVolume() {
    World* w = World::Current();
    return w ? volume(*w) : 1.0f;
}
void AudioListener::SetVolume(float v) {
    if (World* w = World::Current()) SetVolume(*w, v);
}
bool AudioListener::pause(World& world) { return world.Service<AudioSettings>().pause; }
void AudioListener::SetPause(World& world, bool paused) { world.Service<AudioSettings>().pause = paused; }
