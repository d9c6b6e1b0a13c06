#include "game/level_play/hud/TimeController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/PrefsManager.h"

std::string TimeController::ElapsedText(float totalTime) {
    const int whole = static_cast<int>(totalTime);
    const int seconds = whole % 60;
    const int minutes = whole / 60;
    std::string text = minutes >= 1 ? "0" : "";
    text += std::to_string(static_cast<int>(std::fabs(totalTime / 60.0f)));
    text += " : ";
    if (seconds < 10) text += "0";
    return text + std::to_string(seconds);
}

void TimeController::Start() {
    freeRoam_ = PrefsManager::Rules().hasFreeRoamClock;
    if (freeRoam_) timeToCompleteLevel = static_cast<float>(timeForFreeCoin);
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::Update() {
    // Shown as it stood at the start of the frame.
    const std::string shown = Timer::TimeText(timeToCompleteLevel);
    if (timeToCompleteLevel >= 0 && !isGamePaused) {
        const float dt = time().deltaTime();
        timeToCompleteLevel -= dt;
        totalTime += dt;
    }

    if (timeToCompleteLevel <= kWarningTime && !isplayerwarning && !freeRoam_ && !isrewardAlready) {
        if (timecounterText) {
            timecounterText->color = Color::red;
            if (Animator* anim = timecounterText->GetComponent<Animator>()) anim->SetEnabled(true);
        }
        // While an overlay is open something else may recolour the counter, so the
        // warning is applied again each frame until it can be latched.
        const UIManagerObject* ui = UIManagerObject::instance.get();
        if (!ui || !ui->isAnyPanel) isplayerwarning = true;
    }

    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (TimeUptext) {
            TimeUptext->gameObject().SetActive(true);
            TimeUptext->text = Timer::kTimeUpLine;
        }
        if (freeRoam_) {
            if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowTimeUpAfter(2, kTimeUpStatment);
        }
        isTimeOver = true;
    }

    if (timecounterText) timecounterText->text = shown;

    const int whole = static_cast<int>(totalTime);
    showseconds = whole % 60;
    showmint = whole / 60;
    valueShow = (showseconds < 10 ? "0" : "") + std::to_string(showseconds);
    if (timeOnLevelComplete) timeOnLevelComplete->text = ElapsedText(totalTime);
}

void TimeController::Extend(float seconds) {
    isplayerwarning = false;
    isrewardAlready = true;
    timeToCompleteLevel += seconds;
    // Extended after running out (the time-up dialog's button): the clock is live again,
    // so it must be able to run out again and no longer say that time is up.
    if (isTimeOver && timeToCompleteLevel >= 0) Rearm();
    newcolor_r = Color::black.r;
    newcolor_g = Color::black.g;
    newcolor_b = Color::black.b;
    newcolor_a = Color::black.a;
    // The animator is left as it is: an extension only recolours.
    if (timecounterText) timecounterText->color = Color{newcolor_r, newcolor_g, newcolor_b, newcolor_a};
}

void TimeController::TimeReward() { Extend(120); }

void TimeController::TimeReward60Sec() { Extend(60); }

void TimeController::starton_failtime() {
    // Unlike an extension, the restart leaves the time-up line as it is.
    timeToCompleteLevel = 10;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::Rearm() {
    isTimeOver = false;
    if (TimeUptext) TimeUptext->gameObject().SetActive(false);
}

void TimeController::Validate(std::vector<std::string>& missing) const {
    Require(missing, "timecounterText", timecounterText);
    Require(missing, "TimeUptext", TimeUptext);
    Require(missing, "timeOnLevelComplete", timeOnLevelComplete);
}
