/*
 * Checks the screen layout arithmetic on plain rectangles, with y pointing up and no window or
 * session needed. Tables of cases go through placement, fills and scrolling, and each expected
 * value can be worked out by hand from the numbers beside it. Partial fills come back as a
 * polygon, which two helpers read as triangles fanned out from its first point, one measuring its
 * area and the other testing whether a point is covered. The scroll tests feed the position found
 * for an item back into the offset calculation, so the two functions must agree on direction and
 * range.
 */
#include "app/desktop/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4f);
    EXPECT_NEAR(r.y, y, 1e-4f);
    EXPECT_NEAR(r.width, w, 1e-4f);
    EXPECT_NEAR(r.height, h, 1e-4f);
}

// The anchors pick a point or span in the parent, the offset moves it, and the pivot says which
// part of the box sits there. For the top-left case the anchor is (100, 250), the offset makes it
// (110, 240), and a box 20 high hanging from its top starts at y 220.
TEST(UiLayout, PlacesByAnchorsPivotAndOffset) {
    const Rect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    // Where the anchors span the parent, the size is added to that span: 400 - 20 gives the width
    // 380. A negative result becomes zero before the pivot is applied, which is why the last box
    // stays exactly at the anchor point (300, 150).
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
    // The pivot is the point (50, 25), which stays put while the distances to it double, so the
    // left edge goes from 0 to -50 and the bottom from 0 to -25.
    ExpectRect(ScaleAboutPivot({0, 0, 100, 50}, {0.5f, 0.5f}, {2, 2}), -50, -25, 200, 100);
    ExpectRect(ScaleAboutPivot({0, 0, 100, 50}, {0, 0}, {0.5f, 0.5f}), 0, 0, 50, 25);
    const Rect r{10, 10, 100, 40};
    ExpectRect(FillRect(r, FillMethod::Horizontal, 0, 0.25f), 10, 10, 25, 40);
    // Origin 1 fills from the far edge: a quarter of 100 is 25, so the bar starts at 10 + 100 - 25
    // = 85.
    ExpectRect(FillRect(r, FillMethod::Horizontal, 1, 0.25f), 85, 10, 25, 40);
    ExpectRect(FillRect(r, FillMethod::Vertical, 0, 0.5f), 10, 10, 100, 20);
    ExpectRect(FillRect(r, FillMethod::Vertical, 1, 0.5f), 10, 30, 100, 20);
    ExpectRect(FillRect(r, FillMethod::Horizontal, 0, 7), 10, 10, 100, 40);  // amounts beyond 1 fill it all
}

/// Twice the signed area of triangle a, b, c.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Absolute areas are summed, so either winding will do, and a fan that folds over itself comes out
// too large instead of cancelling. Writing the bound as i + 1 < size keeps an empty fan from
// wrapping the unsigned size; its area is 0.
float FanArea(const std::vector<Vector2>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) area += std::fabs(Cross(fan[0], fan[i], fan[i + 1])) * 0.5f;
    return area;
}

