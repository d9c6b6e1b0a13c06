/*
 * Turns paid ad impressions into attribution records and hands them to the attribution service.
 * The Send methods look the service up through the world, while the static builders fill the
 * records and need no live component. Awake publishes the instance through which AnalyticsEvents
 * reports revenue.
 */
#include "game/analytics/AdjustCustomEvent.h"

#include "game/common/Publish.h"
#include "sdk/analytics/AnalyticsServices.h"

void AdjustCustomEvent::Awake() { Publish::LastOneWins(Instance, this); }

double AdjustCustomEvent::MicrosToRevenue(std::int64_t micros) {
    // A float keeps about seven significant digits, so large amounts are rounded before they are
    // widened. The "ad_impression" event divides the same micros in double, so the two figures can
    // differ slightly.
    return static_cast<double>(static_cast<float>(micros) / 1000000.0f);
}

AdRevenueRecord AdjustCustomEvent::AdmobRecord(const PaidAdValue& impressionData) {
    AdRevenueRecord r;
    r.source = "admob_sdk";
    r.SetRevenue(MicrosToRevenue(impressionData.valueMicros), "USD");
    return r;
}

AdRevenueRecord AdjustCustomEvent::MaxRecord(const MediationImpression& impressionData) {
    AdRevenueRecord r;
    r.source = "applovin_max_sdk";
    r.SetRevenue(impressionData.revenue, "USD");
    r.adRevenueNetwork = impressionData.networkName;
    // Format "BANNER" with unit "abc" gives "BANNER_abc".
    r.adRevenueUnit = impressionData.adFormat + "_" + impressionData.adUnitIdentifier;
    return r;
}

void AdjustCustomEvent::SendAdmobRevEvent(const Object* /*sender*/, const PaidAdValue& impressionData) {
    world().Service<AnalyticsServices>().attribution().RecordAdRevenue(AdmobRecord(impressionData));
}

void AdjustCustomEvent::SendMaxRevEvent(std::string_view /*adUnitId*/, const MediationImpression& impressionData) {
    world().Service<AnalyticsServices>().attribution().RecordAdRevenue(MaxRecord(impressionData));
}
