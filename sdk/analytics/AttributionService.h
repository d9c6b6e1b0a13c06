#pragma once
// The attribution service stand-in: it receives ad-revenue records.

#include <string>
#include <utility>

#include "sdk/analytics/RecordedService.h"

/// One paid impression as the attribution service takes it.
struct AdRevenueRecord {
    /// Which ad layer earned it ("applovin_max_sdk", "admob_sdk").
    std::string source;
    /// Amount in `currency` units.
    double revenue = 0;
    std::string currency;
    /// The network that served the advert; empty when not known.
    std::string adRevenueNetwork;
    /// The ad unit it was earned on; empty when not known.
    std::string adRevenueUnit;

    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
};

class AttributionService : public RecordedService {
public:
    explicit AttributionService(AnalyticsServices& hub);
    void RecordAdRevenue(const AdRevenueRecord& record);
};
