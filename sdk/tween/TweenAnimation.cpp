/*
 * Animates one property from a single clock, elapsed_, which spans the delay and all passes.
 * Update moves the clock forwards or backwards, progress() folds it into a position within one
 * pass, and Apply eases that and writes the property. PlayForward and PlayBackwards only set
 * flags, so reversing midway goes on from the same place.
 */
#include "sdk/tween/TweenAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {
// Absorbs the rounding of summed frame times, so an end is not missed by a hair.
constexpr double kSlack = 1e-6;
}

double TweenAnimation::TotalLength() const {
    const double d = std::max(0.0f, delay);
    if (loops < 0) return INFINITY;
    // Loops of 0 count as one pass. Delay 0.5, duration 2 and 3 loops give 6.5 s.
    return d + static_cast<double>(std::max(0.0f, duration)) * std::max(1, loops);
}

void TweenAnimation::OnEnable() {
    // A finished tween stays where it ended; a fresh or rewound one starts.
    if (autoPlay && !playing_ && !complete_) PlayForward();
}

void TweenAnimation::PlayForward() {
    backwards_ = false;
    complete_ = false;
    // A tween already at its end is marked complete here without raising onComplete.
    playing_ = elapsed_ < TotalLength() - kSlack;
    if (!playing_) complete_ = true;
}

void TweenAnimation::PlayBackwards() {
    backwards_ = true;
    complete_ = false;
    playing_ = elapsed_ > kSlack;
    if (!playing_) complete_ = true;
}

void TweenAnimation::Rewind() {
    elapsed_ = 0;
    playing_ = false;
    complete_ = false;
    Apply();
}

void TweenAnimation::Restart() {
    Rewind();
    PlayForward();
}

void TweenAnimation::Pause() { playing_ = false; }

float TweenAnimation::progress() const {
    const double pass = std::max(0.0f, duration);
    const double t = elapsed_ - std::max(0.0f, delay);
    if (t <= 0) return 0;
    if (pass <= 0) return 1;
    const double passes = t / pass;
    const double whole = std::floor(passes);
    double p = passes - whole;
    const bool ended = loops >= 0 && whole >= std::max(1, loops);
    // Without this, an exact pass boundary would show the next pass's start.
    if (ended || (p < kSlack && whole > 0)) p = 1;  // the end of a pass shows its end
    int index = static_cast<int>(ended ? std::max(1, loops) - 1 : (p == 1 ? whole - 1 : whole));
    // Odd passes run backwards: with duration 2 and no delay, 2.5 s is a quarter into pass 1 and
    // gives 0.75.
    if (loopType == LoopType::Yoyo && index % 2 == 1) p = 1 - p;
    return static_cast<float>(p);
}

void TweenAnimation::Update() {
    if (!playing_) return;
    const Time& t = time();
    const double dt = ignoreTimeScale ? t.unscaledDeltaTime() : t.deltaTime();
    bool done = false;
    if (backwards_) {
        // The delay is played back too, so completion comes that much later than the return to the
        // start value.
        elapsed_ -= dt;
        if (elapsed_ <= kSlack) {
            elapsed_ = 0;
            done = true;
        }
    } else {
        elapsed_ += dt;
        const double total = TotalLength();
        if (elapsed_ >= total - kSlack) {
            elapsed_ = total;
            done = true;
        }
    }
    // Nothing moves during the delay.
    if (elapsed_ >= std::max(0.0f, delay) || done) Apply();
    if (done) {
        // Flags are set before the callback, so a Restart from inside it stays in force.
        playing_ = false;
        complete_ = true;
        if (onComplete) onComplete();
    }
}

void TweenAnimation::Apply() {
    const float e = Evaluate(ease, progress());
    Transform& tr = transform();
    // Unclamped to let OutBack overshoot.
    const Vector3 v = Vector3::LerpUnclamped(from, to, e);
    switch (property) {
        case TweenProperty::Position: tr.SetPosition(v); break;
        case TweenProperty::LocalPosition: tr.SetLocalPosition(v); break;
        // Angles are blended as plain numbers, so 0 to 360 makes a full turn.
        case TweenProperty::Rotation: tr.SetRotation(Quaternion::Euler(v)); break;
        case TweenProperty::LocalRotation: tr.SetLocalRotation(Quaternion::Euler(v)); break;
        case TweenProperty::Scale: tr.SetLocalScale(v); break;
        case TweenProperty::Fill:
            if (Image* img = GetComponent<Image>()) img->SetFillAmount(v.x);
            break;
        case TweenProperty::Color: {
            const Color c = Color::LerpUnclamped(fromColor, toColor, e);
            // A Graphic takes precedence; the Renderer is tried only without one.
            if (Graphic* g = GetComponent<Graphic>()) {
                g->color = c;
            } else if (Renderer* r = GetComponent<Renderer>()) {
                if (auto m = r->material()) m->SetColor(c);
            }
            break;
        }
    }
}
