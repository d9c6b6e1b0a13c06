/*
 * Runs a timed fill: OnEnable fetches the image, Update advances a counter and the fill together
 * until the counter reaches `endpoint`, and OnDisable resets both for the next showing.
 */
#include "game/menus/FillBar.h"

#include "engine/ui/Image.h"

void FillBar::OnEnable() {
    Transform& t = transform();
    image = t.childCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<Image>() : nullptr;
}

void FillBar::Update() {
    // The last step may overshoot `endpoint` by part of a frame; with the default 50 the bar moves
    // for about 0.83 s.
    if (stratpoint >= endpoint) return;
    const float dt = time().deltaTime();
    stratpoint += dt * 60;
    if (Image* i = image.get()) i->SetFillAmount(i->fillAmount() + dt * fillPerSecond());
}

void FillBar::OnDisable() {
    if (Image* i = image.get()) i->SetFillAmount(0);
    stratpoint = 0;
}
