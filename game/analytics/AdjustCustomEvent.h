#pragma once
// Hands ad revenue to the attribution service, one record per paid
// impression. The ad layers call it right after their "ad_impression" event
// (AnalyticsEvents.h does both).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "sdk/analytics/AttributionService.h"

/// A paid impression as the mediation layer reports it.
struct MediationImpression {
    std::string networkName;
    std::string adUnitIdentifier;
    std::string adFormat;
    /// Already in currency units (USD).
    double revenue = 0;
};

/// A paid event of the direct ad network: the amount in micro-units of USD.
struct PaidAdValue {
    std::int64_t valueMicros = 0;
};

class AdjustCustomEvent : public Component {
public:
    /// The live sender; the last one created wins.
    static inline Ref<AdjustCustomEvent> Instance;

    void Awake() override;

    /// Direct-network revenue: source "admob_sdk", micro-units ÷ 1,000,000 in "USD".
    /// `sender` is the adapter that was paid (not used).
    void SendAdmobRevEvent(const Object* sender, const PaidAdValue& impressionData);
    /// Mediation revenue: source "applovin_max_sdk", the impression's revenue in "USD",
    /// its network, and its format "_" unit id as the revenue unit. `adUnitId` is not used.
    void SendMaxRevEvent(std::string_view adUnitId, const MediationImpression& impressionData);

    /// Micro-units to currency units as the attribution record takes them:
    /// divided in single precision, then widened (12,300 gives 0.0123f).
    static double MicrosToRevenue(std::int64_t micros);
    /// The record SendAdmobRevEvent hands over.
    static AdRevenueRecord AdmobRecord(const PaidAdValue& impressionData);
    /// The record SendMaxRevEvent hands over.
    static AdRevenueRecord MaxRecord(const MediationImpression& impressionData);
};
