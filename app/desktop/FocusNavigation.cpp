/*
 * Keeps one focused widget across frames and turns direction, press and back commands into focus
 * moves, slider steps and button presses. Update must run each frame before the commands, because
 * it swaps in the newly drawn items and works out the focused index again from the remembered
 * widget. That index is good only for the current list, while the widget reference and its last
 * rectangle carry the player's place from one list to the next. Move picks its target with
 * NearestInDirection and hands it to Focus, which also scrolls it into view.
 */
#include "app/desktop/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/desktop/UiLayout.h"

int NearestInDirection(const Rect& from, const std::vector<Rect>& candidates, NavDirection dir, int skip) {
    const bool horizontal = dir == NavDirection::Left || dir == NavDirection::Right;
    const float sign = dir == NavDirection::Right || dir == NavDirection::Down ? 1.0f : -1.0f;
    const Vector2 c0 = from.center();
    // From the middle of our edge that faces that way.
    const Vector2 p = horizontal ? Vector2{sign > 0 ? from.x + from.width : from.x, c0.y}
                                 : Vector2{c0.x, sign > 0 ? from.y + from.height : from.y};
    // Stays -1 when every candidate is skipped, which Move takes as nowhere to go.
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity(), bestSide = bestScore;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        if (i == skip) continue;
        const Rect& r = candidates[static_cast<size_t>(i)];
        const Vector2 c = r.center();
        // Centres must differ by more than half a pixel along the axis, so a widget stacked on
        // ours is never a target.
        if ((horizontal ? c.x - c0.x : c.y - c0.y) * sign <= 0.5f) continue;  // not that way, or on top of us
        // To the candidate's nearest point: the distance, and how much of it goes that way.
        const Vector2 q{std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
        const Vector2 d = q - p;
        const float along = (horizontal ? d.x : d.y) * sign;
        const float dist2 = d.sqrMagnitude();
        float score = 0;  // touching or overlapping: as near as can be
        // Within one pixel the score stays 0, which also avoids dividing by a tiny forward
        // distance.
        if (dist2 >= 1) {
            if (along <= 0) continue;  // only beside us, not that way
            // With our edge at x 100, a widget straight to the right at x 150 scores 2500 / 50 =
            // 50. One 20 px right but 80 px down scores 6800 / 20 = 340 and loses.
            score = dist2 / along;
        }
        const float side = std::fabs(horizontal ? c.y - c0.y : c.x - c0.x);
        // Scores within 0.01 count as equal and go to the smaller sideways offset. An equal offset
        // keeps the earlier candidate, so drawing order settles the rest.
        if (score < bestScore - 0.01f || (std::fabs(score - bestScore) <= 0.01f && side < bestSide - 0.01f)) {
            best = i;
            bestScore = score;
            bestSide = side;
        }
    }
    return best;
}

Selectable* FocusItem::widget() const {
    if (Button* b = button.get()) return b;
    return slider.get();
}

int FocusNavigator::IndexOf(const Selectable* widget) const {
    // An item whose references both read null has a null widget too, so a null search must not
    // reach the loop.
    if (!widget) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].widget() == widget) return static_cast<int>(i);
    return -1;
}

void FocusNavigator::Update(UiScreen* screen, std::vector<FocusItem> items) {
    // A null screen clears the state as well, so a screen that closes and opens again starts from
    // its firstFocus.
    if (screen != screen_.get() || !screen) {
        screen_ = screen;
        widget_.reset();
        chosen_ = false;
    }
    items_ = std::move(items);
    focused_ = -1;
    if (!screen || items_.empty()) return;  // the widget is kept: a screen may show nothing for a frame

    const int first = IndexOf(screen->firstFocus.get());
    int target = IndexOf(widget_.get());
    // Runs every frame until the player moves, so a firstFocus that appears late still takes the
    // focus.
    if (!chosen_ && first >= 0) {
        target = first;
    } else if (target < 0 && widget_.get()) {
        // The focused widget went away (hidden, locked): the nearest one keeps the player's place.
        const Vector2 c0 = lastRect_.center();
        float best = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < items_.size(); ++i) {
            const float d = (items_[i].rect.center() - c0).sqrMagnitude();
            if (d < best) {
                best = d;
                target = static_cast<int>(i);
            }
        }
    } else if (target < 0) {
        target = 0;
    }
    // Focus runs only when the widget changes. Calling it every frame would pull a list back each
    // time the player scrolled the focused widget out of view.
    if (items_[static_cast<size_t>(target)].widget() != widget_.get()) {
        Focus(target);
    } else {
        focused_ = target;
        // Refreshed each frame, so if the widget vanishes the search starts from where it was last
        // drawn.
        lastRect_ = items_[static_cast<size_t>(target)].rect;
    }
}

