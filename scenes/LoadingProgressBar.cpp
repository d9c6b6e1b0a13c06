#include "scenes/LoadingProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

std::string LoadingProgressBar::PercentText(float progress) {
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    return "Loading " + std::to_string(static_cast<int>(std::lround(p * 100.0f))) + "%";
}

void LoadingProgressBar::OnEnable() {
    // The screen may open a frame before the load starts: begin empty, not at the last load's end.
    if (Image* b = bar.get()) b->SetFillAmount(0);
    if (Text* t = percentText.get()) t->text = PercentText(0);
}

void LoadingProgressBar::Update() {
    const SceneLoader* l = loader.get();
    if (!l) return;
    if (Image* b = bar.get()) b->SetFillAmount(l->progress());
    if (Text* t = percentText.get(); t && l->isLoading()) t->text = PercentText(l->progress());
}
