#include "game/level_play/objectives/ContinueEnd.h"

#include "game/level_play/outcome/UIManagerObject.h"

void ContinueEnd::OnitAgain() {
    if (GameObject* after = controller.get()) after->SetActive(true);
}

// The passenger is dropped off.
void ContinueEnd::RingFull() {
    droppedOff_ = true;
    if (GameObject* picture = fade.get()) picture->SetActive(true);
    ShowRing(false);
    isOnce = false;
    Invoke("OnitAgain", [this] { OnitAgain(); }, 1.0f);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(2);
}
