#pragma once
// The objective panel shown before driving starts. Time stands still while it
// is up (only when there is a panel, since nothing else could close it again);
// its button lets time run and switches the intro camera off.

class UIManagerObject;

class ObjectiveScreen {
public:
    explicit ObjectiveScreen(UIManagerObject& ui) : ui_(ui) {}

    /// The level's objective (the coupling hint on the first objective level) with the overlay.
    void OpenForLevel();
    /// Free roam's objective; the overlay follows on game time, once the panel is closed.
    void OpenForFreeRoam();
    /// Time runs; panel, overlay and intro camera off.
    void Close();

private:
    UIManagerObject& ui_;
};
