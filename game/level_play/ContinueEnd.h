#pragma once
// Passenger drop-off zone: standing in it (tag "Player") fills a ring at 0.3
// per second of game time; when it is full the level completes 2 s later.

#include <cstdint>

#include "engine/core/Core.h"

class Collider;
class Image;

class ContinueEnd : public Component {
public:
    static constexpr float kFillPerSecond = 0.3f;

    /// The fill ring.
    Ref<Image> continueImage;
    /// Fade picture shown at the drop-off.
    Ref<GameObject> fade;
    /// Switched on 1 s after the drop-off.
    Ref<GameObject> controller;
    /// Filling is allowed (the player is in the zone and the ring is not yet full).
    bool isOnce = false;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Points the vehicle's arrow at this zone and shows it.
    void OnIt();
    /// Switches `controller` on.
    void OnitAgain();

private:
    void DroppedOff();
    bool droppedOff_ = false;  // a second entry after the drop-off changes nothing
    int inside_ = 0;
    uint64_t lastStep_ = ~0ull;
};
