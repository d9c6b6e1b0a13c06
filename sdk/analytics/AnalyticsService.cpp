/*
 * Turns analytics calls into records made through the base class, with the hub supplying the
 * settings and the delayed completion. The dependency check records twice: once when asked and
 * once when its answer is delivered. Events must pass the collection switch, while user properties
 * and changes of the switch itself are recorded either way.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <utility>

#include "sdk/analytics/AnalyticsServices.h"

AnalyticsService::AnalyticsService(AnalyticsServices& hub) : RecordedService(hub, "analytics") {}

void AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
    Record("dependency_check");
    hub_.Later([this, done = std::move(done)] {
        // Read at delivery, so a setting changed during the latency still decides the answer.
        const DependencyStatus result = hub_.settings().dependencyResult;
        Record("dependency_result", {{"status", DependencyStatusName(result)}});
        if (done) done(result);
    });
}

void AnalyticsService::SetCollectionEnabled(bool on) {
    collection_ = on;
    Record("collection", {{"enabled", on}});
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    Record("user_property", {{"name", name}, {"value", value}});
}

void AnalyticsService::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    if (!collection_) return;  // what a switched-off service would do: nothing reaches the dashboard
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A name given twice keeps its first place but takes the last value.
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Record("event", {{"name", name}, {"params", std::move(params)}});
}

void AnalyticsService::LogAdImpression(std::string_view platform, std::string_view source, std::string_view unitName,
                                       std::string_view format, double value) {
    // Going through LogEvent makes the collection switch apply here too. The texts are wrapped
    // because string_view does not convert implicitly to std::string.
    LogEvent(AdImpressionEvent, {
                                    {"ad_platform", std::string(platform)},
                                    {"ad_source", std::string(source)},
                                    {"ad_unit_name", std::string(unitName)},
                                    {"ad_format", std::string(format)},
                                    {"value", value},
                                    {"currency", std::string("USD")},
                                });
}
