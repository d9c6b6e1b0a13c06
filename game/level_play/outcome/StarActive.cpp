#include "game/level_play/outcome/StarActive.h"

void StarActive::OnEnable() {
    Invoke("HideStar", [this] {
        if (GameObject* star = Star.get()) star->SetActive(false);
    }, 0.5f);
}

void StarActive::OnDisable() {
    // A hide still pending from this opening must not take the star from the next one.
    CancelInvoke("HideStar");
    if (GameObject* star = Star.get()) star->SetActive(true);
}
