#pragma once
// What a failed level shows: a free continue (one of the shared respawn budget,
// offered a second after the failure), the video revive (once per scene), and
// at last the level-fail screen with its reports, which stops time 0.3 s after
// it opens. Which of them a failure leads to is the level outcome's to say.

struct GameplayScreenRefs;
class UIManagerObject;

class FailFlow {
public:
    FailFlow(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// Spends one of totalChance; the overlay now, the screen's ShowFreeReviveAfter 1 s later.
    void OfferFreeRevive();
    /// The free continue offer appears (counted in freeRevivesOffered).
    void ShowFreeRevive();
    /// The video revive offer and the overlay.
    void OfferVideoRevive();
    /// The continue button: the offer goes, the vehicle respawns, overlay off and time runs.
    void FreeContinue();
    /// The video button: a rewarded video whose grant (code 5) respawns; offer and overlay off, time runs.
    void VideoContinue();

    /// Overlay and fail screen on, with the fail, progression and level events; time stops 0.3 s later.
    void OpenFailScreen();
    /// Fail screen and overlay off, time runs.
    void CloseFailScreen();
    /// Fail screen off, time runs (the overlay stays).
    void Reset();

private:
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
