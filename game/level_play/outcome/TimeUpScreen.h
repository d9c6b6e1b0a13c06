#pragma once
// Free roam's time-up dialog: reported as a fail cause at once, shown after the
// caller's delay, and time stops 0.3 s after it shows. Its more-time button
// closes it and drives on. Whether it may open is the level outcome's to say.

#include <string>

struct GameplayScreenRefs;
class UIManagerObject;

class TimeUpScreen {
public:
    TimeUpScreen(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// The screen's TimeUp after `seconds` of game time; the fail event with `statment` now.
    void Schedule(float seconds, const std::string& statment);
    /// Overlay and dialog on; time stops 0.3 s later.
    void Open();
    /// Dialog off, time runs, overlay off.
    void Close();

private:
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
