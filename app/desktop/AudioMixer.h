#pragma once
// AudioMixer: what the world sounds like, as stereo float samples.
//
// Every playing AudioSource's own clip and its one-shots are mixed at the
// source's effective volume (its volume, mute and the listener's master
// volume), at its pitch, looping where it loops; sources blended into the
// world fade with distance from the AudioListener between their min and max
// distance. Clips without samples play silence (their length still runs in
// the source). The mixer keeps its own playheads so the sound is smooth
// between frames, and follows the source's time when the two drift apart
// (a seek, a restart). On top, the player's truck has an engine note pitched
// by its speed.
//
// No SDL here: the device back end asks for samples, tests call it directly.

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class AudioSource;

class AudioMixer {
public:
    /// Output samples per second per channel.
    explicit AudioMixer(int outputRate = 48000) : rate_(outputRate) {}

    /// Replaces `out` with `frames` interleaved stereo frames (L, R) of what `world` plays now.
    void Mix(World& world, float* out, int frames);
    /// Forgets every playhead (a scene switch: the sources are gone).
    void Forget() { voices_.clear(); }

    /// The engine note on or off (the front end turns it off when the game is not driven).
    bool engineSound = true;
    /// Frequency of the engine note at `speedKmh` (Hz): idle rumble rising with speed.
    static float EngineFrequency(float speedKmh);

private:
    struct Playhead {
        AudioClipRef clip;
        double seconds = 0;
    };
    struct Voices {
        Playhead own;
        std::vector<Playhead> oneShots;
        bool seen = false;
    };
    /// Adds `clip` from `head` onward into `out` at `gainL/gainR`; returns false once a
    /// clip that does not loop has ended.
    bool Add(float* out, int frames, Playhead& head, float pitch, bool loop, float gainL, float gainR) const;
    void AddEngine(World& world, float* out, int frames);

    int rate_;
    std::unordered_map<const AudioSource*, Voices> voices_;
    double enginePhase_ = 0;
    float engineFreq_ = 0;
    float engineGain_ = 0;
};
