#pragma once
// A small deterministic synthesiser for the game's own sounds: oscillators
// (sine, square, triangle, saw, noise) shaped by envelopes, pitch glides,
// melodies written as note lists, and a one-pole low-pass. The same inputs
// give the same samples on every machine and run, so the generated WAV files
// can be checked byte for byte.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace synth {

/// Samples per second of every generated clip (mono).
inline constexpr int kRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack-decay-sustain-release, seconds; `sustain` is a level 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

/// How one note sounds.
struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    /// Peak level 0..1 before the final normalise.
    float gain = 0.3f;
    /// Square duty cycle 0..1.
    float duty = 0.5f;
    /// Vibrato rate (Hz) and depth (fraction of the frequency).
    float vibratoHz = 0;
    float vibratoDepth = 0;
    /// A second oscillator this many cents above (0: none); fattens leads and pads.
    float detuneCents = 0;
};

/// One step of a melody: a MIDI note number (kRest for silence) held for `beats`.
struct Step {
    int note;
    float beats;
};
inline constexpr int kRest = -1;

/// Frequency of MIDI note `n` (69 = A4 = 440 Hz).
float Midi(int n);

class Synth {
public:
    /// A silent buffer of `seconds`.
    explicit Synth(float seconds);

    float seconds() const { return static_cast<float>(out_.size()) / kRate; }

    /// Adds one note from `start` for `duration` seconds (the release follows it),
    /// gliding from `hz` to `hzEnd` (0: no glide).
    void Tone(const Voice& v, float start, float duration, float hz, float hzEnd = 0);
    /// Adds `steps` one after the other from `start`, a beat lasting `beat` seconds;
    /// each note sounds for `legato` of its length. Returns the time after the last step.
    float Melody(const Voice& v, float start, float beat, std::initializer_list<Step> steps, float legato = 0.9f);
    float Melody(const Voice& v, float start, float beat, const std::vector<Step>& steps, float legato = 0.9f);
    /// Adds `other` (from its start, at `start` seconds) scaled by `gain`; what
    /// runs past this buffer's end is dropped.
    void Mix(const Synth& other, float gain = 1, float start = 0);
    /// Smooths everything added so far (one-pole low-pass at `cutoffHz`).
    void LowPass(float cutoffHz);
    /// A gentle, cheap smoothing (two-sample average) that takes the edge off square leads.
    void Smooth();
    /// Fades the last `seconds` out to silence (a clean end for tracks and jingles).
    void FadeOut(float seconds);
    /// Scales so the loudest sample is `peak` (nothing for a silent buffer).
    void Normalise(float peak = 0.9f);
    /// The samples, -1..1.
    std::vector<float> Take() { return std::move(out_); }

private:
    std::vector<float> out_;
    uint32_t noise_ = 0x9E3779B9u;  // fixed seed: same noise every run
};

}  // namespace synth
