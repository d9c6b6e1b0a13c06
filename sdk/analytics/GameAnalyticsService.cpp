#include "sdk/analytics/GameAnalyticsService.h"

#include "engine/core/Log.h"

const char* ProgressionStatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

const char* AdActionName(AdAction a) {
    switch (a) {
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
        case AdAction::Clicked: return "clicked";
    }
    return "show";
}

const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded_video";
        case AdKind::Banner: return "banner";
    }
    return "interstitial";
}

GameAnalyticsService::GameAnalyticsService(AnalyticsServices& hub) : RecordedService(hub, "game_analytics") {}

void GameAnalyticsService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Record("initialize");
}

bool GameAnalyticsService::Accept(std::string_view what) {
    if (initialized_) return true;
    Log::Warning("Game analytics is not initialised; dropped \"" + std::string(what) + "\"");
    return false;
}

void GameAnalyticsService::AddDesignEvent(std::string_view eventName) {
    if (Accept(eventName)) Record("design", {{"name", eventName}});
}

void GameAnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (Accept(progression))
        Record("progression", {{"status", ProgressionStatusName(status)}, {"progression", progression}});
}

void GameAnalyticsService::AddAdEvent(AdAction action, AdKind kind, std::string_view network,
                                      std::string_view placement) {
    if (Accept(placement))
        Record("ad", {{"action", AdActionName(action)},
                      {"type", AdKindName(kind)},
                      {"network", network},
                      {"placement", placement}});
}
