/*
 * Runs a continue offer down frame by frame, then swaps it for the panel's other buttons. Update
 * does the counting and, at the end, sets isEnd and schedules OffIt, which finishes the swap and
 * stops time. OnEnable refills the time on each showing but leaves isEnd alone, so that flag alone
 * decides whether the offer or the other buttons appear.
 */
#include "game/level_play/outcome/FailContinueTimer.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/ShowObject.h"

void FailContinueTimer::Start() {
    if (FillerBar) FillerBar->SetFillAmount(1);
}

void FailContinueTimer::Validate(std::vector<std::string>& missing) const {
    Require(missing, "FillerBar", FillerBar);
    Require(missing, "CounterText", CounterText);
    Require(missing, "Missedtext", Missedtext);
    Require(missing, "Button_", Button_);
    Require(missing, "buttons", buttons);
}

void FailContinueTimer::OnEnable() {
    if (FillerBar) FillerBar->SetFillAmount(1);
    timeforcontinue = kOfferTime;
    // An offer that already ran out in this scene stays withdrawn; its panel keeps the
    // other buttons so a second showing is never a dead end.
    Show(Native, isEnd);
    Show(buttons, isEnd);
}

void FailContinueTimer::Update() {
    if (isEnd) return;
    timeforcontinue -= time().deltaTime();
    // Rounding ends the offer early: 0.5 s left already rounds to 0, so it closes after about 4.5
    // s.
    const int shown = Mathf::RoundToInt(timeforcontinue);
    if (CounterText) CounterText->text = std::to_string(shown);
    if (FillerBar) FillerBar->SetFillAmount(timeforcontinue / kOfferTime);
    if (shown <= 0) {
        // Set before OffIt is scheduled, so the next Update returns at once and OffIt is queued
        // only once.
        isEnd = true;
        Show(Missedtext, true);
        Show(FillerBar, false);
        Show(CounterText, false);
        Show(Button_, false);
        Invoke("OffIt", [this] { OffIt(); }, 1.0f);
    }
}

void FailContinueTimer::OffIt() {
    Show(MainImage, false);
    Show(Native, true);
    Show(buttons, true);
    time().SetTimeScale(0);
}
