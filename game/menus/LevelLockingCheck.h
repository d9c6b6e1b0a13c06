#pragma once
// One level button. Its children by position: 0 the button's face (the engine
// keeps one), 1 current-level marker, 2 lock, 3 open marker, 4 play-once badge
// (a button bound to TempUnlock), 5 number text. Built locked; enabling it
// opens it when its list's counter U (chosen by "selectMode") reaches ID,
// marks level U as current and takes the badge off level U + 1 (offered
// through the skip video instead).

#include "engine/core/Core.h"

class LevelLockingCheck : public Component {
public:
    /// Children by position.
    static constexpr int kCurrent = 1, kLock = 2, kOpen = 3, kBadge = 4, kNumber = 5;

    /// The level number, 1-based.
    int ID = 1;

    void Start() override;
    void OnEnable() override;

    /// The badge: play this level once with a video (code 11).
    void TempUnlock();

    /// Child `index` of the button (null when it has fewer).
    static GameObject* Part(GameObject& button, int index);
    /// Shows or hides part `index` of `button` (a null button or missing part is skipped).
    static void ShowPart(GameObject* button, int index, bool on);
    /// Makes `button` pressable: its Button interactable and enabled.
    static void MakeInteractable(GameObject* button);
    /// The unlock counter U of a list: "UNLOCKLEVEL" for 0, "UNLOCKLEVELPARKINGMODE" for any other value.
    static int UnlockCounter(int selectMode);
};
