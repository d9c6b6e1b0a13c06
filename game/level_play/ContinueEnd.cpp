/*
 * Fills a ring by the same rules as the pick-up zone, but finishes for good. This code leaves the
 * zone active after a full ring, so droppedOff_ is what stops a second run. DroppedOff starts two
 * delays side by side: 1 s until controller is switched on and 2 s until the level completes.
 */
#include "game/level_play/ContinueEnd.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/level_play/Continue.h"
#include "game/level_play/UIManagerObject.h"

namespace {
void ShowRing(const Ref<Image>& ring, bool on) {
    if (Image* image = ring.get()) image->gameObject().SetActive(on);
}
void SetFill(const Ref<Image>& ring, float fill) {
    if (Image* image = ring.get()) image->SetFillAmount(fill);
}
float Fill(const Ref<Image>& ring) { return ring ? ring->fillAmount() : 0.0f; }
void ShowMarker(GameObject& zone, bool on) {
    if (zone.transform().childCount() > 0) zone.transform().GetChild(0)->gameObject().SetActive(on);
}
}  // namespace

void ContinueEnd::Start() {
    isOnce = true;
    SetFill(continueImage, 0);
    ShowRing(continueImage, false);
}

void ContinueEnd::OnDisable() { inside_ = 0; }

void ContinueEnd::OnIt() { PointPlayerArrowAt(gameObject()); }

void ContinueEnd::OnitAgain() {
    if (GameObject* after = controller.get()) after->SetActive(true);
}

void ContinueEnd::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // inside_ is raised before droppedOff_ is looked at, so entries and exits stay paired even
    // after the drop-off.
    if (inside_++ > 0 || droppedOff_) return;  // one passenger, one drop-off
    isOnce = true;
    SetFill(continueImage, 0);
    ShowRing(continueImage, true);
    ShowMarker(gameObject(), false);
}

void ContinueEnd::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !isOnce) return;
    const uint64_t step = world().Service<PhysicsWorld>().stepCount();
    if (step == lastStep_) return;
    lastStep_ = step;
    SetFill(continueImage, Fill(continueImage) + kFillPerSecond * time().deltaTime());
    if (Fill(continueImage) >= 1) DroppedOff();
}

void ContinueEnd::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Only the last collider out resets the ring; the first test stops the count from going below
    // zero.
    if (inside_ > 0 && --inside_ > 0) return;
    isOnce = false;
    ShowRing(continueImage, false);
    SetFill(continueImage, 0);
    if (!droppedOff_) ShowMarker(gameObject(), true);
}

void ContinueEnd::DroppedOff() {
    droppedOff_ = true;
    if (GameObject* picture = fade.get()) picture->SetActive(true);
    ShowRing(continueImage, false);
    // Clearing isOnce ends the filling, and OnTriggerEnter does not set it again once droppedOff_
    // is true.
    isOnce = false;
    Invoke("OnitAgain", [this] { OnitAgain(); }, 1.0f);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(2);
}
