#pragma once
// The analytics service stand-in: a start-up dependency check, the collection
// switch, user properties and named events with optional parameters.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/RecordedService.h"

/// One event parameter; the list keeps the order the sender gave.
struct EventParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;
};

class AnalyticsService : public RecordedService {
public:
    /// The user property that says how the player signed up.
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";
    static constexpr const char* AdImpressionEvent = "ad_impression";

    explicit AnalyticsService(AnalyticsServices& hub);

    /// Checks what the service needs; `done` runs on the main thread after the
    /// settings' latency with the settings' dependency result.
    void CheckDependencies(std::function<void(DependencyStatus)> done);
    /// Events are recorded only while collection is on (it starts on).
    void SetCollectionEnabled(bool on);
    bool collectionEnabled() const { return collection_; }
    void SetUserProperty(std::string_view name, std::string_view value);
    /// One named event, parameters in the order given.
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters = {});
    /// "ad_impression" with its six parameters in their fixed order: "ad_platform",
    /// "ad_source", "ad_unit_name", "ad_format", "value", "currency" ("USD").
    void LogAdImpression(std::string_view platform, std::string_view source, std::string_view unitName,
                         std::string_view format, double value);

private:
    bool collection_ = true;
};
