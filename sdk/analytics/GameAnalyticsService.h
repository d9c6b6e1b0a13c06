#pragma once
// The game-analytics service stand-in: design, progression and ad events.
// Events reach it only once it is initialised; earlier ones are dropped with
// a warning, as the real service would not have them either.
//
// Its own remote configuration (A/B switches): once initialised, after the
// settings' latency, it takes its remote values and raises
// onRemoteConfigsUpdated on the main thread. The values come from the
// settings' gameAnalyticsRemote ("gameAnalyticsRemote" in analytics.json) or
// else from game_analytics_remote.json in the data folder, a JSON object of
// key and value (strings, numbers or true/false, handed out as text). With
// neither, or with a broken file (logged, naming the file and the problem),
// no update comes and every read gives its default.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/analytics/RecordedService.h"

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, FailedShow, RewardReceived, Clicked };
enum class AdKind { Interstitial, RewardedVideo, Banner };

const char* ProgressionStatusName(ProgressionStatus s);  ///< "start", "complete", "fail"
const char* AdActionName(AdAction a);                    ///< "show", "failed_show", "reward_received", "clicked"
const char* AdKindName(AdKind k);                        ///< "interstitial", "rewarded_video", "banner"

class GameAnalyticsService : public RecordedService {
public:
    static constexpr const char* RemoteFileName = "game_analytics_remote.json";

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

    // ---- remote configuration ----
    /// Raised from the world loop when remote values have arrived (once per
    /// initialisation that finds some); never without configured values.
    Event<> onRemoteConfigsUpdated;
    /// The remote value of `key` as text; `defaultValue` while none is known for it.
    std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) const;
    /// True once remote values have arrived.
    bool IsRemoteConfigsReady() const { return remoteReady_; }

private:
    using RemoteValues = std::map<std::string, std::string, std::less<>>;
    bool Accept(std::string_view what);
    /// The configured remote values, or nullopt when there are none (or the file is broken).
    std::optional<RemoteValues> LoadRemoteValues() const;

    bool initialized_ = false;
    bool remoteReady_ = false;
    RemoteValues remote_;
};
