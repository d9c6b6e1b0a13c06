#pragma once
// What the passenger zones share: standing in the zone (tag "Player") fills a
// ring at 0.3 per second of game time, leaving it empties the ring, and a full
// ring hands over to the zone (RingFull).

#include <cstdint>

#include "engine/core/Core.h"

class Collider;
class Image;

class PassengerStop : public Component {
public:
    /// Ring fill per second of game time in the zone.
    static constexpr float kFillPerSecond = 0.3f;

    /// The fill ring.
    Ref<Image> continueImage;
    /// Switched on when the ring is full (at once at the pick-up, 1 s later at the drop-off).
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

protected:
    /// The ring has filled while the player stood in the zone.
    virtual void RingFull() = 0;
    /// A full ring may hand over now; until then it stays full while the player waits in the zone.
    virtual bool CanHandOver() const { return true; }

    void ShowRing(bool on);

private:
    void SetFill(float fill);
    float fill() const;
    int inside_ = 0;             // the player's colliders inside
    uint64_t lastStep_ = ~0ull;  // one fill per physics step, however many colliders stay
};

/// Shared by the passenger zones: turns the player vehicle's arrow toward `target` and shows it.
void PointPlayerArrowAt(GameObject& target);
