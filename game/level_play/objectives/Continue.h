#pragma once
// Passenger pick-up zone: standing in it (tag "Player") fills a ring at 0.3
// per second of game time; when it is full the passenger boards, the drop-off
// zone comes on and the arrow and the mini-map route lead there.

#include "game/level_play/objectives/PassengerStop.h"

class Continue : public PassengerStop {
public:
    // continueImage: the fill ring; controller: the drop-off zone's object.

    /// Fade picture shown for 3 s when the passenger boards.
    Ref<GameObject> FadeImage;
    /// The waiting passenger.
    Ref<GameObject> pessanger;

    void Validate(std::vector<std::string>& missing) const override;
    void Start() override;

    void FadeOffImage();

protected:
    void RingFull() override;
};
