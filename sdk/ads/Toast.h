#pragma once
// A short on-screen message over the game ("No Video Available, Try Again
// Later"). Messages queue and show one after another, each for its length of
// real time. The desktop front end draws Current(); every message is also
// written to the engine log as "Toast: " + text, so headless runs show it.

#include <string>
#include <vector>

#include "engine/core/World.h"

enum class ToastLength {
    Short,  ///< 2 s
    Long,   ///< 3.5 s
};

struct ToastMessage {
    std::string text;
    /// Real seconds since the world started when it comes / came on screen.
    double startsAt = 0;
    /// Real seconds it stays on screen.
    float seconds = 2;
};

class Toast : public WorldService {
public:
    static constexpr float ShortSeconds = 2.0f;
    static constexpr float LongSeconds = 3.5f;

    explicit Toast(World& world);

    /// Queues `text` to show after the messages already queued.
    void Show(std::string text, ToastLength length = ToastLength::Short);
    /// As above for `seconds` of real time (clamped to 0.1..30).
    void Show(std::string text, float seconds);

    /// The message on screen now, or null.
    const ToastMessage* Current() const;
    /// Messages on screen or still to come, in order.
    std::vector<ToastMessage> Pending() const;
    /// Every text shown this run, oldest first.
    const std::vector<std::string>& History() const { return history_; }

private:
    double Now() const;
    void Prune() const;

    World& world_;
    mutable std::vector<ToastMessage> queue_;
    std::vector<std::string> history_;
};
