#pragma once
// The first scene's ad and analytics objects over stand-in services that
// fill fast and show short adverts, with their records written to a
// temporary data folder so tests read what the dashboards would get.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/files/TempFolder.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/ads/AdMob_Qn.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/firebasecall.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/analytics/AnalyticsServices.h"

struct AdsFixture : ::testing::Test {
    ScopedPrefStore prefs;
    TempFolder folder;
    World world;
    LogCapture log;
    AnalyticsServices& analytics = world.Service<AnalyticsServices>();
    AdsServices& ads = world.Service<AdsServices>();
    AdsManager* manager = nullptr;
    AdMob_Qn* direct = nullptr;

    /// Valid account values of the forms the services accept.
    static AdAccountSettings Account() {
        AdAccountSettings a;
        a.mediation.sdkKey = std::string(82, 'k') + "Z9_-";
        a.mediation.interstitial = "00000000000000a1";
        a.mediation.rewarded = "00000000000000b2";
        a.mediation.banner = "00000000000000c3";
        a.mediation.mrec = "00000000000000d4";
        a.mediation.appOpen = "00000000000000e5";
        a.direct.interstitial = "direct/interstitial";
        a.direct.rewarded = "direct/rewarded";
        a.direct.rewardedInterstitial = "direct/rewarded-interstitial";
        a.consentTestDevices = {"", "0123456789ABCDEF0123456789ABCDEF"};
        return a;
    }

    AdsFixture() {
        AdsManager::isInterstialAdPresent = true;
        Data::AdType = 0;
        AdsSettings s;
        s.initDelay = 0.1f;
        s.loadLatency = 0.2f;
        s.closeButtonDelay = 0.2f;
        for (auto& unit : s.units) unit.duration = 0.5f;
        ads.Configure(s);
        analytics.Open(folder.Path());
        analytics.gameAnalytics().Initialize();
        world.CreateGameObject("AdjustCustomEvent")->AddComponent<AdjustCustomEvent>();
        world.CreateGameObject("firebasecall")->AddComponent<firebasecall>();
    }
    ~AdsFixture() override {
        Data::AdType = 0;
        AdsManager::isInterstialAdPresent = true;
    }

    /// Fill chance of one kind of unit; set before the services load it.
    void Fill(AdUnitKind kind, float chance) { ads.settings().units[static_cast<size_t>(kind)].fillRate = chance; }
    void FillNothing() {
        for (auto& unit : ads.settings().units) unit.fillRate = 0;
    }

    /// The direct adapter (optional) and the manager, run until both SDKs have loaded.
    void StartAds(bool withDirect = true) {
        if (withDirect) {
            direct = world.CreateGameObject("AdMob_Qn")->AddComponent<AdMob_Qn>();
            direct->ApplySettings(Account());
        }
        GameObject* obj = world.CreateGameObject("AdsManager");
        manager = obj->AddComponent<AdsManager>();
        manager->ApplySettings(Account());
        world.CreateGameObject("RewardedAdsController")->AddComponent<RewardedAdsController>();
        world.RunFor(0.5);  // initialised after 0.1 s, loaded 0.2 s later
    }

    /// Runs until the advert on screen has closed and its notifications are in.
    void RunUntilClosed() {
        ASSERT_TRUE(world.RunUntil([&] { return !ads.overlay().showing(); }, 600));
        world.RunFor(0.1);
    }

    /// Records of `service` read back from its JSON-lines file.
    static std::vector<nlohmann::json> FileRecords(const RecordedService& service) {
        std::vector<nlohmann::json> out;
        std::ifstream in(service.filePath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    /// Names of the plain analytics events in the file, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& r : FileRecords(analytics.analytics()))
            if (r["kind"] == "event") out.push_back(r["name"]);
        return out;
    }
    bool Sent(const std::string& name) const {
        const auto names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    /// Game-analytics ad events as "action type network placement".
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& r : FileRecords(analytics.gameAnalytics()))
            if (r["kind"] == "ad")
                out.push_back(r["action"].get<std::string>() + " " + r["type"].get<std::string>() + " " +
                              r["network"].get<std::string>() + " " + r["placement"].get<std::string>());
        return out;
    }
    bool AdEventSent(const std::string& text) const {
        const auto all = AdEvents();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};
