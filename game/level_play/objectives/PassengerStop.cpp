/*
 * Fills a ring while the player's vehicle is in the zone and hands over through RingFull. The
 * trigger callbacks share inside_, a count of the vehicle's tagged colliders, so the ring starts
 * with the first one in and is cleared with the last one out. isOnce gates the filling, and
 * RingFull has to clear it to stop further hand-overs.
 */
#include "game/level_play/objectives/PassengerStop.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/common/SceneNames.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "sdk/constraints/LookAtConstraint.h"

namespace {
void ShowMarker(GameObject& zone, bool on) {
    if (zone.transform().childCount() > 0) zone.transform().GetChild(0)->gameObject().SetActive(on);
}
}  // namespace

void PointPlayerArrowAt(GameObject& target) {
    LevelManger* manager = LevelManger::instance.get();
    GameObject* arrow = manager ? manager->ArrowSelectedPlayer.get() : nullptr;
    if (!arrow) return;
    // The arrow rides on the moving vehicle, so it keeps turning toward the zone.
    LookAtConstraint* look = arrow->GetComponent<LookAtConstraint>();
    if (!look) look = arrow->AddComponent<LookAtConstraint>();
    look->SetSources({ConstraintSource(&target.transform(), 1)});
    look->constraintActive = true;
    arrow->SetActive(true);
    look->Apply();
}

void PassengerStop::Start() {
    isOnce = true;
    SetFill(0);
    ShowRing(false);
}

// A zone switched off with the vehicle inside may get no exit calls. A count left above 0 would
// make the next entry look like a second collider and skip the restart.
void PassengerStop::OnDisable() { inside_ = 0; }

void PassengerStop::OnIt() { PointPlayerArrowAt(gameObject()); }

void PassengerStop::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    if (inside_++ > 0) return;  // another collider of the vehicle is already inside
    isOnce = true;
    SetFill(0);
    ShowRing(true);
    ShowMarker(gameObject(), false);
}

void PassengerStop::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player) || !isOnce) return;
    // Stay is reported per collider, so the step number lets one report through. With four
    // colliders and 0.02 s steps the fill grows by 0.3 * 0.02 = 0.006, not 0.024.
    const uint64_t step = world().Service<PhysicsWorld>().stepCount();
    if (step == lastStep_) return;
    lastStep_ = step;
    SetFill(fill() + kFillPerSecond * time().deltaTime());
    // When CanHandOver refuses, isOnce stays set, so the test is repeated on later steps while the
    // vehicle waits.
    if (fill() >= 1 && CanHandOver()) RingFull();
}

void PassengerStop::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    if (inside_ > 0 && --inside_ > 0) return;  // still partly inside
    isOnce = false;
    ShowRing(false);
    SetFill(0);
    ShowMarker(gameObject(), true);
}

void PassengerStop::ShowRing(bool on) {
    Show(continueImage, on);
}

void PassengerStop::SetFill(float fill) {
    if (Image* image = continueImage.get()) image->SetFillAmount(fill);
}

// The image itself stores the progress; without one the fill reads 0 and the ring cannot become
// full.
float PassengerStop::fill() const { return continueImage ? continueImage->fillAmount() : 0.0f; }
