#include "sdk/ads/AdOverlay.h"

#include <algorithm>
#include <utility>

#include "sdk/ads/AdsServices.h"

namespace {

// Checks the advert on screen once a frame; ends when another advert replaces it or the services end.
Routine Watch(AdOverlay* overlay, unsigned generation, const unsigned* current, std::weak_ptr<void> alive,
              std::function<void(AdOverlay*)> tick) {
    while (true) {
        co_await NextFrame{};
        if (alive.expired() || *current != generation || !overlay->showing()) co_return;
        tick(overlay);
    }
}

}  // namespace

AdOverlay::AdOverlay(AdsServices& hub) : hub_(hub) {}

double AdOverlay::Now() const { return hub_.world().time().realtimeSinceStartup(); }

float AdOverlay::secondsShown() const { return showing_ ? static_cast<float>(Now() - openedAt_) : 0.0f; }

float AdOverlay::secondsLeft() const {
    if (!showing_ || watched_) return 0;
    return std::max(0.0f, info_.duration - secondsShown());
}

float AdOverlay::secondsUntilClose() const {
    if (!showing_) return 0;
    return std::max(0.0f, info_.closeButtonDelay - secondsShown());
}

bool AdOverlay::closeEnabled() const { return showing_ && secondsShown() + 1e-4f >= info_.closeButtonDelay; }

bool AdOverlay::Open(AdOverlayInfo info, Callbacks callbacks) {
    if (showing_) return false;
    info_ = std::move(info);
    callbacks_ = std::move(callbacks);
    openedAt_ = Now();
    showing_ = true;
    watched_ = false;
    closeEarly_ = hub_.settings().closeEarly;
    ++shownCount_;
    ++generation_;
    hub_.world().StartCoroutine(
        Watch(this, generation_, &generation_, hub_.aliveToken(), [](AdOverlay* o) { o->Tick(); }));
    return true;
}

void AdOverlay::Tick() {
    if (!showing_) return;
    if (!watched_ && secondsShown() + 1e-4f >= info_.duration) {
        watched_ = true;
        if (callbacks_.watched) callbacks_.watched();
        if (!showing_) return;  // the owner closed it from its callback
    }
    if (!autoClose_) return;
    if (watched_ || (closeEarly_ && closeEnabled())) Finish();
}

bool AdOverlay::Close() {
    if (!closeEnabled()) return false;
    Finish();
    return true;
}

void AdOverlay::Click() {
    if (!showing_ || !callbacks_.clicked) return;
    hub_.Later(0, [fn = callbacks_.clicked] { fn(); });
}

void AdOverlay::Finish() {
    // The player may close on the very frame the advert ends, before the
    // frame's check ran: it still counts as watched, and is told so first.
    if (!watched_ && secondsShown() + 1e-4f >= info_.duration) {
        watched_ = true;
        if (callbacks_.watched) hub_.Later(0, [fn = callbacks_.watched] { fn(); });
    }
    const bool watched = watched_;
    showing_ = false;
    Callbacks done = std::exchange(callbacks_, {});
    if (done.closed) hub_.Later(0, [fn = std::move(done.closed), watched] { fn(watched); });
}
