/*
 * Runs the pick-up as a chain of trigger callbacks. Entering empties and shows the ring, each
 * physics step inside adds to it, leaving resets it, and a full ring calls Boarded, which switches
 * this zone off and leads on to the drop-off. The ring's own fill amount is the only progress
 * kept. inside_ counts the vehicle's colliders, so that only the first one in and the last one out
 * change the state.
 */
#include "game/level_play/Continue.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/level_play/DrawMapPath.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/UIManagerObject.h"
#include "sdk/constraints/LookAtConstraint.h"

namespace {
void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}
void ShowRing(const Ref<Image>& ring, bool on) {
    if (Image* image = ring.get()) image->gameObject().SetActive(on);
}
void SetFill(const Ref<Image>& ring, float fill) {
    if (Image* image = ring.get()) image->SetFillAmount(fill);
}
// With no ring assigned this stays 0, so the passenger never boards.
float Fill(const Ref<Image>& ring) { return ring ? ring->fillAmount() : 0.0f; }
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

void Continue::Start() {
    isOnce = true;
    SetFill(continueImage, 0);
    Invoke("OnIt", [this] { OnIt(); }, 0.2f);
    ShowRing(continueImage, false);
}

// Boarding switches the zone off while the vehicle is still inside, so the count is cleared here
// rather than left for exits to bring down.
void Continue::OnDisable() { inside_ = 0; }

void Continue::OnIt() { PointPlayerArrowAt(gameObject()); }

void Continue::FadeOffImage() { Show(FadeImage, false); }

void Continue::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (inside_++ > 0) return;  // another collider of the vehicle is already inside
    isOnce = true;
    SetFill(continueImage, 0);
    ShowRing(continueImage, true);
    ShowMarker(gameObject(), false);
}

void Continue::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !isOnce) return;
    const uint64_t step = world().Service<PhysicsWorld>().stepCount();
    if (step == lastStep_) return;
    lastStep_ = step;
    // 1 / 0.3 gives about 3.3 s to fill; a 0.02 s step adds 0.006. The step check above keeps a
    // vehicle with three colliders inside from filling three times as fast.
    SetFill(continueImage, Fill(continueImage) + kFillPerSecond * time().deltaTime());
    if (Fill(continueImage) >= 1) Boarded();
}

void Continue::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The inside_ > 0 test keeps an exit that comes after OnDisable cleared the count from taking
    // it below zero.
    if (inside_ > 0 && --inside_ > 0) return;  // still partly inside
    isOnce = false;
    ShowRing(continueImage, false);
    SetFill(continueImage, 0);
    ShowMarker(gameObject(), true);
}

void Continue::Boarded() {
    isOnce = false;
    if (GameObject* dropOff = controller.get()) {
        dropOff->SetActive(true);
        PointPlayerArrowAt(*dropOff);
        // The mini-map route leads to the drop-off too.
        if (DrawMapPath* route = DrawMapPath::instance.get()) route->UpdateTarget(dropOff);
    }
    gameObject().SetActive(false);
    ShowRing(continueImage, false);
    Show(FadeImage, true);
    Invoke("FadeOffImage", [this] { FadeOffImage(); }, 3.0f);
    Show(pessanger, false);
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        ui->ShowCustomDialog("Good ! now Go to Destination point to drop Pessanger", 10);
}
