#pragma once
// Legacy animation: plays one clip at a time on game time (frozen at time
// scale 0). A clip that does not loop plays for its length and then stops;
// its events are raised as the playhead passes them (a clip that has just
// ended reads as not playing inside its end event, so that event may play it
// again or play another clip). With playAutomatically
// the default clip starts each time the component is enabled on an active
// object (a cut-scene camera switched on starts its move); disabling stops it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

/// Playback of one clip on an Animation.
struct AnimationState {
    std::string name;
    AnimationClipRef clip;
    /// Seconds of the clip.
    float length = 0;
    /// Seconds played since the clip started (keeps growing when looping).
    float time = 0;
    /// Rate multiplier; 0 holds the pose.
    float speed = 1;
    /// time / length.
    float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
};

class Animation : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The clip Play() plays; added to the list when set through SetDefaultClip.
    AnimationClipRef clip;
    bool playAutomatically = true;

    /// Adds (or replaces) a clip under its own name, or under `newName`.
    void AddClip(AnimationClipRef c);
    void AddClip(AnimationClipRef c, std::string newName);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    void SetDefaultClip(AnimationClipRef c);

    /// Plays the default clip from its start; false (logged) without one.
    bool Play();
    /// Plays the named clip from its start; false (logged) when there is no such clip.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    /// The named clip's state, or null.
    AnimationState* operator[](std::string_view name);
    /// The state playing now, or null.
    const AnimationState* playingState() const { return playing_; }

private:
    AnimationState* Find(std::string_view name);
    void Start(AnimationState& s);
    std::map<std::string, AnimationState, std::less<>> states_;
    AnimationState* playing_ = nullptr;
    double played_ = 0;  // exact playhead; the state's float time mirrors it
    uint64_t run_ = 0;   // bumped by every Play, Stop or end, so events know their clip was taken over
};
