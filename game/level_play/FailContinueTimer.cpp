#include "game/level_play/FailContinueTimer.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class W>
void Show(const Ref<W>& widget, bool on) {
    if (widget) widget->gameObject().SetActive(on);
}
}  // namespace

void FailContinueTimer::Start() {
    if (FillerBar) FillerBar->SetFillAmount(1);
}

void FailContinueTimer::OnEnable() {
    if (FillerBar) FillerBar->SetFillAmount(1);
    timeforcontinue = kOfferTime;
    // An offer that already ran out in this scene stays withdrawn; its panel keeps the
    // other buttons so a second showing is never a dead end.
    Show(Native.get(), isEnd);
    Show(buttons.get(), isEnd);
}

void FailContinueTimer::Update() {
    if (isEnd) return;
    timeforcontinue -= time().deltaTime();
    const int shown = Mathf::RoundToInt(timeforcontinue);
    if (CounterText) CounterText->text = std::to_string(shown);
    if (FillerBar) FillerBar->SetFillAmount(timeforcontinue / kOfferTime);
    if (shown <= 0) {
        isEnd = true;
        Show(Missedtext, true);
        Show(FillerBar, false);
        Show(CounterText, false);
        Show(Button_.get(), false);
        Invoke("OffIt", [this] { OffIt(); }, 1.0f);
    }
}

void FailContinueTimer::OffIt() {
    Show(MainImage.get(), false);
    Show(Native.get(), true);
    Show(buttons.get(), true);
    time().SetTimeScale(0);
}
