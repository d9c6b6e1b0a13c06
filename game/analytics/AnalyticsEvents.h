#pragma once
// The rules for building and sending the game's analytics events, written
// once so every screen sends the same texts. Senders that find no analytics
// component drop the event silently.

#include <string>
#include <string_view>

#include "game/analytics/AdjustCustomEvent.h"
#include "sdk/analytics/GameAnalyticsService.h"

class World;
struct ModeRules;

namespace AnalyticsEvents {

enum class LevelStage { Start, Complete, Failed };

/// "CareerMode_Start_level_3", "ParkingMode_Complete_level_12", "FreeMode_Failed_level_":
/// the mode's analytics prefix, and the level number where the mode has a level list.
std::string LevelEventName(LevelStage stage, const ModeRules& rules, int level);
/// LevelEventName by a stored mode name: "free" gives FreeMode with no number, "ParkingMode"
/// ParkingMode, any other text CareerMode.
std::string LevelEventName(LevelStage stage, std::string_view gameMode, int level);
/// LevelEventName for the saved "Mode" and "LEVEL".
std::string CurrentLevelEventName(LevelStage stage);
/// " Level " + level, leading space included (the progression text).
std::string ProgressionName(int level);

/// Sends `name` through firebasecall::Instance, when there is one.
void Send(std::string_view name);
/// Sends `name` through firebasecall::Instance and as a game-analytics design event.
void SendWithDesign(World& world, std::string_view name);
/// A game-analytics progression event for " Level " + level.
void SendProgression(World& world, ProgressionStatus status, int level);
/// A game-analytics ad event.
void SendAdEvent(World& world, AdAction action, AdKind kind, std::string_view network, std::string_view placement);

/// A mediation impression: "ad_impression" ("AppLovin", its network, unit, format,
/// revenue), then its revenue to AdjustCustomEvent::Instance, when there is one.
void ReportMediationImpression(World& world, const MediationImpression& impression);
/// A direct-network paid event: "ad_impression" ("admob", "admob", `unitId`,
/// `format`, micro-units ÷ 1,000,000), then its revenue to AdjustCustomEvent::Instance.
void ReportDirectNetworkPaid(World& world, const Object* sender, std::string_view unitId, std::string_view format,
                             const PaidAdValue& paid);

}  // namespace AnalyticsEvents
