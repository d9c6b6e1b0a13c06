#pragma once
// Silences every audio source on its object and its active descendants each
// time the object is enabled (a quiet menu backdrop, a muted prop).

#include <vector>

#include "engine/core/Core.h"

class AudioSource;

class OffAllSounds : public Component {
public:
    /// The sources silenced at the last enable.
    std::vector<Ref<AudioSource>> AllAudioSource;

    void OnEnable() override;
};
