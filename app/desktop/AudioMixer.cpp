/*
 * Turns the state of the playing sources into one stereo buffer. Mix clears the buffer, works out
 * a gain per source, lets Add resample its clips from the stored playheads, then lays the engine
 * note on top and clamps the sum. Playheads, engine phase, level and pitch carry over from one
 * call to the next, so consecutive buffers join without a step.
 */
#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

/// Playheads further apart than this from the source's own time jump to it (s).
constexpr double kResync = 0.15;

}  // namespace

float AudioMixer::EngineFrequency(float speedKmh) {
    // Gives 38 Hz at rest, 128 Hz at 60 km/h and 278 Hz from 160 km/h up. Reverse counts like
    // forward, and a speed that is not finite counts as rest.
    return 38.0f + std::min(std::fabs(std::isfinite(speedKmh) ? speedKmh : 0.0f), 160.0f) * 1.5f;
}

bool AudioMixer::Add(float* out, int frames, Playhead& head, float pitch, bool loop, float gainL,
                     float gainR) const {
    const AudioClip& clip = *head.clip;
    const double length = clip.length > 0 ? clip.length : 0.0;
    // Clip seconds per output frame. At pitch 1 and 48000 Hz, a 44100 Hz clip moves on about 0.92
    // of its own frames each step. A negative pitch holds the playhead still.
    const double step = static_cast<double>(std::max(0.0f, pitch)) / rate_;
    const int channels = std::max(1, clip.channels);
    const size_t clipFrames = clip.samples.size() / static_cast<size_t>(channels);
    const double freq = clip.frequency > 0 ? clip.frequency : 44100;
    for (int i = 0; i < frames; ++i) {
        // The clip's stated length decides the end, not its sample count. If the samples run out
        // earlier, the rest is silence while the playhead keeps moving.
        if (length > 0 && head.seconds >= length) {
            if (!loop) return false;
            // The remainder is kept rather than going back to 0, so a loop does not lose a
            // fraction of a step at each turn.
            head.seconds = std::fmod(head.seconds, length);
        }
        if (clipFrames > 0) {
            const double at = head.seconds * freq;
            const auto f0 = static_cast<size_t>(at);
            if (f0 < clipFrames) {
                // The last frame blends towards the first in a loop; otherwise it blends with
                // itself, which avoids reading past the end.
                const size_t f1 = f0 + 1 < clipFrames ? f0 + 1 : (loop ? 0 : f0);
                const auto t = static_cast<float>(at - static_cast<double>(f0));
                const auto sample = [&](size_t frame, int ch) {
                    return clip.samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
                };
                // A mono clip feeds its one channel to both sides; channels after the second are
                // not heard.
                const int rc = channels > 1 ? 1 : 0;
                const float l = sample(f0, 0) + (sample(f1, 0) - sample(f0, 0)) * t;
                const float r = sample(f0, rc) + (sample(f1, rc) - sample(f0, rc)) * t;
                out[i * 2] += l * gainL;
                out[i * 2 + 1] += r * gainR;
            }
        }
        head.seconds += step;
    }
    return true;
}

