/*
 * Builds the game's sounds in code and keeps them in memory as clips, with a copy on disk as WAV
 * files. A static table pairs each clip name with a function that renders its samples, and the
 * constructor runs the whole table once, in order. The music tracks share one renderer that turns
 * a plan of chords, melody and style into a finished mix. Open is a separate step: it encodes the
 * clips and writes only the files whose bytes differ. The clips stay in memory whether or not that
 * step succeeds.
 */
#include "game/sound/ClipLibrary.h"

#include <chrono>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"
#include "game/sound/Synth.h"
#include "game/sound/WavFile.h"

using namespace synth;

namespace {

// ---- effects ---------------------------------------------------------------

Voice Blip(Wave w, float gain, float decay) { return Voice{w, Envelope{0.002f, decay, 0.0f, 0.01f}, gain}; }

// The effects fill a buffer with tones, filter it if wanted, then normalise and take it. Normalise
// comes after the rest because overlapping tones add up and a filter lowers their level, so the
// peak is known only then.
std::vector<float> MakeClick() {
    Synth s(0.05f);
    // Blip has sustain 0, so a note dies away by itself if it is held for at least attack plus
    // decay. Here that is 0.002 + 0.025 = 0.027 s, inside the 0.03 s hold, which leaves the
    // release nothing to fade.
    s.Tone(Blip(Wave::Sine, 0.8f, 0.025f), 0, 0.03f, 1600, 900);
    // Noise has no pitch, but Tone drops a note whose frequency is not above 0, so the noise calls
    // pass 1.
    s.Tone(Blip(Wave::Noise, 0.25f, 0.006f), 0, 0.008f, 1);
    s.Normalise(0.6f);
    return s.Take();
}

// A truck's air horn: two or three square reeds, softened.
std::vector<float> MakeHorn(std::initializer_list<float> reeds, float seconds, int toots) {
    // The extra 0.1 s holds the reed's 0.08 s release after the last toot; without it the tail
    // would be cut off.
    Synth s(seconds + 0.1f);
    const Voice reed{Wave::Square, Envelope{0.03f, 0.1f, 0.85f, 0.08f}, 0.3f, 0.4f, 5.5f, 0.004f};
    // Toots start one slot apart. With 0.6 s and two toots a slot is 0.3 s: each reed is held for
    // 0.7 of it, 0.21 s, and has died away by 0.29 s, just before the next. A single toot fills
    // its whole slot.
    const float toot = seconds / static_cast<float>(toots);
    for (int i = 0; i < toots; ++i)
        for (float hz : reeds) s.Tone(reed, static_cast<float>(i) * toot, toot * (toots > 1 ? 0.7f : 1.0f), hz);
    s.LowPass(2200);
    s.Normalise(0.8f);
    return s.Take();
}

std::vector<float> MakeBubble() {
    Synth s(0.4f);
    // Each pop glides upwards and starts higher than the one before. The first two are held for
    // 0.08 s and released over 0.03 s, so they overlap the next pop by about 0.01 s.
    const Voice pop{Wave::Sine, Envelope{0.004f, 0.06f, 0.2f, 0.03f}, 0.6f};
    s.Tone(pop, 0.00f, 0.08f, 500, 1100);
    s.Tone(pop, 0.10f, 0.08f, 650, 1400);
    s.Tone(pop, 0.20f, 0.10f, 800, 1750);
    s.Normalise(0.7f);
    return s.Take();
}

std::vector<float> MakeCoin() {
    Synth s(0.4f);
    const Voice v{Wave::Square, Envelope{0.002f, 0.2f, 0.3f, 0.08f}, 0.3f, 0.25f};
    s.Tone(v, 0.00f, 0.07f, Midi(83));
    // Starts as the first note's hold ends, over its release. It runs to 0.07 + 0.25 + 0.08 = 0.40
    // s, the full length of the buffer, so a longer note here would lose its tail unless the
    // buffer grows too.
    s.Tone(v, 0.07f, 0.25f, Midi(88));
    s.LowPass(6000);
    s.Normalise(0.6f);
    return s.Take();
}

std::vector<float> MakeCoinTick() {
    Synth s(0.04f);
    s.Tone(Blip(Wave::Sine, 0.8f, 0.02f), 0, 0.025f, 2100);
    s.Normalise(0.5f);
    return s.Take();
}

// One second, loopable: 50 Hz and 100 Hz repeat a whole number of times in it.
// Two seconds are made and the second kept, so the filter has settled and the
// end runs straight on into the start.
std::vector<float> MakeEngineLoop() {
    Synth s(2.0f);
    // Sustain 1 makes the decay drop nothing, and the attack is over after about two samples, so
    // the level stays constant through the second that is kept.
    const Envelope flat{0.0001f, 0.0001f, 1.0f, 0.0f};
    s.Tone(Voice{Wave::Saw, flat, 0.5f}, 0, 2.0f, 50);
    s.Tone(Voice{Wave::Square, flat, 0.25f, 0.3f}, 0, 2.0f, 100);
    s.Tone(Voice{Wave::Noise, flat, 0.08f}, 0, 2.0f, 1);
    s.LowPass(600);
    s.Normalise(0.6f);
    std::vector<float> both = s.Take();
    // The buffer holds 2 * kRate = 44100 samples and this copies the last 22050. Normalise
    // measured both seconds, so the kept one may peak a little under 0.6.
    return std::vector<float>(both.begin() + kRate, both.end());
}

// The reversing beeper: one beep and a pause, repeated by the caller.
std::vector<float> MakeReverseWarning() {
    // The pause is part of the clip: the beep has died away by 0.32 s and the remaining 0.28 s is
    // silence, so playing the clip end to end keeps the rhythm.
    Synth s(0.6f);
    s.Tone(Voice{Wave::Square, Envelope{0.005f, 0.02f, 0.9f, 0.02f}, 0.4f}, 0, 0.3f, 1050);
    s.LowPass(4000);
    s.Normalise(0.7f);
    return s.Take();
}

std::vector<float> MakeExplosion() {
    // The rumble has a buffer of its own because LowPass works on everything in a buffer. Filtered
    // together, the crack would be dulled to 700 Hz as well.
    Synth rumble(1.6f);
    rumble.Tone(Voice{Wave::Noise, Envelope{0.005f, 0.35f, 0.35f, 1.0f}, 0.9f}, 0, 0.5f, 1);
    rumble.LowPass(700);
    Synth s(1.6f);
    s.Mix(rumble);
    // The thump: a sine that falls from 90 to 28 Hz during its hold.
    s.Tone(Voice{Wave::Sine, Envelope{0.003f, 0.3f, 0.4f, 0.2f}, 0.9f}, 0, 0.4f, 90, 28);
    s.Tone(Blip(Wave::Noise, 0.4f, 0.05f), 0, 0.06f, 1);  // the crack on top
    s.Normalise(0.9f);
    return s.Take();
}

std::vector<float> MakeCameraShutter() {
    Synth s(0.2f);
    s.Tone(Blip(Wave::Noise, 0.8f, 0.012f), 0.00f, 0.015f, 1);
    s.Tone(Blip(Wave::Sine, 0.3f, 0.02f), 0.00f, 0.02f, 3200);
    // A second burst 0.09 s after the first gives the shutter its double clack.
    s.Tone(Blip(Wave::Noise, 0.7f, 0.02f), 0.09f, 0.025f, 1);
    s.LowPass(6000);
    s.Normalise(0.7f);
    return s.Take();
}

std::vector<float> MakeLevelComplete() {
    Synth s(3.0f);
    const float beat = 0.16f;
    const Voice lead{Wave::Square, Envelope{0.005f, 0.1f, 0.6f, 0.15f}, 0.25f, 0.35f, 5, 0.003f};
    const Voice under{Wave::Triangle, Envelope{0.01f, 0.2f, 0.6f, 0.3f}, 0.3f};
    s.Melody(lead, 0, beat, {{72, 1}, {76, 1}, {79, 1}, {84, 2}, {79, 1}, {84, 8}}, 0.95f);
    // The chord enters on beat 5, at 0.8 s, one beat before the melody's long last note. It is
    // held until 0.8 + 1.28 + 0.6 = 2.68 s and its 0.3 s release ends at 2.98 s, just inside the 3
    // s buffer.
    for (int n : {60, 64, 67}) s.Tone(under, 5 * beat, 8 * beat + 0.6f, Midi(n));
    s.LowPass(5000);
    s.FadeOut(0.4f);
    s.Normalise(0.8f);
    return s.Take();
}

std::vector<float> MakeLevelFail() {
    Synth s(2.4f);
    const Voice v{Wave::Saw, Envelope{0.02f, 0.1f, 0.8f, 0.3f}, 0.4f, 0.5f, 0, 0};
    // Only the last note wavers: v has a vibrato depth of 0, which turns vibrato off.
    Voice last = v;
    last.vibratoHz = 6;
    last.vibratoDepth = 0.01f;
    // Melody returns the time after its last step, here 3 * 0.32 = 0.96 s, so the long note
    // follows on directly. With its release it ends at 2.26 s, inside the 2.4 s buffer.
    const float t = s.Melody(v, 0, 0.32f, {{67, 1}, {66, 1}, {65, 1}});
    s.Tone(last, t, 1.0f, Midi(64));
    s.LowPass(1500);
    s.FadeOut(0.3f);
    s.Normalise(0.8f);
    return s.Take();
}

// ---- music -----------------------------------------------------------------

struct Chord {
    int root;  // MIDI note of the bass octave
    // Picks a third of 3 semitones above the root instead of 4; the fifth is 7 semitones up either
    // way.
    bool minor;
};

// The tracks fill this by position, so adding or moving a field means changing each RenderTrack
// call.
struct TrackPlan {
    float bpm;
    std::vector<Chord> bars;  // one chord per bar of four beats
    // Has to add up to four beats per bar by hand, as nothing checks it. A short melody leaves the
    // lead silent at the end; a long one is cut off there.
    std::vector<Step> melody;
    Voice lead;
    enum class Bass { Pulse, Walk, Long } bass;
    enum class Comp { Arpeggio, Pad } comp;
    bool drums;
    float swing;  // 0 straight, up to 0.33 for a shuffle
};

// The number of bars alone sets the length: 12 bars at 96 bpm are 48 beats of 0.625 s, so 30 s.
// Bass and lead are rendered in buffers of their own so that each can be filtered alone, then
// added to the mix. The fade and the normalise come last because they must act on the complete
// mix.
std::vector<float> RenderTrack(const TrackPlan& p) {
    const float beat = 60.0f / p.bpm;
    const float length = static_cast<float>(p.bars.size()) * 4 * beat;
    Synth mix(length);

    Synth bass(length);
    const Voice bassVoice{Wave::Saw, Envelope{0.01f, 0.15f, 0.6f, 0.05f}, 0.45f};
    Synth& comp = mix;  // triangles and sines need no smoothing: straight into the mix
    const Voice arp{Wave::Triangle, Envelope{0.005f, 0.12f, 0.3f, 0.08f}, 0.22f};
    const Voice pad{Wave::Sine, Envelope{0.4f, 0.5f, 0.7f, 0.6f}, 0.16f, 0.5f, 0, 0, 7};
    for (size_t b = 0; b < p.bars.size(); ++b) {
        const Chord c = p.bars[b];
        const float t0 = static_cast<float>(b) * 4 * beat;
        // For the chord {45, true} this gives root 45, third 48 and fifth 52.
        const int third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
        switch (p.bass) {
            case TrackPlan::Bass::Pulse:
                // Eighth notes on the root, except i == 6, the fourth beat, which takes the fifth.
                // Holding each for 0.4 of a beat leaves room for the release, so repeated notes
                // stay apart.
                for (int i = 0; i < 8; ++i)
                    bass.Tone(bassVoice, t0 + i * beat / 2, beat * 0.4f, Midi(i == 6 ? fifth : c.root));
                break;
            case TrackPlan::Bass::Walk: {
                // Four quarter notes: root, fifth, sixth (9 semitones up) and back to the fifth.
                const int walk[4] = {c.root, fifth, c.root + 9, fifth};
                for (int i = 0; i < 4; ++i) bass.Tone(bassVoice, t0 + i * beat, beat * 0.8f, Midi(walk[i]));
                break;
            }
            case TrackPlan::Bass::Long: bass.Tone(bassVoice, t0, 3.8f * beat, Midi(c.root)); break;
        }
        if (p.comp == TrackPlan::Comp::Arpeggio) {
            // Two octaves above the bass, and the second half of the bar another octave higher.
            // Root 45 minor gives 69, 72, 76, 72 and then 81, 84, 88, 84.
            const int notes[4] = {c.root + 24, third + 24, fifth + 24, third + 24};
            for (int i = 0; i < 8; ++i) {
                // Swing delays only the odd eighths, those between the beats. At 96 bpm a swing of
                // 0.17 is 0.17 * 0.625, about 0.106 s late.
                const float off = (i % 2) ? p.swing * beat : 0.0f;
                comp.Tone(arp, t0 + i * beat / 2 + off, beat * 0.35f, Midi(notes[i % 4] + (i >= 4 ? 12 : 0)));
            }
        } else {
            // Held for 3.6 beats plus a 0.6 s release. At 80 bpm that is 2.7 + 0.6 = 3.3 s against
            // a 3 s bar, so each chord melts into the next while that one swells over its 0.4 s
            // attack.
            for (int n : {c.root + 24, third + 24, fifth + 24}) comp.Tone(pad, t0, 3.6f * beat, Midi(n));
            for (int i = 0; i < 8; ++i)
                comp.Tone(arp, t0 + i * beat / 2, beat * 0.3f, Midi((i % 2 ? fifth : third) + 36));
        }
    }
    // Must happen before the bass joins the mix; afterwards the filter would dull the chords too.
    bass.LowPass(900);
    mix.Mix(bass);

    if (p.drums) {
        // The drums go in after the bass was filtered, so they keep their full brightness.
        Synth& kit = mix;
        const Voice kick{Wave::Sine, Envelope{0.002f, 0.12f, 0.0f, 0.02f}, 0.64f};
        const Voice snare{Wave::Noise, Envelope{0.002f, 0.09f, 0.0f, 0.02f}, 0.28f};
        const Voice hat{Wave::Noise, Envelope{0.001f, 0.025f, 0.0f, 0.01f}, 0.08f};
        const int beats = static_cast<int>(p.bars.size()) * 4;
        // Kick on even beats, snare on odd ones. Bars have four beats, so counting through the
        // whole track keeps the kick on the first and third beat of each bar.
        for (int i = 0; i < beats; ++i) {
            const float t = static_cast<float>(i) * beat;
            if (i % 2 == 0) kit.Tone(kick, t, 0.14f, 140, 45);
            else kit.Tone(snare, t, 0.1f, 1);
            // The hat falls halfway between beats and moves by the same swing as the arpeggio's
            // odd eighths, so the two stay together.
            kit.Tone(hat, t + beat * (0.5f + p.swing), 0.03f, 1);
        }
    }

    Synth lead(length);
    lead.Melody(p.lead, 0, beat, p.melody);
    lead.Smooth();
    mix.Mix(lead);
    mix.FadeOut(1.5f);
    mix.Normalise(0.85f);
    return mix.Take();
}

// Sections play in the order given; one can be repeated by naming it twice, as in {a, b, a}.
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<float> MakeDustRoad() {
    const std::vector<Step> a = {{76, 1}, {74, .5f}, {72, .5f}, {69, 1}, {72, 1},  {72, 1}, {69, .5f}, {67, .5f},
                                 {69, 2}, {67, 1},   {72, 1},   {76, 1}, {79, 1},  {74, 1.5f}, {72, .5f}, {71, 1},
                                 {kRest, 1}};
    const std::vector<Step> b = {{81, 1},  {79, 1},   {76, 1},   {74, 1},  {72, 1.5f}, {74, .5f}, {76, 2},
                                 {79, .5f}, {76, .5f}, {74, 1},   {72, 1},  {74, 1},    {71, 2},   {67, 1},
                                 {kRest, 1}};
    const std::vector<Chord> prog = {{45, true}, {41, false}, {48, false}, {43, false}};
    std::vector<Chord> bars;
    // Each melody section is 16 beats, the length of one pass through the four chords. Three
    // passes make 12 bars for a, b, a.
    for (int i = 0; i < 3; ++i) bars.insert(bars.end(), prog.begin(), prog.end());
    const Voice lead{Wave::Square, Envelope{0.01f, 0.1f, 0.6f, 0.08f}, 0.22f, 0.3f, 5, 0.004f};
    return RenderTrack({112, bars, Join({a, b, a}), lead, TrackPlan::Bass::Pulse, TrackPlan::Comp::Arpeggio, true, 0});
}

std::vector<float> MakePipelineBlues() {
    const std::vector<Step> p1 = {{71, .75f}, {74, .25f}, {76, 1},    {74, .75f}, {71, .25f}, {kRest, 1},
                                  {69, .75f}, {70, .25f}, {71, 2},    {kRest, 1}, {76, .75f}, {74, .25f},
                                  {71, .75f}, {69, .25f}, {67, 1},    {64, 1},    {kRest, 4}};
    const std::vector<Step> p2 = {{69, .75f}, {72, .25f}, {74, 1}, {72, .75f}, {69, .25f}, {kRest, 1},
                                  {76, 1},    {74, .75f}, {72, .25f}, {69, 2}, {71, .75f}, {74, .25f},
                                  {76, 2},    {kRest, 1}, {kRest, 4}};
    const std::vector<Step> p3 = {{78, .75f}, {76, .25f}, {74, 1}, {71, 1},    {kRest, 1}, {76, .75f},
                                  {74, .25f}, {72, 1},    {69, 1}, {kRest, 1}, {67, .75f}, {69, .25f},
                                  {71, 1},    {64, 2},    {71, 1}, {70, 1},    {69, 1},    {kRest, 1}};
    const Chord E{40, false}, A{45, false}, B{47, false};
    // Twelve bars, four for each of the 16-beat phrases p1, p2 and p3.
    const std::vector<Chord> bars = {E, E, E, E, A, A, E, E, B, A, E, B};
    const Voice lead{Wave::Saw, Envelope{0.01f, 0.15f, 0.5f, 0.1f}, 0.22f, 0.5f, 5.5f, 0.006f, 6};
    return RenderTrack({96, bars, Join({p1, p2, p3}), lead, TrackPlan::Bass::Walk, TrackPlan::Comp::Arpeggio, true,
                        0.17f});
}

std::vector<float> MakeNightHaul() {
    const std::vector<Step> m = {{81, 2}, {79, 1}, {77, 1}, {74, 3},    {kRest, 1}, {72, 1}, {74, 1}, {77, 1},
                                 {79, 1}, {76, 3}, {kRest, 1}, {81, 1.5f}, {79, .5f}, {77, 1}, {74, 1}, {70, 2},
                                 {72, 1}, {74, 1}, {77, 2},    {76, 1},    {72, 1},   {74, 4}};
    // Eight bars for the melody's 32 beats. The last chord is the same as the first.
    const std::vector<Chord> bars = {{38, true}, {46, false}, {41, false}, {36, false},
                                     {38, true}, {46, false}, {41, false}, {38, true}};
    const Voice lead{Wave::Sine, Envelope{0.04f, 0.2f, 0.7f, 0.3f}, 0.3f, 0.5f, 5, 0.006f, 5};
    return RenderTrack({80, bars, m, lead, TrackPlan::Bass::Long, TrackPlan::Comp::Pad, false, 0});
}

std::vector<float> MakeMenuMusic() {
    const std::vector<Step> m = {{72, 1}, {76, 1}, {79, 1}, {76, 1},    {81, 1.5f}, {79, .5f}, {76, 2}, {77, 1},
                                 {76, 1}, {74, 1}, {72, 1}, {74, 3},    {kRest, 1}, {72, 1},   {76, 1}, {79, 1},
                                 {84, 1}, {81, 1.5f}, {79, .5f}, {76, 2}, {77, 1}, {74, 1}, {71, 1}, {74, 1},
                                 {72, 3}, {kRest, 1}};
    const std::vector<Chord> prog = {{48, false}, {45, true}, {41, false}, {43, false}};
    // The four chords are played twice, to match a melody of 32 beats.
    std::vector<Chord> bars = prog;
    bars.insert(bars.end(), prog.begin(), prog.end());
    const Voice lead{Wave::Square, Envelope{0.01f, 0.1f, 0.55f, 0.1f}, 0.2f, 0.25f, 5, 0.003f};
    return RenderTrack({104, bars, m, lead, TrackPlan::Bass::Pulse, TrackPlan::Comp::Arpeggio, true, 0});
}

// A plain function pointer, so a lambda in the table cannot capture anything; the horn entries
// write their arguments in the body instead.
struct Recipe {
    const char* name;
    std::vector<float> (*make)();
};

// The order here is the order of Names and of clips_. Names must be unique: Get returns the first
// match, so a second clip of the same name could not be reached.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {ClipLibrary::Click, MakeClick},
        {ClipLibrary::Horn, [] { return MakeHorn({233.1f, 293.7f}, 0.9f, 1); }},
        {"horn_1", [] { return MakeHorn({220.0f, 277.2f, 329.6f}, 0.6f, 1); }},
        {"horn_2", [] { return MakeHorn({185.0f, 233.1f}, 0.6f, 2); }},
        {"horn_3", [] { return MakeHorn({311.1f, 392.0f, 466.2f}, 0.8f, 1); }},
        {ClipLibrary::Bubble, MakeBubble},
        {ClipLibrary::Coin, MakeCoin},
        {ClipLibrary::CoinTick, MakeCoinTick},
        {ClipLibrary::EngineLoop, MakeEngineLoop},
        {ClipLibrary::ReverseWarning, MakeReverseWarning},
        {ClipLibrary::Explosion, MakeExplosion},
        {ClipLibrary::CameraShutter, MakeCameraShutter},
        {ClipLibrary::LevelComplete, MakeLevelComplete},
        {ClipLibrary::LevelFail, MakeLevelFail},
        {ClipLibrary::MenuMusic, MakeMenuMusic},
        {"bg_dust_road", MakeDustRoad},
        {"bg_pipeline_blues", MakePipelineBlues},
        {"bg_night_haul", MakeNightHaul},
    };
    return recipes;
}

}  // namespace

