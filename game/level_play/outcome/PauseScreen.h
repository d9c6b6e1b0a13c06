#pragma once
// The pause menu of a level: time and sound stop while it is open, and it marks
// the control scheme in use, which its three scheme buttons change. Whether it
// may open is the level outcome's to say; this only shows and hides it.

struct GameplayScreenRefs;
class UIManagerObject;

class PauseScreen {
public:
    PauseScreen(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// Overlay and menu on with a click; sound and time stop; the marks show the stored scheme.
    void Open();
    /// Time and sound back ("sounds"), overlay and menu off, a click.
    void Close();
    /// Marks scheme 0 (wheel), 1 (arrows) or 2 (tilt), other values keep the marks; stores `value` in
    /// "Controls" and has the input manager apply it.
    void SetControlls(int value);

private:
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
