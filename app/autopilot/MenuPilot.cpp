/*
 * Each Tick past the pause asks Choose for one button name, resolves it through Pressable to a
 * live button, presses it and logs the name. Choose tests the screens in a fixed order, so a panel
 * lying over another screen is dealt with before what is beneath it. Both rely on name maps that
 * Index fills and Choose refreshes, so Choose must run before Pressable, as it does in Tick.
 */
#include "app/autopilot/MenuPilot.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/content/LevelDef.h"

namespace {

// Panels and buttons of "MenuScene" by their object names.
constexpr const char* kLoading = "LOADING";
constexpr const char* kMenuCanvas = "menuCanvas";
constexpr const char* kLevelCanvas = "levelSelectionCanvas";
constexpr const char* kVehicleCanvas = "dogSelectionCanvas";
constexpr const char* kParkingLocked = "errorParkingMode";
constexpr const char* kFreeLocked = "errorFreeMode";
constexpr const char* kParkingLockedClose = "ParkingLockedClose";
constexpr const char* kFreeLockedClose = "FreeLockedClose";

/// Panels that only stand in the way, with the button that closes each.
struct Closer {
    const char* panel;
    const char* button;
};
constexpr Closer kInTheWay[] = {
    {"PrivacyDialog", "AcceptPolicyButton"},
    {"notCash", "notCashOk"},
    {kParkingLocked, kParkingLockedClose},
    {kFreeLocked, kFreeLockedClose},
};
constexpr Closer kStrayPanels[] = {
    {"ExitDialog", "NoButton"},
    {"settingPannel", "SettingsBackButton"},
    {"StorePanel", "StoreCloseButton"},
};

}  // namespace

// Both references are kept, so the world and the list must outlive the pilot.
MenuPilot::MenuPilot(World& world, std::vector<std::string>& pressed) : world_(world), pressed_(pressed) {}

void MenuPilot::Reset() {
    // Clearing the flag forces a rebuild even when the new scene happens to hold as many objects
    // as the old one.
    indexed_ = false;
    modeLocked_ = false;
    objects_.clear();
    buttons_.clear();
    // A player takes in a new screen before touching it.
    nextPress_ = world_.time().unscaledTime() + kPause;
}

void MenuPilot::Wait() { nextPress_ = world_.time().unscaledTime() + kPause; }

void MenuPilot::Index() {
    objects_.clear();
    buttons_.clear();
    for (GameObject* obj : world_.AllObjects()) {
        // With duplicate names the first object stays, while the button map gathers every match so
        // that Pressable can pick one that is interactable.
        objects_.try_emplace(obj->name, Ref<GameObject>(obj));
        if (Button* b = obj->GetComponent<Button>()) buttons_[obj->name].emplace_back(b);
    }
    // Choose compares this count with the world's current one to notice that objects came or went.
    indexedObjects_ = world_.ObjectCount();
    indexed_ = true;
}

GameObject* MenuPilot::Shown(const std::string& name) const {
    const auto it = objects_.find(name);
    GameObject* obj = it == objects_.end() ? nullptr : it->second.get();
    return obj && obj->activeInHierarchy() ? obj : nullptr;
}

Button* MenuPilot::Pressable(const std::string& name) const {
    const auto it = buttons_.find(name);
    if (it == buttons_.end()) return nullptr;
    for (const Ref<Button>& b : it->second)
        if (Button* button = b.get(); button && button->IsInteractable()) return button;
    return nullptr;
}

std::string MenuPilot::ModeCard() const {
    // Without this override the saved mode's card would be chosen again after its locked panel
    // closes, and the panel could come back endlessly.
    if (modeLocked_) return "ChallangeModeButton";
    switch (PrefsManager::Mode()) {
        case GameMode::Parking: return "ParkingModeButton";
        case GameMode::Free: return "FreeModeButton";
        case GameMode::Challange: break;
    }
    return "ChallangeModeButton";
}

std::string MenuPilot::LevelButton(bool parking) const {
    const std::string prefix = parking ? "ParkingLevel" : "Level";
    const int count = parking ? kParkingLevels : kChallangeLevels;
    // A saved 0 becomes 1, and a value past the list becomes its last level. If 7 is unlocked but
    // buttons end at 5, the loop below steps down to 5. It stops at 1 even if that button is
    // absent, and Tick then presses nothing.
    int u = std::clamp(parking ? PrefsManager::GetParkingModeLevelLocking() : PrefsManager::GetLevelLocking(), 1, count);
    // A list built shorter than the content ends at its last button.
    while (u > 1 && !buttons_.count(prefix + std::to_string(u))) --u;
    return prefix + std::to_string(u);
}

std::string MenuPilot::Choose() {
    if (!indexed_ || world_.ObjectCount() != indexedObjects_) Index();
    // On its way to a level: hands off.
    if (Shown(kLoading)) return "";
    for (const Closer& c : kInTheWay)
        if (Shown(c.panel)) return c.button;
    if (Shown("dailyreward")) return Pressable("ClaimButton") ? "ClaimButton" : "DailyRewardClose";
    for (const Closer& c : kStrayPanels)
        if (Shown(c.panel)) return c.button;
    if (Shown(kVehicleCanvas)) return Pressable("Play") ? "Play" : "backBtn";
    if (Shown(kLevelCanvas)) {
        if (Shown("ParkingLevels")) return LevelButton(true);
        if (Shown("ObjectiveLevels")) return LevelButton(false);
        return "";
    }
    if (Shown(kMenuCanvas)) return Shown("ModeSelection") ? ModeCard() : "PlayButton";
    return "";
}

void MenuPilot::Tick() {
    const double now = world_.time().unscaledTime();
    if (now < nextPress_) return;
    const std::string name = Choose();
    if (name.empty()) return;
    Button* button = Pressable(name);
    // Not pressable yet (a button waking up, a panel opening): look again next frame.
    if (!button || !button->Press()) return;
    pressed_.push_back(name);
    // Set only after a successful press, and kept until Reset.
    if (name == kParkingLockedClose || name == kFreeLockedClose) modeLocked_ = true;
    // Only a successful press starts the pause: one at 10.0 s blocks the next until 10.4 s, while
    // a failed try is repeated on the next Tick.
    nextPress_ = now + kPause;
}
