#include "app/desktop/UiLayout.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4f);
    EXPECT_NEAR(r.y, y, 1e-4f);
    EXPECT_NEAR(r.width, w, 1e-4f);
    EXPECT_NEAR(r.height, h, 1e-4f);
}

TEST(UiLayout, PlacesByAnchorsPivotAndOffset) {
    const Rect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {110, 220, 50, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
        {"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30},
         {100, 55, 400, 30}},
        {"negative size is empty", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, {300, 150, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        const Rect r = LayoutRect(rt, parent);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(UiLayout, ScalesAboutThePivotAndFillsFromTheOrigin) {
    ExpectRect(ScaleAboutPivot({0, 0, 100, 50}, {0.5f, 0.5f}, {2, 2}), -50, -25, 200, 100);
    ExpectRect(ScaleAboutPivot({0, 0, 100, 50}, {0, 0}, {0.5f, 0.5f}), 0, 0, 50, 25);
    const Rect r{10, 10, 100, 40};
    ExpectRect(FillRect(r, FillMethod::Horizontal, 0, 0.25f), 10, 10, 25, 40);
    ExpectRect(FillRect(r, FillMethod::Horizontal, 1, 0.25f), 85, 10, 25, 40);
    ExpectRect(FillRect(r, FillMethod::Vertical, 0, 0.5f), 10, 10, 100, 20);
    ExpectRect(FillRect(r, FillMethod::Vertical, 1, 0.5f), 10, 30, 100, 20);
    ExpectRect(FillRect(r, FillMethod::Horizontal, 0, 7), 10, 10, 100, 40);  // amounts beyond 1 fill it all
}

TEST(UiLayout, ScrollBringsTheChosenPartOfTheContentIntoView) {
    const Rect view{0, 0, 100, 100};
    const Rect content{0, -200, 100, 300};  // 200 taller than the view, top aligned with it
    // At the top (1) the content's top meets the view's top: no move for this layout.
    EXPECT_NEAR(ScrollOffset(view, content, {0, 1}, false, true).y, 0, 1e-4f);
    // At the bottom (0) its bottom meets the view's bottom: moved up by the overflow.
    EXPECT_NEAR(ScrollOffset(view, content, {0, 0}, false, true).y, 200, 1e-4f);
    EXPECT_NEAR(ScrollOffset(view, content, {0, 0.5f}, false, true).y, 100, 1e-4f);
    // Not scrolling vertically, or content that fits: left where it is.
    EXPECT_EQ(ScrollOffset(view, content, {0, 0}, false, false).y, 0);
    EXPECT_EQ(ScrollOffset(view, {0, 0, 100, 80}, {0, 0}, true, true).y, 0);
    const Rect wide{0, 0, 500, 100};
    EXPECT_NEAR(ScrollOffset(view, wide, {1, 0}, true, false).x, -400, 1e-4f);
}

TEST(UiLayout, RevealScrollsJustEnoughToShowAnItem) {
    const Rect view{0, 0, 100, 100};
    // A list 300 tall at the top (1): rows 0..199 below the view are hidden.
    const Rect content{0, -200, 100, 300};
    const struct {
        const char* what;
        Rect item;
        float wantY;
    } cases[] = {
        {"already in view: stays", {0, 40, 100, 20}, 1.0f},
        {"50 below the bottom: a quarter of the overflow", {0, -50, 100, 20}, 0.75f},
        {"at the very bottom", {0, -200, 100, 20}, 0.0f},
        {"past the list's end: held at 0", {0, -300, 100, 20}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 p = RevealPosition(view, content, c.item, {0, 1}, false, true);
        EXPECT_NEAR(p.y, c.wantY, 1e-4f);
        // Where it puts the list, the item shows (when it can).
        if (c.item.y >= content.y) {
            const float moved = ScrollOffset(view, content, p, false, true).y - ScrollOffset(view, content, {0, 1}, false, true).y;
            EXPECT_GE(c.item.y + moved, view.y - 1e-3f);
            EXPECT_LE(c.item.y + c.item.height + moved, view.y + view.height + 1e-3f);
        }
    }
    // Scrolled to the bottom (content drawn 200 higher), an item above the view scrolls it back up.
    const Rect scrolled{0, 0, 100, 300};
    EXPECT_NEAR(RevealPosition(view, scrolled, {0, 250, 100, 20}, {0, 0}, false, true).y, 0.85f, 1e-4f);
    // Sideways lists the same way; axes that do not scroll are left alone.
    const Rect wide{0, 0, 500, 100};
    EXPECT_NEAR(RevealPosition(view, wide, {150, 0, 50, 100}, {0, 0}, true, false).x, 0.25f, 1e-4f);
    EXPECT_EQ(RevealPosition(view, wide, {150, 0, 50, 100}, {0, 0.5f}, false, false).x, 0.0f);
}

TEST(UiLayout, CanvasScaleFitsThe1280By720LayoutOnAnyWindow) {
    EXPECT_FLOAT_EQ(CanvasScale(1280, 720), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScale(2560, 1440), 2.0f);
    EXPECT_FLOAT_EQ(CanvasScale(1280, 1440), 1.0f);  // tall window: the width decides
    EXPECT_FLOAT_EQ(CanvasScale(2560, 720), 1.0f);   // wide window: the height decides
    EXPECT_GT(CanvasScale(0, 0), 0.0f);              // a minimised window never divides by zero
}

}  // namespace
