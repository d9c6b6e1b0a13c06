/*
 * Builds event names and routes game events to the services that take them. Named events pass
 * through the firebasecall instance; design, progression and ad events go to game analytics; paid
 * impressions go to the analytics service and then to AdjustCustomEvent. Nothing is stored here:
 * the state read comes from the world's services, the saved preferences and the two published
 * instances.
 */
#include "game/analytics/AnalyticsEvents.h"

#include "game/analytics/firebasecall.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace AnalyticsEvents {

std::string LevelEventName(LevelStage stage, const ModeRules& rules, int level) {
    const char* what = stage == LevelStage::Start ? "Start" : stage == LevelStage::Complete ? "Complete" : "Failed";
    // No separator is added after the prefix, so analyticsPrefix must bring its own underscore:
    // "CareerMode_" and Start give "CareerMode_Start_level_".
    std::string name = std::string(rules.analyticsPrefix) + what + "_level_";
    // Free roam's one map has no number to send.
    if (rules.hasLevelList()) name += std::to_string(level);
    return name;
}

std::string LevelEventName(LevelStage stage, std::string_view gameMode, int level) {
    return LevelEventName(stage, RulesOfStored(gameMode), level);
}

std::string CurrentLevelEventName(LevelStage stage) {
    return LevelEventName(stage, PrefsManager::Rules(), PrefsManager::GetCurrentLevel());
}

std::string ProgressionName(int level) { return " Level " + std::to_string(level); }

void Send(std::string_view name) {
    if (firebasecall* sender = firebasecall::Instance) sender->Event(name);
}

// The two sends are independent: the design event goes out even when there is no firebasecall
// instance, or when that instance drops the name because it has not started.
void SendWithDesign(World& world, std::string_view name) {
    Send(name);
    world.Service<AnalyticsServices>().gameAnalytics().AddDesignEvent(name);
}

void SendProgression(World& world, ProgressionStatus status, int level) {
    world.Service<AnalyticsServices>().gameAnalytics().AddProgressionEvent(status, ProgressionName(level));
}

void SendAdEvent(World& world, AdAction action, AdKind kind, std::string_view network, std::string_view placement) {
    world.Service<AnalyticsServices>().gameAnalytics().AddAdEvent(action, kind, network, placement);
}

void ReportMediationImpression(World& world, const MediationImpression& impression) {
    world.Service<AnalyticsServices>().analytics().LogAdImpression(
        "AppLovin", impression.networkName, impression.adUnitIdentifier, impression.adFormat, impression.revenue);
    // The impression is already logged at this point, so a missing instance costs the attribution
    // record alone.
    if (AdjustCustomEvent* revenue = AdjustCustomEvent::Instance)
        revenue->SendMaxRevEvent(impression.adUnitIdentifier, impression);
}

void ReportDirectNetworkPaid(World& world, const Object* sender, std::string_view unitId, std::string_view format,
                             const PaidAdValue& paid) {
    // Divided in double, unlike AdjustCustomEvent::MicrosToRevenue, which goes through float.
    world.Service<AnalyticsServices>().analytics().LogAdImpression(
        "admob", "admob", unitId, format, static_cast<double>(paid.valueMicros) / 1000000.0);
    if (AdjustCustomEvent* revenue = AdjustCustomEvent::Instance) revenue->SendAdmobRevEvent(sender, paid);
}

}  // namespace AnalyticsEvents
