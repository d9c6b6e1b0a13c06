/*
 * Renders notes by adding them into one float buffer, then filters, fades and scales that buffer
 * in place. Tone turns a voice into straight envelope segments and per-sample steps, picks a loop
 * specialised for the wave and options, and lets it add to what is already there. Melody is a
 * series of Tone calls. The calls act on the buffer as it stands, so their order matters: a filter
 * or fade misses notes added later.
 */
#include "game/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// A sine table with linear interpolation: several times faster than std::sin
// per sample, which keeps generating every clip well under the start-up budget.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

float Sine(float phase, const std::array<float, kTableSize + 1>& table) {
    const float x = phase * kTableSize;
    // A phase of exactly 1 gives x = 4096. Clamped to 4095, f becomes 1 and the result is the
    // table's last entry, not a read past it.
    const int i = std::min(static_cast<int>(x), kTableSize - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

template <Wave W>
float Oscillate(float phase, float duty, uint32_t& noise, const std::array<float, kTableSize + 1>& table) {
    if constexpr (W == Wave::Sine) {
        return Sine(phase, table);
    } else if constexpr (W == Wave::Square) {
        // A duty of 0.25 gives +1 for the first quarter of the cycle and -1 for the rest.
        return phase < duty ? 1.0f : -1.0f;
    } else if constexpr (W == Wave::Triangle) {
        return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    } else if constexpr (W == Wave::Saw) {
        return 2 * phase - 1;
    } else {
        // An xorshift step. The state must never be 0, as it would stay 0. Dividing by 2^31 and
        // taking off 1 maps it to -1..1.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
}

// Level of the envelope `t` seconds into a note held for `hold` seconds (before the release).
float HeldLevel(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1 - (1 - e.sustain) * (t / e.decay);
    return e.sustain;
}

// A stretch of a note over which the envelope moves in a straight line.
struct Segment {
    long end;  // sample index the segment runs to (exclusive)
    float level, slope;  // level at the segment's start, change per sample
};

// Sample positions here count from the note's first sample, which is where out points. out is
// borrowed from the Synth's buffer.
struct ToneSpan {
    float* out;
    Segment segments[4];  // attack, decay, sustain, release (some may be empty)
    float inc, glideInc;  // phase step per sample, its change per sample while held
    long holdEnd;
    float gain, duty, detune;
    float vibInc, vibDepth;
};

// The per-sample loop, one copy per wave and option so the inner loop has no switch.
template <Wave W, bool Vibrato, bool Detune>
void Render(const ToneSpan& t, uint32_t& noise) {
    const auto& table = SineTable();
    // The second oscillator starts a quarter cycle ahead, so the two do not begin in step.
    float phase = 0, phase2 = 0.25f, vib = 0, inc = t.inc;
    long i = 0;
    for (const Segment& seg : t.segments) {
        const long from = i;
        for (; i < seg.end; ++i) {
            // Rounding the segment ends to whole samples can carry a release slightly below 0; the
            // clamp stops it from turning the wave over.
            const float level = std::max(0.0f, seg.level + seg.slope * static_cast<float>(i - from));
            float step = inc;
            if constexpr (Vibrato) {
                // Vibrato scales this sample's step and leaves inc alone, so it does not build up
                // in the glide.
                step *= 1 + t.vibDepth * Sine(vib, table);
                vib += t.vibInc;
                if (vib >= 1) vib -= 1;
            }
            float s = Oscillate<W>(phase, t.duty, noise, table);
            if constexpr (Detune) {
                s = 0.5f * (s + Oscillate<W>(phase2, t.duty, noise, table));
                phase2 += step * t.detune;
                if (phase2 >= 1) phase2 -= std::floor(phase2);
            }
            t.out[i] += s * t.gain * level;
            phase += step;
            // Taking off the floor, not 1, also brings back a phase that moved more than one cycle
            // in a step.
            if (phase >= 1) phase -= std::floor(phase);
            // The glide stops with the hold, so the release rings on at the pitch reached.
            if (i < t.holdEnd) inc += t.glideInc;
        }
    }
}

template <Wave W>
void RenderWave(const ToneSpan& t, uint32_t& noise) {
    const bool vib = t.vibDepth > 0, det = t.detune > 0;
    if (vib && det) Render<W, true, true>(t, noise);
    else if (vib) Render<W, true, false>(t, noise);
    else if (det) Render<W, false, true>(t, noise);
    else Render<W, false, false>(t, noise);
}

}  // namespace

// Twelve semitones double the frequency: 81 gives 880 Hz.
float Midi(int n) { return 440.0f * std::pow(2.0f, static_cast<float>(n - 69) / 12.0f); }

Synth::Synth(float seconds)
    : out_(static_cast<size_t>(std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f) * kRate + 0.5f), 0.0f) {}

void Synth::Tone(const Voice& v, float start, float duration, float hz, float hzEnd) {
    // Written as !(x > 0) so that NaN is refused as well.
    if (!(duration > 0) || !(hz > 0) || !std::isfinite(start)) return;
    const float attack = std::max(v.env.attack, 1e-4f);  // no clicks from an instant attack
    const float decay = std::max(v.env.decay, 1e-4f);
    const float release = std::max(0.0f, v.env.release);
    const long first = std::max(0L, std::lround(start * kRate));
    // A note that runs past the buffer is cut there, release included.
    const long last = std::min(static_cast<long>(out_.size()), std::lround((start + duration + release) * kRate));
    if (last <= first) return;
    ToneSpan t{};
    t.out = out_.data() + first;
    const long count = last - first;
    t.holdEnd = std::min(count, std::lround(duration * kRate));
    const float sustain = std::clamp(v.env.sustain, 0.0f, 1.0f);
    // Each end is capped by the hold, so a note shorter than its attack gets empty decay and
    // sustain segments and goes straight to the release.
    const long attackEnd = std::min(t.holdEnd, std::lround(attack * kRate));
    const long decayEnd = std::min(t.holdEnd, attackEnd + std::lround(decay * kRate));
    const float attackStep = 1.0f / (attack * kRate), decayFall = (1 - sustain) / (decay * kRate);
    // The release starts from the level really reached, which avoids a jump. With attack 0.002,
    // decay 0.02, sustain 0 and a hold of 0.02 s, that is 1 - 0.018 / 0.02 = 0.1.
    const float releaseStart = HeldLevel(Envelope{attack, decay, sustain, release}, duration);
    t.segments[0] = {attackEnd, 0.0f, attackStep};
    t.segments[1] = {decayEnd, 1.0f, -decayFall};
    t.segments[2] = {t.holdEnd, sustain, 0.0f};
    t.segments[3] = {count, releaseStart, release > 0 ? -releaseStart / (release * kRate) : 0.0f};
    t.inc = hz / kRate;
    // The change is spread evenly over the hold: 90 to 28 Hz in 0.4 s is -62 Hz over 8820 samples,
    // about -0.007 Hz each.
    t.glideInc = hzEnd > 0 ? (hzEnd - hz) / kRate / (duration * kRate) : 0.0f;
    t.gain = v.gain;
    t.duty = v.duty;
    t.detune = v.detuneCents != 0 ? std::pow(2.0f, v.detuneCents / 1200.0f) : 0.0f;
    t.vibInc = v.vibratoHz / kRate;
    t.vibDepth = v.vibratoDepth;
    // noise_ carries on from one noise note to the next, so adding or reordering noise notes in a
    // buffer changes the samples of those that follow.
    switch (v.wave) {
        case Wave::Sine: RenderWave<Wave::Sine>(t, noise_); break;
        case Wave::Square: RenderWave<Wave::Square>(t, noise_); break;
        case Wave::Triangle: RenderWave<Wave::Triangle>(t, noise_); break;
        case Wave::Saw: RenderWave<Wave::Saw>(t, noise_); break;
        case Wave::Noise: RenderWave<Wave::Noise>(t, noise_); break;
    }
}

float Synth::Melody(const Voice& v, float start, float beat, std::initializer_list<Step> steps, float legato) {
    return Melody(v, start, beat, std::vector<Step>(steps), legato);
}

float Synth::Melody(const Voice& v, float start, float beat, const std::vector<Step>& steps, float legato) {
    float t = start;
    for (const Step& s : steps) {
        const float len = s.beats * beat;
        // Legato shortens only the sound. Time still moves on by the full step, for rests too, so
        // the rhythm stays the same.
        if (s.note != kRest) Tone(v, t, len * legato, Midi(s.note));
        t += len;
    }
    return t;
}

void Synth::Mix(const Synth& other, float gain, float start) {
    // A negative start is moved to 0; the beginning of other is not skipped.
    const long first = std::max(0L, std::lround(start * kRate));
    for (size_t i = 0; i < other.out_.size() && first + static_cast<long>(i) < static_cast<long>(out_.size()); ++i)
        out_[static_cast<size_t>(first) + i] += other.out_[i] * gain;
}

void Synth::LowPass(float cutoffHz) {
    if (!(cutoffHz > 0)) return;
    // The share of the gap to the input closed per sample: about 0.16 at 600 Hz and 0.47 at 2200
    // Hz.
    const float a = 1 - std::exp(static_cast<float>(-kTwoPi) * cutoffHz / kRate);
    float y = 0;
    for (float& s : out_) {
        y += a * (s - y);
        if (std::abs(y) < 1e-20f) y = 0;  // denormals in the silences would slow this down many times over
        s = y;
    }
}

void Synth::Smooth() {
    float prev = 0;
    for (float& s : out_) {
        // Keeps the input before it is overwritten, as the next average needs the unsmoothed
        // value.
        const float x = s;
        s = 0.5f * (x + prev);
        prev = x;
    }
}

void Synth::FadeOut(float seconds) {
    const long n = std::min(static_cast<long>(out_.size()), std::lround(std::max(0.0f, seconds) * kRate));
    if (n <= 0) return;
    const size_t from = out_.size() - static_cast<size_t>(n);
    // i + 1 makes the last factor exactly 0: four samples are scaled by 0.75, 0.5, 0.25 and 0.
    for (long i = 0; i < n; ++i) out_[from + static_cast<size_t>(i)] *= 1 - static_cast<float>(i + 1) / n;
}

void Synth::Normalise(float peak) {
    float m = 0;
    for (float s : out_) m = std::max(m, std::abs(s));
    // A silent buffer would otherwise divide by 0.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& s : out_) s *= k;
}

}  // namespace synth
