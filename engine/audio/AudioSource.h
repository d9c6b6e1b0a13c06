#pragma once
// AudioSource: plays one clip at a time, plus any number of overlapping
// one-shots, for the front end to mix.
//
// Sound runs on real time (unscaled), so music and clicks go on while the
// game is paused with a time scale of 0; it holds its place while the
// application is in the background, while AudioListener pause is set, and
// while paused here. Play() restarts the source's own clip and so cuts
// whatever it played; PlayOneShot() adds a sound that plays to its end
// beside everything else. Stop() and disabling end both. A clip that does
// not loop ends by itself once its length has passed (at the pitch's rate).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    AudioClipRef clip;
    /// 0..1 (clamped when mixed).
    float volume = 1;
    /// Playback rate; 1 is normal, 0 or less holds the playhead.
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    /// Plays `clip` each time the component is enabled on an active object.
    bool playOnAwake = true;
    /// 0 flat (2D) to 1 fully placed in the world (3D).
    float spatialBlend = 0;
    /// Metres: full volume within minDistance, fading out to maxDistance.
    float minDistance = 1;
    float maxDistance = 500;

    struct OneShot {
        AudioClipRef clip;
        float volumeScale;
        /// Seconds played of it.
        double played;
    };

    void Play();
    /// Plays `c` once on top of what plays, at volume × volumeScale.
    void PlayOneShot(AudioClipRef c, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    /// The own clip or any one-shot is playing (paused counts as not playing).
    bool isPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }
    /// Seconds into the own clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    /// The own clip is playing (ignoring one-shots).
    bool clipPlaying() const { return playing_ && !paused_; }
    /// Volume the mixer applies: 0 when muted, else volume × the master volume.
    float EffectiveVolume() const;

private:
    bool Held() const;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
};