// A point is inside a triangle when it lies on the same side of all three edges. Both signs are
// accepted because fans may wind either way, and zero counts as inside, so the points meant to be
// outside must keep clear of the edges.
bool FanCovers(const std::vector<Vector2>& fan, Vector2 p) {
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const float d1 = Cross(fan[0], fan[i], p), d2 = Cross(fan[i], fan[i + 1], p);
        const float d3 = Cross(fan[i + 1], fan[0], p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

TEST(UiLayout, FillsShowTheirShareAlongTheirMethodFromTheirOrigin) {
    const Rect square{0, 0, 100, 100};  // y up: (75, 75) is the top-right quarter
    struct Case {
        const char* what;
        Rect rect;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;  // of the rectangle's area
        Vector2 inside, outside;
    };
    // Equal angles do not cut equal areas from a square. A quarter of the 90° turn is 22.5°, a
    // triangle with legs 100 and 100 · tan 22.5°, about 41.4, so its share is half the tangent,
    // about 0.207 and not 0.25.
    const float tan22 = std::tan(22.5f * 3.14159265f / 180.0f) * 0.5f;
    using F = FillMethod;
    // The origin number depends on the method: 1 is the right side for a full ring but the left
    // side for a half turn, and for a quarter turn the numbers stand for corners.
    const Case cases[] = {
        {"ring from the top, clockwise: top-right", square, F::Radial360, 2, true, 0.25f, 0.25f, {75, 75}, {25, 75}},
        {"ring from the top, anticlockwise: top-left", square, F::Radial360, 2, false, 0.25f, 0.25f, {25, 75},
         {75, 75}},
        {"ring from the bottom, clockwise: bottom-left", square, F::Radial360, 0, true, 0.25f, 0.25f, {25, 25},
         {75, 25}},
        {"ring from the right, clockwise: bottom-right", square, F::Radial360, 1, true, 0.25f, 0.25f, {75, 25},
         {75, 75}},
        {"ring from the left, clockwise: top-left", square, F::Radial360, 3, true, 0.25f, 0.25f, {25, 75}, {25, 25}},
        {"half a ring from the top: the right half", square, F::Radial360, 2, true, 0.5f, 0.5f, {75, 50}, {25, 50}},
        {"half a ring on a wide box", {10, 20, 200, 100}, F::Radial360, 2, true, 0.5f, 0.5f, {150, 70}, {60, 70}},
        {"a full ring", square, F::Radial360, 0, false, 1, 1, {1, 99}, {-1, 50}},
        {"half turn about the bottom, clockwise: the left half", square, F::Radial180, 0, true, 0.5f, 0.5f, {25, 50},
         {75, 50}},
        {"half turn about the left, anticlockwise: the bottom half", square, F::Radial180, 1, false, 0.5f, 0.5f,
         {50, 25}, {50, 75}},
        {"half turn about the top, full", square, F::Radial180, 2, true, 1, 1, {50, 1}, {50, 101}},
        {"quarter turn about the bottom-left, clockwise: above the diagonal", square, F::Radial90, 0, true, 0.5f,
         0.5f, {25, 75}, {75, 25}},
        {"quarter turn about the top-right, anticlockwise", square, F::Radial90, 2, false, 0.5f, 0.5f, {25, 90},
         {90, 25}},
        {"quarter turn about the bottom-right, clockwise: along the bottom", square, F::Radial90, 3, true, 0.25f,
         tan22, {20, 10}, {90, 80}},
        {"bar from the right", square, F::Horizontal, 1, true, 0.25f, 0.25f, {90, 50}, {10, 50}},
        {"bar from the top", square, F::Vertical, 1, false, 0.5f, 0.5f, {50, 90}, {50, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vector2> fan = FillFan(c.rect, c.method, c.origin, c.clockwise, c.amount);
        // The tolerance is one percent of the rectangle's own area, so wide and square boxes are
        // held to the same relative precision.
        EXPECT_NEAR(FanArea(fan), c.share * c.rect.width * c.rect.height, 1e-2f * c.rect.width * c.rect.height);
        // The area alone would accept a wedge of the right size turned the wrong way; this pair of
        // points pins down its place and direction.
        EXPECT_TRUE(FanCovers(fan, c.inside));
        EXPECT_FALSE(FanCovers(fan, c.outside));
        // Never outside the image.
        for (Vector2 p : fan) {
            EXPECT_GE(p.x, c.rect.x - 1e-3f);
            EXPECT_LE(p.x, c.rect.x + c.rect.width + 1e-3f);
            EXPECT_GE(p.y, c.rect.y - 1e-3f);
            EXPECT_LE(p.y, c.rect.y + c.rect.height + 1e-3f);
        }
    }
    // Nothing at all shows nothing, whatever the method; bad amounts are clamped.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                         FillMethod::Radial360}) {
        EXPECT_TRUE(FillFan(square, m, 0, true, 0).empty());
        EXPECT_TRUE(FillFan(square, m, 0, true, -3).empty());
        EXPECT_NEAR(FanArea(FillFan(square, m, 1, false, 5)), 10000, 1);
    }
    // A rectangle without width gives an empty fan even at the full amount.
    EXPECT_TRUE(FillFan(Rect{0, 0, 0, 50}, FillMethod::Radial360, 2, true, 1).empty());
}

TEST(UiLayout, ScrollBringsTheChosenPartOfTheContentIntoView) {
    const Rect view{0, 0, 100, 100};
    const Rect content{0, -200, 100, 300};  // 200 taller than the view, top aligned with it
    // At the top (1) the content's top meets the view's top: no move for this layout.
    EXPECT_NEAR(ScrollOffset(view, content, {0, 1}, false, true).y, 0, 1e-4f);
    // At the bottom (0) its bottom meets the view's bottom: moved up by the overflow.
    EXPECT_NEAR(ScrollOffset(view, content, {0, 0}, false, true).y, 200, 1e-4f);
    // The offset is (1 - position) times the overflow, here 0.5 · 200 = 100.
    EXPECT_NEAR(ScrollOffset(view, content, {0, 0.5f}, false, true).y, 100, 1e-4f);
    // Not scrolling vertically, or content that fits: left where it is.
    EXPECT_EQ(ScrollOffset(view, content, {0, 0}, false, false).y, 0);
    // Both axes may scroll here, but content 80 high in a view of 100 has no overflow to move
    // through.
    EXPECT_EQ(ScrollOffset(view, {0, 0, 100, 80}, {0, 0}, true, true).y, 0);
    const Rect wide{0, 0, 500, 100};
    // Sideways, position 1 brings the right edges together: 100 - 500 = -400.
    EXPECT_NEAR(ScrollOffset(view, wide, {1, 0}, true, false).x, -400, 1e-4f);
}

TEST(UiLayout, RevealScrollsJustEnoughToShowAnItem) {
    const Rect view{0, 0, 100, 100};
    // A list 300 tall at the top (1): rows 0..199 below the view are hidden.
    const Rect content{0, -200, 100, 300};
    // An item at y -50 has to rise by 50 to meet the view's bottom. That is 50 / 200 = 0.25 of the
    // overflow, taken off the starting position 1 to give 0.75.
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
            // The content rectangle is given as drawn at position 1, so the item really moves by
            // the difference between the two offsets.
            const float moved = ScrollOffset(view, content, p, false, true).y - ScrollOffset(view, content, {0, 1}, false, true).y;
            EXPECT_GE(c.item.y + moved, view.y - 1e-3f);
            EXPECT_LE(c.item.y + c.item.height + moved, view.y + view.height + 1e-3f);
        }
    }
    // Scrolled to the bottom (content drawn 200 higher), an item above the view scrolls it back up.
    const Rect scrolled{0, 0, 100, 300};
    // The item's top at 270 must come down to 100. That is 170 of the 200 overflow, so the
    // position rises from 0 to 0.85.
    EXPECT_NEAR(RevealPosition(view, scrolled, {0, 250, 100, 20}, {0, 0}, false, true).y, 0.85f, 1e-4f);
    // Sideways lists the same way; axes that do not scroll are left alone.
    const Rect wide{0, 0, 500, 100};
    // The item's right edge is at 200 and the view's at 100, so the list moves 100 of its 400
    // overflow.
    EXPECT_NEAR(RevealPosition(view, wide, {150, 0, 50, 100}, {0, 0}, true, false).x, 0.25f, 1e-4f);
    EXPECT_EQ(RevealPosition(view, wide, {150, 0, 50, 100}, {0, 0.5f}, false, false).x, 0.0f);
}

// The smaller of width / 1280 and height / 720 is used, so the whole layout fits in both
// directions.
TEST(UiLayout, CanvasScaleFitsThe1280By720LayoutOnAnyWindow) {
    EXPECT_FLOAT_EQ(CanvasScale(1280, 720), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScale(2560, 1440), 2.0f);
    EXPECT_FLOAT_EQ(CanvasScale(1280, 1440), 1.0f);  // tall window: the width decides
    EXPECT_FLOAT_EQ(CanvasScale(2560, 720), 1.0f);   // wide window: the height decides
    EXPECT_GT(CanvasScale(0, 0), 0.0f);              // a minimised window never divides by zero
}

}  // namespace
