/*
 * Keeps the playheads of the sounds. Play and PlayOneShot only record what should sound; Update
 * then moves the times on and drops what has ended. The own clip lives in current_, playing_ and
 * time_ and the one-shots in a list, while a single paused_ flag holds both.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace {
constexpr double kEndSlack = 1e-6;  // float frame steps: a 1 s clip ends on frame 60
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanSound() const {
    // Not isActiveAndEnabled: a script on the same object may play this source
    // from its Awake before the source's own OnEnable has run.
    return enabled() && gameObject().activeInHierarchy() && !gameObject().destroying();
}

void AudioSource::Play() {
    if (!CanSound()) return;
    // If `clip` was swapped during the pause, OwnClipOn is false and the new clip starts from 0
    // below.
    if (paused_ && OwnClipOn()) {
        paused_ = false;  // resume where it stood
        return;
    }
    current_ = clip;
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(AudioClipRef c, float volumeScale) {
    if (!c || !CanSound()) return;
    oneShots_.push_back(OneShot{std::move(c), std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f, 0});
}

void AudioSource::Pause() {
    // With nothing sounding the call is ignored, so a later one-shot doesn't start out held.
    if (OwnClipOn() || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    current_ = nullptr;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::SetTime(float seconds) {
    // The limit is the length of `clip`, or 0 without one. Seek after Play, because a fresh start
    // sets the time back to 0.
    const double len = clip ? clip->length : 0.0;
    time_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
}

bool AudioSource::Held() const {
    if (paused_ || world().applicationPaused()) return true;
    const AudioSettings* s = world().FindService<AudioSettings>();
    return s && s->pause;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    const AudioSettings* s = world().FindService<AudioSettings>();
    return Mathf::Clamp01(volume) * (s ? s->volume() : 1.0f);
}

void AudioSource::Update() {
    // Checked before Held, so a swap ends the old clip even while the source is paused.
    if (playing_ && clip != current_) {  // the clip was swapped: the old one is over
        playing_ = false;
        current_ = nullptr;
        time_ = 0;
        if (oneShots_.empty()) paused_ = false;  // nothing left to hold
    }
    if (Held()) return;
    const double step = static_cast<double>(Component::time().unscaledDeltaTime()) *
                        (std::isfinite(pitch) && pitch > 0 ? pitch : 0.0f);
    if (playing_) {
        const double len = current_->length;
        time_ += step;
        if (time_ >= len - kEndSlack) {
            if (loop && len > 0) {
                // Keeps the overshoot: with a length of 2, a time of 2.04 becomes 0.04. The len >
                // 0 test avoids a NaN from fmod by zero.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                current_ = nullptr;
                time_ = 0;
            }
        }
    }
    for (OneShot& o : oneShots_) o.played += step;
    // One-shots ignore `loop`, and a swap of `clip` leaves them alone.
    std::erase_if(oneShots_, [](const OneShot& o) { return o.played >= o.clip->length - kEndSlack; });
}
