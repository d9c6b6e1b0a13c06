/*
 * Advances a percentage by frame time and mirrors it on a slider and a label, with OnEnable
 * resetting all three.
 */
#include "game/menus/LoadingProgress.h"

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void LoadingProgress::OnEnable() {
    time().SetTimeScale(1);
    if (Slider* s = slider.get()) s->SetValue(0);
    if (Text* t = ShowLoadingAmount.get()) t->text = "0%";
    loadingProgress = 0;
}

void LoadingProgress::Update() {
    loadingProgress += time().deltaTime() * static_cast<float>(multiplaxer);
    // At 25.2 the slider gets 0.252 and the label "25%"; exactly 100 is still drawn, and only a
    // higher value hides the object.
    if (loadingProgress <= 100) {
        if (Slider* s = slider.get()) s->SetValue(loadingProgress / 100);
        if (Text* t = ShowLoadingAmount.get()) t->text = std::to_string(static_cast<int>(loadingProgress)) + "%";
    } else {
        gameObject().SetActive(false);
    }
}
