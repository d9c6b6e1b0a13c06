#pragma once
// Passenger pick-up zone: standing in it (tag "Player") fills a ring at 0.3
// per second of game time; when it is full the passenger boards, the drop-off
// zone comes on and the arrow and the mini-map route lead there.

#include <cstdint>

#include "engine/core/Core.h"

class Collider;
class Image;

class Continue : public Component {
public:
    /// Ring fill per second of game time in the zone.
    static constexpr float kFillPerSecond = 0.3f;

    /// The fill ring.
    Ref<Image> continueImage;
    /// Fade picture shown for 3 s when the passenger boards.
    Ref<GameObject> FadeImage;
    /// The drop-off zone's object.
    Ref<GameObject> controller;
    /// The waiting passenger.
    Ref<GameObject> pessanger;
    /// Filling is allowed (the player is in the zone and the ring is not yet full).
    bool isOnce = false;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Points the vehicle's arrow at this zone and shows it.
    void OnIt();
    void FadeOffImage();

private:
    void Boarded();
    int inside_ = 0;          // the player's colliders inside
    uint64_t lastStep_ = ~0ull;  // one fill per physics step, however many colliders stay
};

/// Shared by the passenger zones: turns the player vehicle's arrow toward `target` and shows it.
void PointPlayerArrowAt(GameObject& target);
