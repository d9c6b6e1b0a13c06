#pragma once
// Sits on the root of every level content (and the free-roam content): the
// level as its file described it, and the objects built from it, so the level
// manager and tests find the start marker and objectives without searching.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "scenes/content/LevelDef.h"

class LevelContent : public Component {
public:
    LevelDef def;
    // Handles, not pointers: zones and coins are destroyed while the level is played.
    Ref<GameObject> playerposition;
    /// The coupling zone ("Attach"), or null in levels that start coupled (and once it is used).
    Ref<GameObject> attach;
    /// Where the vehicle reappears after the coupling cut-scene, or null.
    Ref<GameObject> truckPosition;
    /// The destination ("Finish"), or null.
    Ref<GameObject> finish;
    /// Parking levels: the bay's marker (its centre, facing the way in) and the trigger volume
    /// at its far end that the ParkingPointHandler sits on.
    Ref<GameObject> parkingSpot, parkingTrigger;
    /// Parking levels: every hurdle (each carries its ParkingHurdle), in the file's order.
    std::vector<Ref<GameObject>> hurdles;
    /// Parking levels with a security scan: the zone (with its TriggerParking), the guard and the gate.
    Ref<GameObject> scanZone, securityGuard, gate;
    /// The checkpoint chain in driving order.
    std::vector<Ref<GameObject>> checkpoints;
    /// Parent of the coins, or null.
    Ref<GameObject> coins;
    /// The refinery stations ("Station NN", each carrying its station component), in driving order.
    std::vector<Ref<GameObject>> stations;
    /// Passenger levels: the pick-up and drop-off zones, or null.
    Ref<GameObject> passengerPickup, passengerDropoff;

    void Validate(std::vector<std::string>& missing) const override {
        Require(missing, "playerposition", playerposition);
    }
};
