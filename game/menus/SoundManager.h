#pragma once
// The one sound manager of the run: a music source on its own object (one
// clip at a time: menu music, the chosen background track, the level-complete
// jingle) and an effects source for short sounds. Other code plays sound only
// through it, by clip field; button handlers play `click`.
//
// One instance only, persistent: the first copy publishes itself and survives
// scene loads; a copy made by reloading the first scene destroys its object.
// Clip fields the scene leaves empty are taken from the world's ClipLibrary
// when it has one.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

class AudioSource;
class ClipLibrary;

class SoundManager : public Component {
public:
    /// The live sound manager (one instance only, persistent).
    static inline Ref<SoundManager> Instance;
    /// Preference key of the chosen background track's index.
    static constexpr const char* CurrentBgMusicKey = "CurrentBgMusic";

    /// Music source: the audio source on this object, fetched when created.
    Ref<AudioSource> _audioSource;
    /// Effects source (the scene sets it; when it does not, the audio source on the first child).
    Ref<AudioSource> resource;
    /// Background music of the gameplay scene: allBgSounds[CurrentBgMusic] at creation, then the tray's choice.
    AudioClipRef BgSound;
    AudioClipRef menuSound, click;
    /// Played on the music source.
    AudioClipRef LevelComplete;
    AudioClipRef levelFail;
    /// Checkpoints and objective triggers.
    AudioClipRef bubblesound;
    /// The reverse warning.
    AudioClipRef reversesound;
    AudioClipRef horn, explesion, cameraShutter;
    /// Horn variants, cycled by PlayHorn.
    std::vector<AudioClipRef> hornClips;
    /// Background tracks, in tray order.
    std::vector<AudioClipRef> allBgSounds;
    /// Index of the last horn variant played.
    int currentClip = 0;

    /// The stored track index ("CurrentBgMusic", default 0), as stored.
    static int CurrentBgMusic();
    static void SetCurrentBgMusic(int index);
    /// The stored track index if it lies in 0..trackCount-1, else 0 (the number
    /// of tracks may have changed since it was stored).
    static int CurrentBgMusicIn(int trackCount);

    /// Tag of the sound manager's object (the main menu's mute switch finds it by it).
    static constexpr const char* Tag = "SoundManager";

    /// Makes the sound manager's object as scenes carry it: tagged "SoundManager",
    /// a looping music source on it, the effects source on its first child
    /// "Effects", and every clip field from `clips` (null: from the world's
    /// library, if any). Returns the new manager, which may be a copy that is
    /// about to remove itself when one already lives.
    static SoundManager* Build(World& world, const ClipLibrary* clips = nullptr);

    void Awake() override;

    /// Fills every clip field that is still empty from `clips`.
    void TakeMissingClipsFrom(const ClipLibrary& clips);

    /// Plays `clip` on the music source from its start, replacing what played.
    void PlayAudio(AudioClipRef clip);
    /// Plays `clip` on the effects source, cutting off the previous effect.
    void PlayOneShotSounds(AudioClipRef clip);
    /// The `click` every button plays, on the live sound manager; nothing when there is none.
    static void PlayClick();
    /// As above, after setting the effects volume to `vol` (0..1), where it stays.
    void PlayOneShotSounds(AudioClipRef clip, float vol);
    void PlayCameraShutterSound();
    void PlayLevelFailSound();
    void PlayBubbleSound();
    void PlayHornSound();
    void PlayExplesionSound();
    /// Plays the reverse warning, then lowers the effects for 5 s of real time (resetSoundVolume).
    void playreverseSound();
    /// Plays the next horn variant on top of whatever the effects source plays.
    void PlayHorn();
    /// Effects volume 0.1 for 5 s of real time (runs on while the game is paused),
    /// then back to what it was before the first of overlapping warnings.
    Routine resetSoundVolume();

    /// Effects volume while a reverse warning holds it down.
    static constexpr float kLoweredVolume = 0.1f;
    /// Seconds of real time the effects stay lowered after a warning.
    static constexpr float kLoweredSeconds = 5.0f;

private:
    // Overlapping warnings share one remembered volume: only the last routine
    // to end puts it back, so the effects never stay stuck at the lowered level.
    double loweredUntil_ = -1;  // real time at which the latest warning's lowering ends
    float volumeBeforeLowering_ = 1;
};
