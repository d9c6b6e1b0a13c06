#include "scenes/LoadingProgressBar.h"

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"

void LoadingProgressBar::OnEnable() {
    // The screen may open a frame before the load starts: begin empty, not at the last load's end.
    if (Image* b = bar.get()) b->SetFillAmount(0);
}

void LoadingProgressBar::Update() {
    Image* b = bar.get();
    const SceneLoader* l = loader.get();
    if (b && l) b->SetFillAmount(l->progress());
}