// Each clip name has to match one in Recipes, otherwise BgTracks holds a null entry for it.
const std::vector<ClipLibrary::Track>& ClipLibrary::BackgroundTracks() {
    static const std::vector<Track> tracks = {
        {"bg_dust_road", "Dust Road"},
        {"bg_pipeline_blues", "Pipeline Blues"},
        {"bg_night_haul", "Night Haul"},
    };
    return tracks;
}

// These too must match names in Recipes. The clip ClipLibrary::Horn is not among the variants.
const std::vector<std::string>& ClipLibrary::HornVariants() {
    static const std::vector<std::string> horns = {"horn_1", "horn_2", "horn_3"};
    return horns;
}

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> out;
    for (const Recipe& r : Recipes()) out.emplace_back(r.name);
    return out;
}

// Renders each recipe on the calling thread before it returns, so a longer or added track
// lengthens construction directly; generationMs_ records how long it took.
ClipLibrary::ClipLibrary() {
    const auto began = std::chrono::steady_clock::now();
    for (const Recipe& r : Recipes()) clips_.push_back(AudioClip::FromSamples(r.name, r.make(), 1, kRate));
    generationMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

// A linear search through clips_. An unknown name logs a warning and gives null, so callers have
// to check the result.
AudioClipRef ClipLibrary::Get(std::string_view name) const {
    for (const AudioClipRef& c : clips_)
        if (c->name == name) return c;
    Log::Warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

std::vector<AudioClipRef> ClipLibrary::BgTracks() const {
    std::vector<AudioClipRef> out;
    for (const Track& t : BackgroundTracks()) out.push_back(Get(t.clipName));
    return out;
}

// Walks the same list as BgTracks, so title i belongs to clip i.
std::vector<std::string> ClipLibrary::BgTrackTitles() const {
    std::vector<std::string> out;
    for (const Track& t : BackgroundTracks()) out.emplace_back(t.title);
    return out;
}

std::vector<AudioClipRef> ClipLibrary::HornClips() const {
    std::vector<AudioClipRef> out;
    for (const std::string& n : HornVariants()) out.push_back(Get(n));
    return out;
}

// Empty until Open has found or made its folder. A path is no promise of a file: the name is not
// looked up, and writing that clip may have failed.
std::filesystem::path ClipLibrary::PathOf(std::string_view name) const {
    if (folder_.empty()) return {};
    return folder_ / (std::string(name) + ".wav");
}

// Brings the folder in line with the clips in memory. A file that was edited by hand is replaced,
// while files that match no clip are left alone.
ClipLibrary::FolderReport ClipLibrary::Open(const std::filesystem::path& dataFolder) {
    FolderReport report;
    report.folder = dataFolder / Folder;
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    // Returning here leaves folder_ as it was, so after a first failed Open PathOf still gives an
    // empty path.
    if (ec || !std::filesystem::is_directory(report.folder)) {
        report.errors.push_back(report.folder.string() + ": cannot be made a folder (" +
                                (ec ? ec.message() : std::string("a file is in the way")) + ")");
        Log::Warning("ClipLibrary: " + report.errors.back() + "; the sounds play from memory");
        return report;
    }
    folder_ = report.folder;
    // Each clip ends up in exactly one of kept, written or errors, and a failure does not stop the
    // clips after it.
    for (const AudioClipRef& c : clips_) {
        const std::filesystem::path path = PathOf(c->name);
        const std::vector<uint8_t> want = WavFile::Encode(c->samples, c->frequency, c->channels);
        std::string readError;
        std::error_code missing;
        // The whole file is compared, so a changed recipe is noticed without a version number. A
        // file that cannot be opened reads as empty, which never equals an encoded clip with its
        // 44-byte header, so it falls through to be written again.
        if (std::filesystem::exists(path, missing) && WavFile::ReadBytes(path, &readError) == want) {
            ++report.kept;
            continue;
        }
        if (std::string err = WavFile::WriteAtomically(path, want); !err.empty()) {
            report.errors.push_back(err);
            Log::Warning("ClipLibrary: " + err);
            continue;
        }
        ++report.written;
    }
    return report;
}
