#pragma once
// The autopilot's way through "MenuScene" to a level, as a player goes: it
// looks at what is shown and presses one button at a time by its object
// name, only buttons that are shown and can be pressed, with a short pause
// between presses (real time, so it also works while a screen stops game
// time).
//
// What it presses, the first that applies:
//   a loading screen is up              nothing (the level is on its way)
//   the privacy dialog                  "AcceptPolicyButton"
//   the not-enough-coins notice         "notCashOk"
//   a locked mode's panel               its close button; then the objective list
//   the daily reward                    "ClaimButton" while shown, else "DailyRewardClose"
//   the exit dialog, settings, store    "NoButton", "SettingsBackButton", "StoreCloseButton"
//   the vehicle screen                  "Play" if the shown vehicle is open, else "backBtn"
//   a level list                        the newest unlocked level: "Level<U>" (U = "UNLOCKLEVEL")
//                                       or "ParkingLevel<U>" ("UNLOCKLEVELPARKINGMODE"),
//                                       clamped to the list
//   mode selection                      the saved mode's card: "ChallangeModeButton",
//                                       "ParkingModeButton" or "FreeModeButton"
//   the main canvas                     "PlayButton"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

class Button;
class GameObject;
class World;

class MenuPilot {
public:
    /// Real seconds between two presses, and before the first one on a new scene.
    static constexpr double kPause = 0.4;

    /// Every press is appended to `pressed` (object names).
    MenuPilot(World& world, std::vector<std::string>& pressed);

    /// Before each frame in "MenuScene".
    void Tick();
    /// A new scene: look again before pressing.
    void Reset();
    /// Something stood in the way (an advert): the next press waits a pause from now.
    void Wait();

    /// The button it would press now ("" when it waits), for tests and messages.
    std::string Choose();

private:
    /// Objects and buttons of the scene by name (inactive ones too), rebuilt when the scene changed.
    void Index();
    GameObject* Shown(const std::string& name) const;
    Button* Pressable(const std::string& name) const;
    /// The card of the saved mode, or the objective list once a locked mode sent it back.
    std::string ModeCard() const;
    std::string LevelButton(bool parking) const;

    World& world_;
    std::vector<std::string>& pressed_;
    std::unordered_map<std::string, Ref<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<Ref<Button>>> buttons_;
    size_t indexedObjects_ = 0;
    bool indexed_ = false;
    double nextPress_ = 0;
    /// A locked mode's panel was closed: the objective list it is.
    bool modeLocked_ = false;
};
