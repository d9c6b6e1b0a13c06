#pragma once
// Keyboard and pad focus on the open screen, so a player never needs the mouse.
//
// Each frame the screens hand over what they drew: the open UiScreen (the
// last active one in drawing order) and the buttons and sliders drawn inside
// it that take presses, with their rectangles. An arrow moves the focus to
// the nearest of them that way; Return presses the focused button; Esc
// presses the screen's `back` button. A newly opened screen focuses its
// `firstFocus` (or its first widget in drawing order). Everything here is
// geometry and widget calls: no window, so it is tested on its own.

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScreen.h"

enum class NavDirection { Up, Down, Left, Right };

/// The index of the candidate nearest to `from` in direction `dir`, or -1 when none lies that
/// way. Rectangles are screen pixels from the top-left, y down. A candidate counts when its
/// centre is past `from`'s and its nearest point lies that way from the middle of `from`'s
/// facing edge (or touches it). The smallest distance² ÷ the part of it that goes that way
/// wins: near and in line beats far, and far in line beats near but well off to the side;
/// then the smaller sideways offset of the centres, then the first in drawing order. `skip`
/// is left out (the focused widget itself).
int NearestInDirection(const Rect& from, const std::vector<Rect>& candidates, NavDirection dir, int skip = -1);

/// One widget the focus can go to, as drawn this frame.
struct FocusItem {
    /// Screen pixels from the top-left, y down, before any scroll view's clipping.
    Rect rect;
    /// The widget: a button, or a slider.
    Ref<Button> button;
    Ref<Slider> slider;
    /// The scroll view whose content holds the widget (unset: none). Canvas units, y up,
    /// as drawn: its viewport, its content and the widget; focusing scrolls it into view.
    Ref<ScrollRect> scroll;
    Rect viewport, content, canvasRect;

    Selectable* widget() const;
};

class FocusNavigator {
public:
    /// The open screen (null: none) and the widgets drawn inside it that take presses, in
    /// drawing order. A new screen focuses its firstFocus, else its first widget; on the
    /// same screen the focus stays on its widget, moves to firstFocus once that shows (while
    /// the player has not moved it), or to the nearest widget when its own went away.
    void Update(UiScreen* screen, std::vector<FocusItem> items);

    /// A screen with something to focus is open: the navigation keys belong to it.
    bool active() const { return focused_ >= 0; }
    UiScreen* screen() const { return screen_.get(); }
    /// The focused widget this frame, or null.
    const FocusItem* focused() const;
    const std::vector<FocusItem>& items() const { return items_; }

    /// Moves the focus to the nearest widget that way; on a slider, its own axis steps its
    /// value instead (a tenth of its range, or 1 for whole numbers). False when nothing changed.
    bool Move(NavDirection dir);
    /// Presses the focused button; false when none is focused or it took no press.
    bool Press();
    /// Presses the open screen's back button; false when it has none that takes the press.
    bool Back();
    /// The player clicked `widget`: the focus follows when it is one of this screen's.
    void FocusOn(const Selectable* widget);

private:
    void Focus(int index);
    int IndexOf(const Selectable* widget) const;

    Ref<UiScreen> screen_;
    std::vector<FocusItem> items_;
    int focused_ = -1;
    Ref<Selectable> widget_;
    Rect lastRect_;
    // The player moved the focus on this screen: firstFocus no longer takes it back.
    bool chosen_ = false;
};
