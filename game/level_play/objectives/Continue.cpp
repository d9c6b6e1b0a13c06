/*
 * Turns a full pick-up ring into the second half of the trip by bringing the drop-off zone to life
 * and retiring this one. The base class does the counting and calls RingFull once the ring is
 * full.
 */
#include "game/level_play/objectives/Continue.h"

#include "game/common/ShowObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/DrawMapPath.h"

void Continue::Validate(std::vector<std::string>& missing) const {
    Require(missing, "continueImage", continueImage);
    Require(missing, "FadeImage", FadeImage);
    Require(missing, "controller", controller);
    Require(missing, "pessanger", pessanger);
}

void Continue::Start() {
    PassengerStop::Start();
    // OnIt runs once, and PointPlayerArrowAt does nothing if the level manager has no arrow at
    // that moment; the delay leaves 0.2 s for one to appear.
    Invoke("OnIt", [this] { OnIt(); }, 0.2f);
}

void Continue::FadeOffImage() { Show(FadeImage, false); }

// The passenger boards.
void Continue::RingFull() {
    isOnce = false;
    if (GameObject* dropOff = controller.get()) {
        dropOff->SetActive(true);
        PointPlayerArrowAt(*dropOff);
        // The mini-map route leads to the drop-off too.
        if (DrawMapPath* route = DrawMapPath::instance.get()) route->UpdateTarget(dropOff);
    }
    gameObject().SetActive(false);
    ShowRing(false);
    Show(FadeImage, true);
    Invoke("FadeOffImage", [this] { FadeOffImage(); }, 3.0f);
    Show(pessanger, false);
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        ui->ShowCustomDialog("Good ! now Go to Destination point to drop Pessanger", 10);
}
