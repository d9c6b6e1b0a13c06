#pragma once
// The padlock on a mode card of the mode choice: shown while that mode is
// locked, so the player sees which modes are open before choosing one. It
// follows the unlock at once (a video watched on the error panel).

#include "engine/core/Core.h"

class ModeLockIcon : public Component {
public:
    enum class Mode { Parking, Free };

    Mode mode = Mode::Parking;
    /// The padlock, a child of the card.
    Ref<GameObject> icon;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};
