/*
 * Limits the master volume to 0..1, taking non-finite input as full volume.
 */
#include "engine/audio/AudioSettings.h"

#include <cmath>

#include "engine/math/Mathf.h"

void AudioSettings::SetVolume(float v) { volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 1.0f; }
