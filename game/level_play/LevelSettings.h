#pragma once
// The plain settings of a level's parts as the level's content file gives them.
// The content reader (scenes/content) fills them; the components keep them whole
// as one member and configure their parts from them, so a new setting is added
// here and read where it is used, never copied field by field.

#include <string>

/// A level's (or free roam's) tuning: kept whole by LevelProperties.
struct LevelPropertiesDef {
    bool isTrailor = true;
    bool showEndAnimation = false;
    int Reward = 1000;
    /// s.
    float levelTime = 0;
    std::string statment;
    /// degrees.
    float lowSpeedAngle = 10;
    /// km/h.
    float speedLimiter = 35;

    bool operator==(const LevelPropertiesDef&) const = default;
};

/// A refinery station's options: kept whole by OilRefainery and OilParkRefainery, each reading its own.
struct StationDef {
    /// A full ring completes the level instead of releasing the truck.
    bool isCompleteLevel = false;
    /// "Park" only: the sequence starts as soon as the station is enabled.
    bool isOilRefinery = false;
    /// "Park" only: filling runs without the button.
    bool isStartFilling = false;
    /// "FuelPark" only: the station's mesh is swapped when filling starts.
    bool isChangeMesh = false;
    /// "FuelPark" only: the filling arm animation is shown.
    bool isAnimateObject = false;
    /// "FuelPark" only: the patrol picture is shown while parking.
    bool isPatrollevel = false;

    bool operator==(const StationDef&) const = default;
};

/// The coupling cut-scene's options: kept whole by TruckAttachHandler.
struct CouplingDef {
    /// The cut-scene couples a second trailer behind the first.
    bool isSecondTruck = false;

    bool operator==(const CouplingDef&) const = default;
};
