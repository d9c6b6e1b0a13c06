#pragma once
// A security-scan checkpoint of a parking level, on the zone's trigger volume
// (the zone also has a mesh renderer, a box collider and, as its first child,
// the scanner effect). Standing in the zone fills the gauge; a full gauge
// catches the truck once: it is held on playerPosition while the guard walks
// his path around it, until the path's end calls FinishSecurityScan, which
// releases the truck and opens the gate. The guard path's waypoint events may
// stop the guard for a while with Pause.

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Collider;
class Image;

class TriggerParking : public Component {
public:
    /// Gauge fill added per physics step by each collider tagged "Player" in the zone (0..1 gauge).
    static constexpr float kFillStep = 0.01f;
    /// Wait from the catch to the guard's first step (s, game time).
    static constexpr float kGuardStartDelay = 0.1f;

    /// The fill gauge (fill amount 0..1).
    Ref<Image> image;
    /// The truck has been caught for scanning.
    bool isPark = false;
    /// Where the truck is held during the scan.
    Ref<GameObject> playerPosition;
    /// The guard: an Animator with the bool "walk" and a PathFollower.
    Ref<GameObject> securityGuard;
    /// The gate: an Animator with the bool "Open".
    Ref<GameObject> gate;
    /// The truck, taken when the scan starts.
    Ref<GameObject> player;

    void Validate(std::vector<std::string>& missing) const override;
    void OnTriggerStay(Collider& other) override;

    /// The guard starts walking his path, kGuardStartDelay s after the catch.
    Routine SecurityScan();
    /// The guard's path is done: the truck and its trailer are released and the gate opens.
    void FinishSecurityScan();
    /// Stops the guard; with `seconds` > 0 he walks on after that many seconds of game time, else he
    /// stays until the next Pause with a positive time. A pending walk-on is replaced.
    void Pause(float seconds);

private:
    void Catch(Collider& other);
    void Walk(bool on);
};
