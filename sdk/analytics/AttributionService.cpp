/*
 * Turns each ad-revenue record into one "ad_revenue" entry, leaving out the network and unit when
 * they are empty, so unknown is not written as blank text.
 */
#include "sdk/analytics/AttributionService.h"

AttributionService::AttributionService(AnalyticsServices& hub) : RecordedService(hub, "attribution") {}

void AttributionService::RecordAdRevenue(const AdRevenueRecord& r) {
    nlohmann::ordered_json fields = {{"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency}};
    if (!r.adRevenueNetwork.empty()) fields["network"] = r.adRevenueNetwork;
    if (!r.adRevenueUnit.empty()) fields["unit"] = r.adRevenueUnit;
    Record("ad_revenue", fields);
}
