#pragma once
// The objective panel shown before driving starts. Time stands still while it
// is up (only when there is a panel, since nothing else could close it again);
// its button lets time run and switches the intro camera off.

struct GameplayScreenRefs;
class UIManagerObject;

class ObjectiveScreen {
public:
    ObjectiveScreen(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// The level's objective (the coupling hint on the first objective level) with the overlay.
    void OpenForLevel();
    /// Free roam's objective; the overlay follows on game time, once the panel is closed.
    void OpenForFreeRoam();
    /// Time runs; panel, overlay and intro camera off.
    void Close();

private:
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
