/*
 * Ends a passenger trip: a full ring shows the fade picture and asks the UI to complete the level,
 * unless an open panel makes CanHandOver hold it back.
 */
#include "game/level_play/objectives/ContinueEnd.h"

#include "game/level_play/outcome/UIManagerObject.h"

void ContinueEnd::Validate(std::vector<std::string>& missing) const {
    Require(missing, "continueImage", continueImage);
    Require(missing, "fade", fade);
    Require(missing, "controller", controller);
}

void ContinueEnd::OnitAgain() {
    if (GameObject* after = controller.get()) after->SetActive(true);
}

bool ContinueEnd::CanHandOver() const {
    const UIManagerObject* ui = UIManagerObject::instance.get();
    return !ui || !ui->isAnyPanel;
}

// The passenger is dropped off.
void ContinueEnd::RingFull() {
    if (GameObject* picture = fade.get()) picture->SetActive(true);
    ShowRing(false);
    // The zone object stays active here, so clearing isOnce is what keeps the next physics step
    // from handing over again.
    isOnce = false;
    Invoke("OnitAgain", [this] { OnitAgain(); }, 1.0f);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(2);
}
