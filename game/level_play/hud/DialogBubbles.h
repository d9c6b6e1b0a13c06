#pragma once
// The dialog bubble over the drive: praise for a passed checkpoint, a caller's
// line for its own time, and the animated warning with its picture. A newer
// bubble keeps its full time: the older one's hide is cancelled.

#include <string>

struct GameplayScreenRefs;
class UIManagerObject;

class DialogBubbles {
public:
    DialogBubbles(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// `text` in the bubble's first child for `seconds`, then the screen's HideCheckPointDialog.
    void Say(const std::string& text, float seconds);
    /// A uniformly chosen praise line for 1.5 s (nothing when there are none).
    void Praise();
    /// `text` in the animated bubble for `seconds`, with the warning picture when `withPicture`.
    void Warn(const std::string& text, bool withPicture, float seconds);
    /// The bubble off.
    void Hide();
    /// Bubble and picture off.
    void Off();

private:
    void CancelHides();
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
