#include "game/level_play/hud/Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/PrefsManager.h"

std::string Timer::TimeText(float t) {
    const int minutes = static_cast<int>(std::fabs(t / 60.0f));
    // The countdown stops within one frame (at most a third of a second) below 0, which
    // truncates to 0; a negative start value from the scene must not print "-5" either.
    const int seconds = std::max(0, static_cast<int>(t) % 60);
    std::string text = "0" + std::to_string(minutes) + ":";
    if (seconds < 10) text += "0";
    return text + std::to_string(seconds);
}

void Timer::Start() {
    freeRoam_ = !PrefsManager::Rules().hasLevelTimer;
    if (freeRoam_) {
        if (timecounterText) {
            if (Transform* parent = timecounterText->transform().parent()) parent->gameObject().SetActive(false);
        }
        SetEnabled(false);
        return;
    }
    if (LevelManger* manager = LevelManger::instance.get()) {
        if (LevelProperties* props = manager->CurrentLevelProperties.get()) {
            timeToCompleteLevel = LevelTime = props->levelTime;
        }
    }
    isTimeOver = false;
    isGamePaused = false;
}

void Timer::Update() {
    // Shown as it stood at the start of the frame.
    const std::string shown = TimeText(timeToCompleteLevel);
    if (timeToCompleteLevel >= 0 && !isGamePaused) timeToCompleteLevel -= time().deltaTime();
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (TimeUptext) {
            TimeUptext->gameObject().SetActive(true);
            TimeUptext->text = kTimeUpLine;
        }
        if (!freeRoam_) {
            if (UIManagerObject* ui = UIManagerObject::instance.get()) {
                ui->LevelFail();
                if (ui->levelFailText) ui->levelFailText->text = kTimeUpHeadline;
            }
        }
        isTimeOver = true;
    }
    if (timecounterText) timecounterText->text = shown;
}

void Timer::starton_failtime() {
    // The time-up line stays as it is: the restart only gives the clock 10 s more.
    timeToCompleteLevel = 10;
    isTimeOver = false;
    isGamePaused = false;
}

void Timer::Validate(std::vector<std::string>& missing) const {
    Require(missing, "timecounterText", timecounterText);
    Require(missing, "TimeUptext", TimeUptext);
}
