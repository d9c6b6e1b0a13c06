#pragma once
// AudioSource: plays one clip at a time, plus any number of overlapping
// one-shots, for the front end to mix.
//
// Sound runs on real time (unscaled), so music and clicks go on while the
// game is paused with a time scale of 0; it holds its place while the
// application is in the background, while AudioListener pause is set, and
// while paused here. Play() restarts the source's own clip and so cuts
// whatever it played, except that on a paused source it resumes the paused
// clip where it stood (the music tray's play button); PlayOneShot() adds a
// sound that plays to its end beside everything else. Assigning another
// `clip` ends the playback of the old one: the new clip sounds from its start
// on the next Play. Stop() and disabling end both. A clip that does not loop
// ends by itself once its length has passed (at the pitch's rate).
//
// A disabled source, or one on an inactive object, plays nothing: Play and
// PlayOneShot do nothing there (the menu's mute switch disables its
// sources, and the clicks that follow stay silent).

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

    /// Plays `clip` from its start; on a paused source with the same clip, resumes it (and its one-shots).
    void Play();
    /// Plays `c` once on top of what plays, at volume × volumeScale.
    void PlayOneShot(AudioClipRef c, float volumeScale = 1);
    /// Holds the own clip and the one-shots where they are; Play or UnPause goes on.
    void Pause();
    void UnPause();
    void Stop();
    /// The own clip or any one-shot is playing (paused counts as not playing).
    bool isPlaying() const { return (OwnClipOn() || !oneShots_.empty()) && !paused_; }
    bool isPaused() const { return paused_; }
    /// Seconds into the own clip.
    float time() const { return static_cast<float>(time_); }
    /// Seconds into the own clip, clamped to its length.
    void SetTime(float seconds);
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    /// The own clip is playing (ignoring one-shots).
    bool clipPlaying() const { return OwnClipOn() && !paused_; }
    /// Volume the mixer applies: 0 when muted, else volume × the master volume.
    float EffectiveVolume() const;

private:
    bool Held() const;
    bool CanSound() const;
    /// The clip taken by the last Play is still the source's clip and has not ended.
    bool OwnClipOn() const { return playing_ && clip == current_; }
    AudioClipRef current_;  // what the last Play started
    double time_ = 0;
    std::vector<OneShot> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
};