void FocusNavigator::Focus(int index) {
    focused_ = index;
    const FocusItem& item = items_[static_cast<size_t>(index)];
    widget_ = item.widget();
    lastRect_ = item.rect;
    // A widget scrolled out of its list is scrolled into view.
    if (ScrollRect* s = item.scroll.get()) {
        const Vector2 p = RevealPosition(item.viewport, item.content, item.canvasRect, s->normalizedPosition(),
                                         s->horizontal, s->vertical);
        if (p.x != s->horizontalNormalizedPosition()) s->SetHorizontalNormalizedPosition(p.x);
        if (p.y != s->verticalNormalizedPosition()) s->SetVerticalNormalizedPosition(p.y);
    }
}

// The pointer leads into items_, so it is good only until the next Update replaces the list.
const FocusItem* FocusNavigator::focused() const {
    return focused_ >= 0 ? &items_[static_cast<size_t>(focused_)] : nullptr;
}

bool FocusNavigator::Move(NavDirection dir) {
    if (focused_ < 0) return false;
    const FocusItem& item = items_[static_cast<size_t>(focused_)];
    if (Slider* s = item.slider.get()) {
        const bool vertical =
            s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
        const bool alongSlider = vertical ? dir == NavDirection::Up || dir == NavDirection::Down
                                          : dir == NavDirection::Left || dir == NavDirection::Right;
        if (alongSlider) {
            // Towards the slider's maximum: right (up) unless it runs the other way.
            bool up = dir == NavDirection::Right || dir == NavDirection::Up;
            if (s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom) up = !up;
            // A slider from 0 to 5 moves by 0.5 a step, or by 1 when it holds whole numbers.
            const float step = s->wholeNumbers() ? 1.0f : (s->maxValue() - s->minValue()) * 0.1f;
            const float before = s->value();
            s->Drag(before + (up ? step : -step));
            chosen_ = true;
            // The value is read back after the drag, so a step that changes nothing returns false.
            // The focus stays on the slider either way.
            return s->value() != before;
        }
    }
    std::vector<Rect> rects;
    rects.reserve(items_.size());
    for (const FocusItem& i : items_) rects.push_back(i.rect);
    // The rectangles are in the same order as items_, so indices serve for both.
    const int next = NearestInDirection(item.rect, rects, dir, focused_);
    if (next < 0) return false;
    chosen_ = true;
    Focus(next);
    return true;
}

bool FocusNavigator::Press() {
    const FocusItem* item = focused();
    Button* b = item ? item->button.get() : nullptr;
    return b && b->Press();
}

bool FocusNavigator::Back() {
    // Asks the screen and not the item list, so Back can work while nothing is focused.
    UiScreen* s = screen_.get();
    Button* b = s ? s->back.get() : nullptr;
    return b && b->Press();
}

void FocusNavigator::FocusOn(const Selectable* widget) {
    const int i = IndexOf(widget);
    if (i < 0) return;
    // Sets the focus without calling Focus, so a click never scrolls the list.
    chosen_ = true;
    focused_ = i;
    widget_ = items_[static_cast<size_t>(i)].widget();
    lastRect_ = items_[static_cast<size_t>(i)].rect;
}
