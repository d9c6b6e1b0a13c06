#pragma once
// The vehicle's sense of the level (one per vehicle template): reacts to the
// tagged trigger volumes of the level content, fills the progress ring while
// the vehicle stands in a coupling or refinery zone, and couples the trailer
// at the start of levels that begin with one.
//
// A vehicle made of several colliders overlaps a volume with each of them;
// the reactions here count per volume, so entering runs once and standing in
// it counts once per physics step, however many of the vehicle's colliders
// are inside.

#include <cstdint>
#include <unordered_map>

#include "engine/core/Core.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Image;
class VehicleController;

class TriggerObject : public Component {
public:
    /// The "Attach" ring is full.
    static inline Event<> OnCarAttach;
    /// The "FuelPark" ring is full.
    static inline Event<> OnOilRefinery;
    /// The "Park" ring is full.
    static inline Event<> OnParkRefinery;

    /// Fill added per physics step standing in a "Park" / "FuelPark" zone, and in an "Attach" zone.
    static constexpr float kRefineryFillStep = 0.2f;
    static constexpr float kAttachFillStep = 0.05f;

    /// Where a trailer sits relative to the vehicle (its local pose under the vehicle).
    struct TrailerPlacement {
        Vector3 localPosition;
        Quaternion localRotation = Quaternion::identity;
    };

    /// First trailer: a child of the vehicle with its own Rigidbody and Trailer.
    Ref<GameObject> trailerBody;
    /// Optional second trailer, coupled behind the first.
    Ref<GameObject> secondTrailer;
    /// Recorded at the first frame; used to straighten the trailers after a respawn.
    TrailerPlacement positionOfTrailer, positionOfTrailer2;
    /// The level starts with the trailer coupled; set by LevelManger before the first frame.
    bool isTrailer = true;
    /// Coin pick-up effect (particles and sound).
    Ref<GameObject> coinEffect;
    /// Bonus-ring pick-up effect.
    Ref<GameObject> CheckpointEffect;
    /// Pointer arrow above the vehicle.
    Ref<GameObject> arrow;
    /// The tanker's valve, with its Animator.
    Ref<GameObject> truckKnob;
    /// Water splash effects switched by the scenery.
    Ref<GameObject> water, waterTrailer;
    /// The vehicle's own, fetched at the first frame.
    Ref<VehicleController> vehicleController;
    /// The progress ring, taken from LevelManger at the first frame.
    Ref<Image> attachFiller;
    /// The destination was reached.
    bool isStop = false;
    /// The destination can still be reached (cleared on the first arrival).
    bool IsOnce = true;
    /// The zone sound has played.
    bool soundOnce = false;

    void Validate(std::vector<std::string>& missing) const override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Couples `secondTrailer` behind the first and frames both.
    void AttachSecondTrailer();
    /// Flight starts: the trailer goes, the vehicle floats.
    void ChangeToFly();
    /// Flight ends: the trailer is back.
    void ChangeToGround();
    /// Switches the vehicle's own object off.
    void OffAllSoubnds();

private:
    struct Overlap {
        int colliders = 0;
        uint64_t lastStayStep = UINT64_MAX;
        bool spent = false;  // its ring completed; the volume is on its way out
    };

    Routine AttachTrailerAtStart();
    /// One physics step standing in a zone: fill by `fillStep`, or raise `full` once the ring is full.
    void FillZone(GameObject& volume, float fillStep, Event<>& full);
    void SetFill(float amount);
    void ShowRing(bool on);
    void PlayZoneSound();
    void KinematicTrue();
    void OffCamera();

    // Volumes the vehicle overlaps, by the number of its colliders inside.
    std::unordered_map<const GameObject*, Overlap> overlaps_;
    // The zone's progress, kept here so a zone fills even without a ring on screen.
    float fill_ = 0;
};
