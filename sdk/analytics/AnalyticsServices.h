#pragma once
// The world's stand-in analytics services: the analytics service, its
// remote-configuration service, the game-analytics service and the
// attribution service, with the settings they run by and the queue that
// delivers their asynchronous completions.
//
// Completions run on the main thread from the world loop, after Update with
// the other routines, once the settings' latency has passed in real time
// (so they also arrive while the game is paused), and never inside the call
// that asked for them.
//
// Until Open names a data folder the services keep their records in memory
// only. The app opens the data folder at start; tests open a temporary one.

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/World.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/AttributionService.h"
#include "sdk/analytics/GameAnalyticsService.h"
#include "sdk/analytics/RemoteConfigService.h"

class AnalyticsServices : public WorldService {
public:
    static constexpr const char* SettingsFileName = "analytics.json";

    explicit AnalyticsServices(World& world);

    /// Records go to `dataFolder`/analytics/; settings come from
    /// `dataFolder`/analytics.json when it exists (bad fields are logged and keep their defaults).
    void Open(const std::filesystem::path& dataFolder);
    /// As above with settings given in code (analytics.json is not read).
    void Open(const std::filesystem::path& dataFolder, AnalyticsSettings settings);

    /// Changeable at any time; calls already queued keep the latency they were queued with.
    AnalyticsSettings& settings() { return settings_; }
    const std::optional<std::filesystem::path>& dataFolder() const { return dataFolder_; }

    AnalyticsService& analytics() { return analytics_; }
    RemoteConfigService& remoteConfig() { return remoteConfig_; }
    GameAnalyticsService& gameAnalytics() { return gameAnalytics_; }
    AttributionService& attribution() { return attribution_; }

    /// Runs `fn` from the world loop once the settings' latency has passed.
    void Later(std::function<void()> fn);
    /// Completions queued and not yet delivered.
    int pending() const { return pending_; }

private:
    void OpenFiles(const std::filesystem::path& dataFolder);

    World& world_;
    AnalyticsSettings settings_;
    std::optional<std::filesystem::path> dataFolder_;
    AnalyticsService analytics_;
    RemoteConfigService remoteConfig_;
    GameAnalyticsService gameAnalytics_;
    AttributionService attribution_;
    int pending_ = 0;
};
