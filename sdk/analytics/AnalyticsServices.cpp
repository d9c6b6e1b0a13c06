/*
 * Holds the services and delivers their delayed completions. Open puts the settings in place, then
 * hands the data folder to each service. Later counts a completion as pending and starts a world
 * coroutine that waits, uncounts it and runs it.
 */
#include "sdk/analytics/AnalyticsServices.h"

#include <utility>

#include "engine/core/Log.h"

namespace {

Routine Deliver(float seconds, std::function<void()> fn, int* pending) {
    co_await WaitForSecondsRealtime{seconds};
    // Uncounted before it runs, so a completion reading pending() does not see itself, and one
    // that calls Later leaves the count at 1, not 2.
    --*pending;
    fn();
}

}  // namespace

AnalyticsServices::AnalyticsServices(World& world)
    : world_(world), analytics_(*this), remoteConfig_(*this), gameAnalytics_(*this), attribution_(*this) {}

void AnalyticsServices::OpenFiles(const std::filesystem::path& dataFolder) {
    dataFolder_ = dataFolder;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (RecordedService* s : {static_cast<RecordedService*>(&analytics_), static_cast<RecordedService*>(&remoteConfig_),
                               static_cast<RecordedService*>(&gameAnalytics_),
                               static_cast<RecordedService*>(&attribution_)})
        s->OpenFolder(dataFolder);
}

void AnalyticsServices::Open(const std::filesystem::path& dataFolder) {
    AnalyticsSettingsLoad load = LoadAnalyticsSettings(dataFolder / SettingsFileName);
    for (const std::string& e : load.errors) Log::Error(e);
    settings_ = std::move(load.settings);
    OpenFiles(dataFolder);
}

void AnalyticsServices::Open(const std::filesystem::path& dataFolder, AnalyticsSettings settings) {
    settings_ = std::move(settings);
    OpenFiles(dataFolder);
}

void AnalyticsServices::Later(std::function<void()> fn) {
    ++pending_;
    // The world owns the routine, so it outlives scene switches; the world
    // drops it unrun if the world ends first.
    world_.StartCoroutine(Deliver(settings_.latency, std::move(fn), &pending_));
}
