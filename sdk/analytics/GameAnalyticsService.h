#pragma once
// The game-analytics service stand-in: design, progression and ad events.
// Events reach it only once it is initialised; earlier ones are dropped with
// a warning, as the real service would not have them either.

#include <string>
#include <string_view>

#include "sdk/analytics/RecordedService.h"

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, FailedShow, RewardReceived, Clicked };
enum class AdKind { Interstitial, RewardedVideo, Banner };

const char* ProgressionStatusName(ProgressionStatus s);  ///< "start", "complete", "fail"
const char* AdActionName(AdAction a);                    ///< "show", "failed_show", "reward_received", "clicked"
const char* AdKindName(AdKind k);                        ///< "interstitial", "rewarded_video", "banner"

class GameAnalyticsService : public RecordedService {
public:
    explicit GameAnalyticsService(AnalyticsServices& hub);

    /// Starts the service; a second call changes nothing.
    void Initialize();
    bool initialized() const { return initialized_; }

    /// A named design event.
    void AddDesignEvent(std::string_view eventName);
    /// A progression event; `progression` is the sender's text (" Level 3").
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression);
    /// An ad event: what happened, which kind of advert, from which network, at which placement.
    void AddAdEvent(AdAction action, AdKind kind, std::string_view network, std::string_view placement);

private:
    bool Accept(std::string_view what);
    bool initialized_ = false;
};
