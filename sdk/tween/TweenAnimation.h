#pragma once
// TweenAnimation: moves one property of its object (or of a widget on it)
// from one value to another over a duration, with an ease, a delay and loops.
// Scene content uses it for gates that swing open, wings that turn and
// camera moves.
//
// Runs on game time (frozen at time scale 0) unless ignoreTimeScale. The tween writes
// its property only while it runs (and on Rewind); a disabled component holds
// its place and goes on when enabled again. With autoPlay, enabling a tween
// that is neither playing nor finished (a new or rewound one) plays it forward,
// so "rewind, then enable" replays a camera move. Loops count whole passes: 1 plays
// once, -1 for ever; Yoyo loops go back and forth.

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "sdk/tween/Ease.h"

enum class TweenProperty { Position, LocalPosition, Rotation, LocalRotation, Scale, Color, Fill };
enum class LoopType { Restart, Yoyo };

class TweenAnimation : public Component {
public:
    void OnEnable() override;
    void Update() override;

    TweenProperty property = TweenProperty::LocalPosition;
    /// Positions in metres, rotations as Euler degrees, scales as factors; Fill uses x (0..1).
    Vector3 from;
    Vector3 to;
    /// Color tweens (of an Image, Text or the first material of a Renderer on the object).
    Color fromColor = Color::white;
    Color toColor = Color::white;
    /// Seconds of one pass.
    float duration = 1;
    /// Seconds before the first pass starts.
    float delay = 0;
    Ease ease = Ease::OutQuad;
    /// Passes to play: 1 once, -1 endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool ignoreTimeScale = false;
    /// Raised once when the last pass ends (forward or backward).
    std::function<void()> onComplete;

    /// Plays from where it is toward `to`.
    void PlayForward();
    /// Plays from where it is back toward `from`.
    void PlayBackwards();
    /// Back to the start (delay included) and writes `from`; stops.
    void Rewind();
    /// Rewind, then PlayForward.
    void Restart();
    void Pause();
    bool isPlaying() const { return playing_; }
    bool isComplete() const { return complete_; }
    /// 0..1 along the current pass, before easing.
    float progress() const;
    /// Seconds played including the delay and every pass.
    float elapsed() const { return static_cast<float>(elapsed_); }

private:
    void Apply();
    double TotalLength() const;
    double elapsed_ = 0;
    bool playing_ = false;
    bool backwards_ = false;
    bool complete_ = false;
};
