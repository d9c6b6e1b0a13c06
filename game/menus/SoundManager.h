#pragma once
// The one sound manager of the run: a music source on its own object and an
// effects source. Other code plays sound only through it, by clip field.

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

class AudioSource;

class SoundManager : public Component {
public:
    /// The live sound manager (one instance only, persistent).
    static inline Ref<SoundManager> Instance;

    /// Music source: the audio source on this object, fetched when created.
    Ref<AudioSource> _audioSource;
    /// Effects source.
    Ref<AudioSource> resource;
    AudioClipRef BgSound, menuSound, click, LevelComplete, levelFail, bubblesound;

    void Awake() override;

    /// Plays `clip` on the music source from its start, replacing what played.
    void PlayAudio(AudioClipRef clip);
    /// Plays `clip` on the effects source, cutting off the previous effect.
    void PlayOneShotSounds(AudioClipRef clip);
    void PlayBubbleSound();
};
