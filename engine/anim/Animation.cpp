#include "engine/anim/Animation.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
// Frame steps arrive as floats; a clip of 1 s ends on the 60th frame, not the 61st.
constexpr double kEndSlack = 1e-6;
}  // namespace

void Animation::AddClip(AnimationClipRef c) {
    if (!c) return;
    const std::string n = c->name;
    AddClip(std::move(c), n);
}

void Animation::AddClip(AnimationClipRef c, std::string newName) {
    if (!c) return;
    if (playing_ && playing_->name == newName) {
        playing_ = nullptr;
        ++run_;
    }
    AnimationState s;
    s.name = newName;
    s.length = c->length;
    s.clip = std::move(c);
    states_.insert_or_assign(std::move(newName), std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    auto it = states_.find(name);
    if (it == states_.end()) return;
    if (playing_ == &it->second) {
        playing_ = nullptr;
        ++run_;
    }
    states_.erase(it);
}

void Animation::SetDefaultClip(AnimationClipRef c) {
    clip = c;
    if (c && !Find(c->name)) AddClip(c);
}

AnimationState* Animation::Find(std::string_view name) {
    auto it = states_.find(name);
    return it != states_.end() ? &it->second : nullptr;
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

bool Animation::IsPlaying(std::string_view name) const { return playing_ && playing_->name == name; }

void Animation::Start(AnimationState& s) {
    ++run_;
    playing_ = &s;
    s.time = 0;
    played_ = 0;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning("Animation on '" + name() + "': no default clip to play");
        return false;
    }
    if (!Find(clip->name)) AddClip(clip);
    Start(*Find(clip->name));
    return true;
}

bool Animation::Play(std::string_view clipName) {
    AnimationState* s = Find(clipName);
    if (!s) {
        Log::Warning("Animation on '" + name() + "': no clip named '" + std::string(clipName) + "'");
        return false;
    }
    Start(*s);
    return true;
}

void Animation::Stop() {
    ++run_;
    if (playing_) playing_->time = 0;
    playing_ = nullptr;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
    AnimationState* s = playing_;
    if (!s) return;
    const float rate = std::isfinite(s->speed) && s->speed > 0 ? s->speed : 0.0f;
    const double before = played_;
    played_ += static_cast<double>(time().deltaTime()) * rate;
    const double length = s->length;
    const bool loop = s->clip && s->clip->loop;
    const bool ends = !loop && played_ >= length - kEndSlack;
    if (ends) played_ = length;
    s->time = static_cast<float>(played_);

    // Collect the due events first: a callback may stop, replace or remove this
    // clip, or play it again, and must not see the list change under it.
    std::vector<std::function<void()>> due;
    if (s->clip && played_ > before) {
        for (const AnimationEvent& e : s->clip->events) {
            if (!e.callback) continue;
            if (!loop || length <= 0) {
                const bool reached = before == 0 ? e.time >= 0 : e.time > before;
                if (reached && e.time <= played_ + kEndSlack) due.push_back(e.callback);
                continue;
            }
            // Looping: each pass of the playhead over the event's time raises it once.
            const double first = std::ceil((before - e.time) / length);
            for (double k = first; e.time + k * length <= played_; ++k)
                if (e.time + k * length > before || (before == 0 && k == 0)) due.push_back(e.callback);
        }
    }
    const uint64_t run = run_;
    if (ends) {
        playing_ = nullptr;  // over before its events run, so an end event may play it again
        ++run_;
    }
    for (const auto& fn : due) {
        fn();
        // A callback that played, stopped or removed clips ends this pass's events.
        if (run_ != run + (ends ? 1 : 0)) break;
    }
}