void AudioMixer::Mix(World& world, float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    const AudioSettings* settings = world.FindService<AudioSettings>();
    const bool held = world.applicationPaused() || (settings && settings->pause);
    // Voices are marked here and swept after the loop. While the sound is held no source is
    // visited, so the sweep drops them all and they start again from the sources' own times.
    for (auto& [source, v] : voices_) v.seen = false;

    // The rig gives every camera a listener and switches on only the rendering one's.
    const AudioListener* listener = nullptr;
    world.Each<AudioListener>([&listener](const AudioListener* l) {
        if (!listener && l->isActiveAndEnabled()) listener = l;
    });
    if (!held)
        world.Each<AudioSource>([&](const AudioSource* s) {
            if (!s->isPlaying()) return;
            float gain = s->EffectiveVolume();
            if (listener && s->spatialBlend > 0) {
                const float d = Vector3::Distance(s->transform().position(), listener->transform().position());
                // The floor avoids dividing by zero when both distances are equal. With 10 and 50
                // m, a source 30 m away fades to 0.5, and a spatial blend of 0.5 lifts that to a
                // gain of 0.75.
                const float span = std::max(1e-3f, s->maxDistance - s->minDistance);
                const float fade = d <= s->minDistance ? 1.0f : Mathf::Clamp01((s->maxDistance - d) / span);
                gain *= Mathf::Lerp(1.0f, fade, Mathf::Clamp01(s->spatialBlend));
            }
            Voices& v = voices_[s];
            v.seen = true;
            if (s->clipPlaying() && s->clip) {
                // The playhead runs ahead of the source by the sound already queued, so a small
                // lead is normal; only a new clip or a larger gap restarts it from the source's
                // time.
                if (v.own.clip != s->clip || std::fabs(v.own.seconds - s->time()) > kResync)
                    v.own = Playhead{s->clip, s->time()};
                if (gain > 0) Add(out, frames, v.own, s->pitch, s->loop, gain, gain);
                else v.own.seconds += static_cast<double>(frames) * std::max(0.0f, s->pitch) / rate_;
            } else {
                v.own = {};
            }
            const auto& shots = s->oneShots();
            // One-shots are matched by position in the list. When the list shifts, the clip and
            // time check below restarts a slot whose playhead no longer fits.
            v.oneShots.resize(shots.size());
            for (size_t i = 0; i < shots.size(); ++i) {
                Playhead& head = v.oneShots[i];
                if (!shots[i].clip) continue;
                if (head.clip != shots[i].clip || std::fabs(head.seconds - shots[i].played) > kResync)
                    head = Playhead{shots[i].clip, shots[i].played};
                const float g = gain * shots[i].volumeScale;
                if (g > 0) Add(out, frames, head, s->pitch, false, g, g);
            }
        });
    std::erase_if(voices_, [](const auto& e) { return !e.second.seen; });
    AddEngine(world, out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::AddEngine(World& world, float* out, int frames) {
    const VehicleController* truck = VehicleController::activePlayerVehicle.get();
    const AudioSettings* settings = world.FindService<AudioSettings>();
    // The active vehicle is shared by all worlds, so a truck from another world must not be heard
    // here.
    const bool driving = engineSound && truck && &truck->world() == &world &&
                         truck->gameObject().activeInHierarchy() && world.time().timeScale() > 0 &&
                         !world.applicationPaused() && !(settings && settings->pause);
    const float master = settings ? settings->volume() : 1.0f;
    // From 0.09 with no throttle to 0.14 at a throttle of 1, before the master volume.
    const float targetGain = driving ? (0.09f + 0.05f * truck->lastInput().throttle) * master : 0.0f;
    const float targetFreq = EngineFrequency(truck && driving ? truck->speed() : 0.0f);
    // Leaves early only once the last fade has finished; stopping as soon as the target is 0 would
    // cut the note off with a click.
    if (targetGain <= 0 && engineGain_ <= 1e-4f) {
        engineGain_ = 0;
        return;
    }
    // The first note starts at its own pitch instead of sweeping up from 0 Hz.
    if (engineFreq_ <= 0) engineFreq_ = targetFreq;
    // Glide to the new note and level across the buffer: no clicks between frames.
    const float g0 = engineGain_, f0 = engineFreq_;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
        const float g = g0 + (targetGain - g0) * t;
        const float f = f0 + (targetFreq - f0) * t;
        enginePhase_ += static_cast<double>(f) / rate_;
        // Keeping just the fraction of a turn stops the phase from growing and losing precision in
        // a long run.
        enginePhase_ -= std::floor(enginePhase_);
        const auto p = static_cast<float>(enginePhase_ * 2.0 * Mathf::PI);
        // A few harmonics make a diesel's growl rather than a whistle.
        const float s = 0.55f * std::sin(p) + 0.3f * std::sin(2 * p + 0.5f) + 0.15f * std::sin(3 * p + 1.3f) +
                        0.08f * std::sin(0.5f * p);
        out[i * 2] += s * g;
        out[i * 2 + 1] += s * g;
    }
    engineGain_ = targetGain;
    engineFreq_ = targetFreq;
}
