#pragma once
// The autopilot: drives a level like a careful player, for tests and demos.
//
// It only does what a player can: it holds the on-screen pedals, joystick and
// buttons through the Input service (axes "Vertical" and "Horizontal", buttons
// "Handbrake", "Filling", "FillingPark") and presses the screens' buttons; what
// it heads for it reads off the scene as the player reads the arrows and the
// map. Call Tick once before every frame.
//
// Goals, first match wins: the coupling zone while the tanker is not coupled,
// a filling station's zone, the active checkpoint, the destination, the
// parking spot, and in free roam the nearest coin. It steers along the
// navigation path to the goal when there is one (straight at it otherwise),
// slows for curves, descents and the goal itself, stops in zones and holds the
// fill buttons at stations, and backs out when it has been stuck a while.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;
class LevelContent;
class World;

class Autopilot {
public:
    /// Cruising speed on open ground (km/h); the level's speed limiter may hold it lower.
    static constexpr float kCruiseSpeed = 34;
    /// Standing still this long (s of game time) with the gas held counts as stuck.
    static constexpr float kStuckSeconds = 2.5f;
    /// How long a backing-out lasts (s of game time).
    static constexpr float kReverseSeconds = 4.0f;

    explicit Autopilot(World& world) : world_(world) {}

    /// Decides this frame's input and presses due screen buttons (before the frame runs).
    void Tick();
    /// Lets go of everything it holds.
    void Release();

    /// What it heads for now ("coupling zone", "checkpoint", ...; "" when idle).
    const std::string& goal() const { return goalName_; }
    /// Times it backed out after getting stuck.
    int reversals() const { return reversals_; }
    /// Screen buttons it pressed, by object name, in order.
    const std::vector<std::string>& pressed() const { return pressed_; }

private:
    struct Goal {
        std::string name;
        Vector3 position;
        /// Stop inside (zones, parking) rather than drive through.
        bool stop = false;
        /// Within this horizontal distance (m) it counts as there.
        float radius = 3;
        /// Hold the fill buttons once there.
        bool fill = false;
    };

    bool PickGoal(GameObject& truck, Goal& goal);
    /// The content of the level in play, or null.
    const LevelContent* Level() const;
    /// Refreshes the zones and coins it knows of, now and then.
    void Look();
    void Plan(Vector3 from, const Goal& goal);
    /// The route along a road of the level's environment, when the truck and the goal are both near one.
    bool RoadRoute(Vector3 from, Vector3 to);
    Vector3 Aim(Vector3 from, Vector3 forward);
    float CornerAngleAhead() const;
    void PressScreens();
    bool PressIn(GameObject* panel, const std::vector<std::string>& prefer);
    void Feed(float throttle, float brake, float steer, bool handbrake, bool fill);

    World& world_;
    std::string goalName_;
    Vector3 goalPos_;
    std::vector<Vector3> path_;
    /// Centre lines of the roads of `roadsOf_` (the environment in play).
    std::string roadsOf_;
    std::vector<std::vector<Vector2>> roads_;
    size_t next_ = 0;
    double plannedAt_ = -1e9;
    double stillSince_ = -1;
    double reverseUntil_ = -1;
    float reverseSteer_ = 0;
    /// The back-up is part of a tight turn (ends once the aim is ahead).
    bool turning_ = false;
    int reversals_ = 0;
    double nextScreenCheck_ = 0;
    bool holding_ = false;
    /// Stopped in a station's zone: hold the fill buttons while the station keeps the truck.
    bool filling_ = false;
    std::vector<std::string> pressed_;
    std::vector<Ref<GameObject>> stations_, coins_;
    double nextLook_ = 0;
};
