/*
 * Shows praise, callers' lines and warnings in one shared bubble, and leaves the hiding to named,
 * delayed calls on the UIManagerObject.
 */
#include "game/level_play/hud/DialogBubbles.h"

#include "engine/core/Random.h"
#include "game/common/ShowObject.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/outcome/UIManagerObject.h"

void DialogBubbles::Say(const std::string& text, float seconds) {
    GameObject* bubble = refs_.DialogShow.get();
    if (!bubble) return;
    if (GameObject* child = ChildAt(bubble, 0))
        if (Text* label = child->GetComponent<Text>()) label->text = text;
    bubble->SetActive(true);
    // Both names are cancelled because either kind of bubble may be showing: a 5 s warning
    // followed after 4 s by 1.5 s of praise would otherwise close the praise after 1 s.
    CancelHides();
    ui_.Invoke("HideCheckPointDialog", [&ui = ui_] { ui.HideCheckPointDialog(); }, seconds);
}

void DialogBubbles::Praise() {
    const std::vector<std::string>& lines = ui_.AllCheckpointDialog;
    if (lines.empty()) return;
    const int pick = ui_.random().Range(0, static_cast<int>(lines.size()));
    Say(lines[static_cast<size_t>(pick)], 1.5f);
}

void DialogBubbles::Warn(const std::string& text, bool withPicture, float seconds) {
    SetText(refs_.dialogText, text);
    Show(refs_.DialogShow, true);
    Show(refs_.landslidingImage, withPicture);
    CancelHides();
    // The capture binds to the UIManagerObject itself, not to this object's member, so the delayed
    // call does not reach through DialogBubbles.
    ui_.Invoke("MakeDialogOff", [&ui = ui_] { ui.MakeDialogOff(); }, seconds);
}

void DialogBubbles::Hide() { Show(refs_.DialogShow, false); }

void DialogBubbles::Off() {
    Show(refs_.DialogShow, false);
    Show(refs_.landslidingImage, false);
}

void DialogBubbles::CancelHides() {
    ui_.CancelInvoke("HideCheckPointDialog");
    ui_.CancelInvoke("MakeDialogOff");
}
