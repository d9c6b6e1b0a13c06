/*
 * Runs a countdown in the fill of an image, restarted whenever the component is enabled. Update
 * drains it and, in the frame it reaches zero, replaces the video button with the losing text and
 * hands over to the controller's LevelFail.
 */
#include "game/level_play/outcome/ReviweFail.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/ShowObject.h"
#include "game/level_play/outcome/UIManagerObject.h"

void ReviweFail::Validate(std::vector<std::string>& missing) const {
    Require(missing, "fillngBar", fillngBar);
    Require(missing, "textLose", textLose);
    Require(missing, "buttonVieo", buttonVieo);
    Require(missing, "FailPanel", FailPanel);
}

void ReviweFail::OnEnable() {
    if (Image* bar = fillngBar.get()) bar->SetFillAmount(1);
    // Cleared so that an offer enabled again can run out again; while it is set, Update returns
    // early.
    isComplete = false;
    Show(textLose, false);
    if (GameObject* button = buttonVieo.get()) button->SetActive(true);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->HideUi();
}

void ReviweFail::Update() {
    Image* bar = fillngBar.get();
    if (!bar || isComplete || bar->fillAmount() <= 0) return;
    // A frame of 0.02 s takes 0.0026 off the fill, and while the time scale is 0 the bar stands
    // still.
    bar->SetFillAmount(bar->fillAmount() - kDrainPerSecond * time().deltaTime());
    if (bar->fillAmount() > 0) return;
    isComplete = true;
    if (Text* text = textLose.get()) {
        text->text = "You lose chance to Continue Level.";
        text->gameObject().SetActive(true);
    }
    if (GameObject* button = buttonVieo.get()) button->SetActive(false);
    if (GameObject* panel = FailPanel.get()) panel->SetActive(false);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->LevelFail();
}
