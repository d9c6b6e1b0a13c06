#pragma once
// The full-screen advert on screen, if any: which advert, how long it has
// run, when its close button is enabled, and the player's close and tap.
// The desktop front end draws it over the game with a countdown and a close
// button; headless runs have nobody to press it, so by default the overlay
// closes itself once the advert has been watched (or, with the settings'
// "closeEarly", as soon as it can be closed: a skipped video).
//
// Times are real seconds (adverts run on while the game's time scale is 0),
// read from the world's real clock. One advert at a time, of either network.
// What the advert's owner hears (watched, tapped, closed) reaches it from the
// world loop, never inside Close() or Click().

#include <functional>
#include <string>

#include "sdk/ads/AdTypes.h"

class AdsServices;

/// What is on screen.
struct AdOverlayInfo {
    AdUnitKind kind = AdUnitKind::Interstitial;
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    /// Real seconds until the advert counts as watched.
    float duration = 5;
    /// Real seconds until the close button is enabled.
    float closeButtonDelay = 2;
};

class AdOverlay {
public:
    /// What the advert's owner is told; each runs at most once per advert.
    struct Callbacks {
        /// The advert ran its full duration (a rewarded advert pays now).
        std::function<void()> watched;
        /// The player tapped the advert (may run more than once).
        std::function<void()> clicked;
        /// The advert left the screen; `watched` says whether it ran to the end first.
        std::function<void(bool watched)> closed;
    };

    explicit AdOverlay(AdsServices& hub);

    /// True while an advert is on screen.
    bool showing() const { return showing_; }
    /// The advert on screen (the last one once closed).
    const AdOverlayInfo& info() const { return info_; }
    /// Real seconds the advert has been on screen (0 when none).
    float secondsShown() const;
    /// Real seconds left until it counts as watched (0 once watched or when none).
    float secondsLeft() const;
    /// Seconds left until the close button is enabled (0 once it is).
    float secondsUntilClose() const;
    /// The close button works (its delay has passed).
    bool closeEnabled() const;
    /// The advert has run its full duration.
    bool watched() const { return showing_ && watched_; }

    /// The player presses the close button: closes and answers true when the
    /// button is enabled; false (nothing happens) before that or with nothing on screen.
    bool Close();
    /// The player taps the advert; ignored with nothing on screen.
    void Click();

    /// Whether the overlay closes itself (headless, the default). The desktop
    /// front end turns it off and closes on the player's button.
    void SetAutoClose(bool on) { autoClose_ = on; }
    bool autoClose() const { return autoClose_; }
    /// Whether the headless viewer skips (closes as soon as it can); from the settings when opened.
    bool closeEarly() const { return closeEarly_; }

    /// Adverts put on screen this run.
    int shownCount() const { return shownCount_; }

    /// Used by the ad services: puts an advert on screen. False (nothing
    /// changes) while another one is showing.
    bool Open(AdOverlayInfo info, Callbacks callbacks);

private:
    void Tick();
    void Finish();
    double Now() const;

    AdsServices& hub_;
    AdOverlayInfo info_;
    Callbacks callbacks_;
    double openedAt_ = 0;
    bool showing_ = false;
    bool watched_ = false;
    bool autoClose_ = true;
    bool closeEarly_ = false;
    int shownCount_ = 0;
    unsigned generation_ = 0;
};
