#pragma once
// The game's three modes as a type, and what each one means for the game. The
// mode is kept in "Mode" and sent in the analytics events as its old name
// ("challange", "ParkingMode", "free"); that text is read here, once, and every
// place that plays differently by mode asks the mode's rules instead of
// comparing names. A new rule goes into ModeRules, not into a branch of a hub.

#include <optional>
#include <string_view>

enum class GameMode { Challange, Parking, Free };

/// The stored name of `mode`, byte for byte: "challange", "ParkingMode" or "free".
constexpr const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Parking: return "ParkingMode";
        case GameMode::Free: return "free";
        case GameMode::Challange: break;
    }
    return "challange";
}

/// The mode `name` names exactly (case and spelling as stored); nothing for any other text.
std::optional<GameMode> FindGameMode(std::string_view name);
/// The mode a stored "Mode" plays as: the one it names, and Challange for any other text
/// (empty, misspelt, from another version), which every screen has always played as the
/// objective mode. FindGameMode tells the two apart where that matters.
GameMode ParseGameMode(std::string_view stored);

/// What a mode means for the game, one row per mode. Plain data, known at compile time.
struct ModeRules {
    GameMode mode;
    /// The environment its levels stand in: "offroad" or "parking".
    const char* environment;
    /// Its content: the folder of its numbered level files, or free roam's one file.
    const char* levelContent;
    /// Levels in its list (free roam: its one map).
    int levelCount;
    /// Its level list as "selectMode" numbers it (0 objective, 1 parking); -1: none, free roam
    /// has no numbered levels (no list to go back to, no next level, no number in its events).
    int levelList;
    /// Prefix of its analytics level events: "CareerMode_", "ParkingMode_", "FreeMode_".
    const char* analyticsPrefix;
    /// Coins count into the balance as they are picked up; the result screen must not bank them again.
    bool banksCoinsAtOnce;
    /// The driving controls offer the one reset per level (never on level 1).
    bool showsResetButton;
    /// The level's own time limit runs and can run out.
    bool hasLevelTimer;
    /// Free roam's clock counts its time allowance ("timeForFreeCoin") down.
    bool hasFreeRoamClock;
    /// The mini-map draws the route to the next checkpoint.
    bool showsRouteOnMap;
    /// The mini-map and the speedometer are shown while driving.
    bool showsMapAndSpeedometer;
    /// The objective panel opens at once with free roam's objective, instead of the level's statement.
    bool showsFreeRoamObjective;
    /// Completing a level may play its end animation (the objective list's "showEndAnimation").
    bool playsLevelEndAnimation;
    /// Level 1 plays its own coupling cut-scene, which brings the truck back itself.
    bool playsFirstLevelCouplingCutScene;
    /// The showroom's Play runs its camera move around the truck before the level loads.
    bool showroomPlaysCameraMove;
    /// Its levels are objective levels: they end at a destination, may start uncoupled (with a
    /// coupling zone), and may have refinery stations and passengers.
    bool objectiveContent;
    /// Its levels end on a parking spot.
    bool needsParkingSpot;
    /// Its vehicles steer wider and brake smoother (the tight courses of the parking levels).
    bool widensSteering;

    /// The mode has numbered levels to choose from.
    constexpr bool hasLevelList() const { return levelList >= 0; }
};

inline constexpr ModeRules kModeRules[] = {
    {.mode = GameMode::Challange, .environment = "offroad", .levelContent = "levels/challange/", .levelCount = 25,
     .levelList = 0, .analyticsPrefix = "CareerMode_", .banksCoinsAtOnce = false, .showsResetButton = true,
     .hasLevelTimer = true, .hasFreeRoamClock = false, .showsRouteOnMap = true, .showsMapAndSpeedometer = true,
     .showsFreeRoamObjective = false, .playsLevelEndAnimation = true, .playsFirstLevelCouplingCutScene = true,
     .showroomPlaysCameraMove = true, .objectiveContent = true, .needsParkingSpot = false,
     .widensSteering = false},
    {.mode = GameMode::Parking, .environment = "parking", .levelContent = "levels/parking/", .levelCount = 40,
     .levelList = 1, .analyticsPrefix = "ParkingMode_", .banksCoinsAtOnce = false, .showsResetButton = false,
     .hasLevelTimer = true, .hasFreeRoamClock = false, .showsRouteOnMap = false, .showsMapAndSpeedometer = false,
     .showsFreeRoamObjective = false, .playsLevelEndAnimation = false, .playsFirstLevelCouplingCutScene = false,
     .showroomPlaysCameraMove = false, .objectiveContent = false, .needsParkingSpot = true,
     .widensSteering = true},
    {.mode = GameMode::Free, .environment = "offroad", .levelContent = "levels/free.json", .levelCount = 1,
     .levelList = -1, .analyticsPrefix = "FreeMode_", .banksCoinsAtOnce = true, .showsResetButton = false,
     .hasLevelTimer = false, .hasFreeRoamClock = true, .showsRouteOnMap = false, .showsMapAndSpeedometer = true,
     .showsFreeRoamObjective = true, .playsLevelEndAnimation = true, .playsFirstLevelCouplingCutScene = false,
     .showroomPlaysCameraMove = true, .objectiveContent = false, .needsParkingSpot = false,
     .widensSteering = false},
};

/// The rules of `mode`.
constexpr const ModeRules& RulesOf(GameMode mode) { return kModeRules[static_cast<int>(mode)]; }

/// How a stored "Mode" that names no mode plays: as the objective mode wherever the game
/// asked "is it parking, is it free roam?", but without what it only ever did for exactly
/// "challange": level 1's coupling cut-scene, and the objective checks on its content.
constexpr ModeRules UnknownModeRules() {
    ModeRules r = RulesOf(GameMode::Challange);
    r.playsFirstLevelCouplingCutScene = false;
    r.objectiveContent = false;
    return r;
}
inline constexpr ModeRules kUnknownModeRules = UnknownModeRules();

/// The rules a stored "Mode" plays by: those of the mode it names, else kUnknownModeRules.
const ModeRules& RulesOfStored(std::string_view stored);
