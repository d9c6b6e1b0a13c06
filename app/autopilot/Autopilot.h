#pragma once
// The autopilot: drives a level like a careful player, for tests and demos.
//
// It only does what a player can: it holds the on-screen pedals, joystick and
// buttons through the Input service (axes "Vertical" and "Horizontal", buttons
// "Handbrake", "Filling", "FillingPark") and presses the screens' buttons; what
// it heads for it reads off the scene as the player reads the arrows and the
// map. Call Tick once before every frame.
//
// Goals, first match wins: the coupling zone while the tanker is not coupled;
// then the nearer of the active checkpoint and the nearest objective zone
// still there (a filling station's "Park" / "FuelPark" zone, the passenger
// pick-up or drop-off); then the destination, the parking spot, and in free
// roam the nearest coin. It steers along the mini-map's route line when that
// leads to the goal, along the level's road when the road is the gentler way
// there, and over the navigation mesh (straight at the goal at worst). It
// slows for curves, descents and the goal, stops inside zones, and backs out
// when it has been stuck a while.
//
// Stations: once the zone's ring is full it stands by on the handbrake until
// the station takes the truck; then it holds "Filling" and presses
// "FillingPark" until the station lets go. Passenger zones: it stands inside
// until the ring is full.
//
// Screens: it closes the objective panel ("OkButton"), takes the free
// continue ("ContinueButton" on the free revive panel) and resumes a paused
// game ("ResumeButton"). In a campaign it goes on from the complete screen
// with "NextButton"; otherwise it never presses a result screen's buttons.
//
// Parking courses: it plans its way round the hurdles into the bay (through
// the security scan first, when there is one) and drives it slowly forwards and
// backwards (see ParkingDriver.h).
//
// Menus: in "MenuScene" it finds its way to the newest unlocked level of the
// saved mode (see MenuPilot.h). On the splash it waits, as a player does.
//
// Adverts: while a full-screen advert is up it lets go of everything and
// presses nothing; at the window (where adverts wait for their close button)
// it closes one as soon as the button works, a rewarded video once watched.

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/MenuPilot.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;
class LevelContent;
class LineRenderer;
class ParkingDriver;
class World;

class Autopilot {
public:
    /// Cruising speed on open ground (km/h); the level's speed limiter may hold it lower.
    static constexpr float kCruiseSpeed = 34;
    /// Standing still this long (s of game time) with the gas held counts as stuck.
    static constexpr float kStuckSeconds = 2.5f;
    /// How long a backing-out lasts (s of game time).
    static constexpr float kReverseSeconds = 4.0f;

    /// Where a plan's points came from.
    enum class RouteSource { None, Line, Road, NavMesh, Straight };

    explicit Autopilot(World& world);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// Decides this frame's input and presses due screen buttons (before the frame runs).
    void Tick();
    /// A campaign: the complete screen's "NextButton" leads on to the next level.
    void SetCampaign(bool on) { campaign_ = on; }
    /// Lets go of everything it holds.
    void Release();

    /// What it heads for now ("coupling zone", "checkpoint 2", "filling station", ...; "" when idle).
    const std::string& goal() const { return goalName_; }
    /// Where the current plan came from.
    RouteSource route() const { return source_; }
    /// Times it backed out after getting stuck.
    int reversals() const { return reversals_; }
    /// Screen buttons it pressed, by object name, in order.
    const std::vector<std::string>& pressed() const { return pressed_; }
    /// Plans made from the mini-map's route line, and in all.
    int linePlans() const { return linePlans_; }
    int plans() const { return plans_; }
    /// The parking driver (parking courses), once one was driven.
    const ParkingDriver* parking() const { return parking_.get(); }

private:
    struct Goal {
        std::string name;
        Vector3 position;
        /// Stop inside (zones, parking) rather than drive through.
        bool stop = false;
        /// Within this horizontal distance (m) it counts as there (zones use their box).
        float radius = 3;
        /// The zone's object, when the goal is a zone.
        const GameObject* zone = nullptr;
    };

    /// Drives the level in play (the gameplay scene).
    void Drive();
    /// Drives a parking course.
    void DriveParking(GameObject& truck, const LevelContent& level);
    /// A full-screen advert is up: true while it stands in the way.
    bool WatchAdvert();
    /// A new scene: nothing of the last one's plans or holds carries over.
    void OnSceneLoaded(const std::string& scene);
    bool PickGoal(GameObject& truck, Goal& goal);
    /// The content of the level in play, or null.
    const LevelContent* Level() const;
    /// Refreshes the zones and coins it sees, now and then.
    void Look();
    /// Takes the objective zones and coins of `level` from its content, once per level.
    void KnowLevel(const LevelContent* level);
    void Plan(Vector3 from, const Goal& goal);
    /// The mini-map's route to `to`, when the line leads there.
    bool LineRoute(Vector3 from, Vector3 to, std::vector<Vector3>& out);
    /// The route along a road of the level's environment, when the truck and the goal are both near one.
    bool RoadRoute(Vector3 from, Vector3 to, std::vector<Vector3>& out);
    LineRenderer* RouteLine();
    Vector3 Aim(Vector3 from, Vector3 forward);
    float CornerAngleAhead() const;
    void PressScreens();
    bool PressIn(GameObject* panel, const char* button);
    void Feed(float throttle, float brake, float steer, bool handbrake, bool filling, bool fillingPark);
    /// `p` lies inside `goal` (its zone's box less `margin`, or its radius).
    bool Arrived(const Goal& goal, Vector3 p, float margin) const;

    World& world_;
    std::string goalName_;
    Vector3 goalPos_;
    std::vector<Vector3> path_;
    RouteSource source_ = RouteSource::None;
    /// The route line led to the goal when the plan was made.
    bool plannedWithLine_ = false;
    /// The objective zone it heads for, once chosen.
    Ref<GameObject> goalZone_;
    /// Centre lines of the roads of `roadsOf_` (the environment in play).
    std::string roadsOf_;
    std::vector<std::vector<Vector2>> roads_;
    size_t next_ = 0;
    /// The first corner is a way round an obstacle.
    bool detour_ = false;
    double plannedAt_ = -1e9;
    double stillSince_ = -1;
    double reverseUntil_ = -1;
    float reverseSteer_ = 0;
    /// The back-up is part of a tight turn (ends once the aim is ahead).
    bool turning_ = false;
    int reversals_ = 0;
    int linePlans_ = 0, plans_ = 0;
    double nextScreenCheck_ = 0;
    bool holding_ = false;
    /// Until then it stands by for a station that has started (s of game time).
    double stationWait_ = -1;
    int parkSub_ = 0, oilSub_ = 0;
    /// "FillingPark" was down last tick (it counts when it goes down).
    bool parkButtonDown_ = false;
    /// Where the truck was at the last tick, to notice a respawn.
    Vector3 lastPos_;
    bool hasLastPos_ = false;
    std::vector<std::string> pressed_;
    /// The zones and coins that were there at the last look.
    std::vector<Ref<GameObject>> zones_, coins_;
    /// The level whose zones and coins it knows: its stations' zones ("FuelPark" ones, then
    /// "Park" ones), the passenger pick-up and drop-off, and its coins, in the order made.
    Ref<const LevelContent> knownLevel_;
    std::vector<Ref<GameObject>> levelZones_, levelCoins_;
    double nextLook_ = 0;
    bool campaign_ = false;
    MenuPilot menus_;
    int sceneSub_ = 0;
    std::unique_ptr<ParkingDriver> parking_;
};
