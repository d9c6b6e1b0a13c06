/*
 * Works out each message's start time as it is queued, so nothing has to tick the queue forward;
 * expired entries are dropped whenever it is read or extended.
 */
#include "sdk/ads/Toast.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

Toast::Toast(World& world) : world_(world) {}

double Toast::Now() const { return world_.time().realtimeSinceStartup(); }

void Toast::Show(std::string text, ToastLength length) {
    Show(std::move(text), length == ToastLength::Long ? LongSeconds : ShortSeconds);
}

void Toast::Show(std::string text, float seconds) {
    Prune();
    seconds = std::clamp(seconds, 0.1f, 30.0f);
    const double now = Now();
    // With now at 10 and a last message running from 9 for 2 s, the new one starts at 11.
    const double start = queue_.empty() ? now : std::max(now, queue_.back().startsAt + queue_.back().seconds);
    Log::Info("Toast: " + text);
    history_.push_back(text);
    queue_.push_back(ToastMessage{std::move(text), start, seconds});
}

void Toast::Prune() const {
    const double now = Now();
    std::erase_if(queue_, [now](const ToastMessage& m) { return m.startsAt + m.seconds <= now; });
}

const ToastMessage* Toast::Current() const {
    Prune();
    if (queue_.empty() || queue_.front().startsAt > Now()) return nullptr;
    // Points into queue_, so a later Show or Prune can invalidate it.
    return &queue_.front();
}

std::vector<ToastMessage> Toast::Pending() const {
    Prune();
    return queue_;
}
