/*
 * Hides Star half a second after enabling and turns it back on when disabled, ready for the next
 * opening.
 */
#include "game/level_play/outcome/StarActive.h"

void StarActive::OnEnable() {
    Invoke("HideStar", [this] {
        if (GameObject* star = Star.get()) star->SetActive(false);
    }, 0.5f);
}

void StarActive::Validate(std::vector<std::string>& missing) const { Require(missing, "Star", Star); }

void StarActive::OnDisable() {
    if (GameObject* star = Star.get()) star->SetActive(true);
}
