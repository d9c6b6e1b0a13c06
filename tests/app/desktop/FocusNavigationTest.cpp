// Focus navigation without a window: the choice of neighbour on drawn
// rectangles, and the focus on a small tree of real buttons and screens.

#include "app/desktop/FocusNavigation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/ScrollRect.h"

namespace {

TEST(FocusNavigation, ArrowsGoToTheNearestWidgetThatWay) {
    // Screen pixels, y down. A row of three, a wide button under them, a small one far right.
    //   [A]  [B]  [C]
    //   [   Wide    ]      [E]
    const std::vector<Rect> r = {
        {100, 100, 100, 50},  // 0 A
        {250, 100, 100, 50},  // 1 B
        {400, 100, 100, 50},  // 2 C
        {100, 200, 400, 50},  // 3 Wide
        {900, 230, 60, 40},   // 4 E, lower than the row and off to the side
    };
    const struct {
        int from;
        NavDirection dir;
        int want;
        const char* why;
    } cases[] = {
        {0, NavDirection::Right, 1, "the next in the row"},
        {1, NavDirection::Left, 0, "back along the row"},
        {0, NavDirection::Left, -1, "nothing further left"},
        {0, NavDirection::Up, -1, "nothing above"},
        {2, NavDirection::Down, 3, "the wide button lies under every one of the row"},
        {3, NavDirection::Up, 1, "up from the wide one: the one straight above its centre"},
        {2, NavDirection::Right, 4, "off to the side, but the only one that way"},
        {3, NavDirection::Right, 4, "right of the wide one"},
        {4, NavDirection::Left, 3, "in line beats the row above, which is as near"},
        {4, NavDirection::Up, 2, "above it, the nearest sideways"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestInDirection(r[static_cast<size_t>(c.from)], r, c.dir, c.from), c.want) << c.why;

    // A widget in line further away beats a nearer one well off to the side.
    const std::vector<Rect> column = {{0, 0, 100, 40}, {150, 60, 100, 40}, {0, 300, 100, 40}};
    EXPECT_EQ(NearestInDirection(column[0], column, NavDirection::Down, 0), 2);
    // One on top of another (same centre) is never "that way".
    const std::vector<Rect> stacked = {{0, 0, 100, 40}, {0, 0, 100, 40}};
    EXPECT_EQ(NearestInDirection(stacked[0], stacked, NavDirection::Right, 0), -1);
    // Buttons laid edge to edge are neighbours all the same.
    const std::vector<Rect> touching = {{0, 0, 100, 40}, {100, 0, 100, 40}};
    EXPECT_EQ(NearestInDirection(touching[0], touching, NavDirection::Right, 0), 1);
    // Equal in every way: the first in drawing order.
    const std::vector<Rect> twins = {{100, 0, 100, 40}, {0, 100, 100, 40}, {200, 100, 100, 40}};
    EXPECT_EQ(NearestInDirection(twins[0], twins, NavDirection::Down, 0), 1);
}

/// A screen with buttons placed on a 1280×720 screen, handed to the navigator as the
/// renderer would hand them each frame.
class FocusTest : public ::testing::Test {
protected:
    UiScreen* Screen(const std::string& name) {
        GameObject* go = w.CreateGameObject(name);
        UiScreen* s = go->AddComponent<UiScreen>();
        s->screenName = name;
        return s;
    }
    Button* AddButton(UiScreen* screen, const std::string& name, Rect rect, int& presses) {
        GameObject* go = w.CreateGameObject(name, &screen->gameObject());
        Button* b = go->AddComponent<Button>();
        b->onClick.AddListener([&presses] { ++presses; });
        rects[b] = rect;
        return b;
    }
    /// One frame: the screen's interactable, active buttons and sliders go to the navigator.
    void Frame(UiScreen* screen) {
        std::vector<FocusItem> items;
        if (screen)
            for (Selectable* s : screen->gameObject().GetComponentsInChildren<Selectable>()) {
                if (!s->IsInteractable()) continue;
                FocusItem item;
                item.rect = rects[s];
                if (auto* b = dynamic_cast<Button*>(s)) item.button = b;
                if (auto* sl = dynamic_cast<Slider*>(s)) item.slider = sl;
                items.push_back(item);
            }
        nav.Update(screen, std::move(items));
    }
    const Selectable* Focused() const { return nav.focused() ? nav.focused()->widget() : nullptr; }

    World w;
    FocusNavigator nav;
    std::map<const Selectable*, Rect> rects;
    int play = 0, settings = 0, exitPresses = 0, yes = 0, no = 0;
};

TEST_F(FocusTest, ANewScreenFocusesItsFirstFocusAndReturnPressesTheFocusedButton) {
    UiScreen* menu = Screen("MainMenu");
    Button* playB = AddButton(menu, "PlayButton", {540, 300, 200, 60}, play);
    Button* settingsB = AddButton(menu, "SettingsButton", {540, 400, 200, 60}, settings);
    Button* exitB = AddButton(menu, "ExitButton", {540, 500, 200, 60}, exitPresses);
    menu->back = exitB;

    Frame(menu);
    EXPECT_TRUE(nav.active());
    EXPECT_EQ(Focused(), playB) << "no firstFocus: the first drawn";
    EXPECT_TRUE(nav.Move(NavDirection::Down));
    EXPECT_EQ(Focused(), settingsB);
    EXPECT_TRUE(nav.Press());
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(exitPresses, 1) << "Esc presses the screen's back button";

    // A locked button is left out by the screens; the focus passes over it.
    settingsB->interactable = false;
    Frame(menu);
    EXPECT_NE(Focused(), settingsB) << "the focused button locked: the focus moves on";
    nav.Move(NavDirection::Up);
    nav.Move(NavDirection::Up);
    EXPECT_EQ(Focused(), playB);
    EXPECT_TRUE(nav.Move(NavDirection::Down));
    EXPECT_EQ(Focused(), exitB) << "straight past the locked one";
    settingsB->interactable = true;

    // The exit dialog opens on top with its own first focus; closing it starts the menu afresh.
    UiScreen* dialog = Screen("Exit");
    Button* yesB = AddButton(dialog, "YesButton", {440, 350, 180, 60}, yes);
    Button* noB = AddButton(dialog, "NoButton", {660, 350, 180, 60}, no);
    dialog->back = noB;
    dialog->firstFocus = noB;
    Frame(dialog);
    EXPECT_EQ(nav.screen(), dialog);
    EXPECT_EQ(Focused(), noB);
    EXPECT_TRUE(nav.Move(NavDirection::Left));
    EXPECT_EQ(Focused(), yesB);
    EXPECT_FALSE(nav.Move(NavDirection::Left)) << "nothing further: the focus stays";
    EXPECT_EQ(Focused(), yesB);
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    Frame(menu);
    EXPECT_EQ(Focused(), playB) << "a screen opened again starts at its beginning";

    // Nothing open (driving): no focus, nothing pressed.
    Frame(nullptr);
    EXPECT_FALSE(nav.active());
    EXPECT_FALSE(nav.Press());
    EXPECT_FALSE(nav.Back());
    EXPECT_FALSE(nav.Move(NavDirection::Down));
    EXPECT_EQ(play, 0);
}

TEST_F(FocusTest, FirstFocusTakesTheFocusWhenItShowsUnlessThePlayerMovedIt) {
    // The result screen's buttons appear after its figures count up; the video offer shows first.
    UiScreen* complete = Screen("LevelComplete");
    int video = 0, next = 0;
    Button* videoB = AddButton(complete, "DoubleRewardButton", {490, 450, 300, 56}, video);
    Button* nextB = AddButton(complete, "NextButton", {800, 560, 200, 60}, next);
    complete->firstFocus = nextB;
    nextB->gameObject().SetActive(false);
    Frame(complete);
    EXPECT_EQ(Focused(), videoB);
    nextB->gameObject().SetActive(true);
    Frame(complete);
    EXPECT_EQ(Focused(), nextB) << "Return must not buy a video by surprise";

    // Once the player has moved the focus, it stays where they put it.
    nav.Move(NavDirection::Up);
    EXPECT_EQ(Focused(), videoB);
    Frame(complete);
    EXPECT_EQ(Focused(), videoB);

    // A screen that shows nothing to focus for a frame keeps the focus for when it does.
    nextB->gameObject().SetActive(false);
    videoB->gameObject().SetActive(false);
    Frame(complete);
    EXPECT_FALSE(nav.active());
    videoB->gameObject().SetActive(true);
    Frame(complete);
    EXPECT_EQ(Focused(), videoB);
}

TEST_F(FocusTest, ASliderStepsAlongItsOwnAxisAndClickedWidgetsTakeTheFocus) {
    UiScreen* settingsScreen = Screen("Settings");
    int back = 0;
    GameObject* sliderGo = w.CreateGameObject("volume_value", &settingsScreen->gameObject());
    Slider* volume = sliderGo->AddComponent<Slider>();
    rects[volume] = {440, 300, 400, 40};
    volume->SetValue(0.5f);
    Button* backB = AddButton(settingsScreen, "SettingsBackButton", {540, 450, 200, 60}, back);
    Frame(settingsScreen);
    ASSERT_EQ(Focused(), volume);
    EXPECT_TRUE(nav.Move(NavDirection::Right));
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5f);
    nav.Move(NavDirection::Left);
    nav.Move(NavDirection::Left);
    EXPECT_NEAR(volume->value(), 0.4f, 1e-5f);
    volume->SetValue(1.0f);
    EXPECT_FALSE(nav.Move(NavDirection::Right)) << "at its end: nothing changes";
    EXPECT_EQ(Focused(), volume) << "and the focus does not leave the slider sideways";
    EXPECT_TRUE(nav.Move(NavDirection::Down)) << "across its axis the focus moves";
    EXPECT_EQ(Focused(), backB);

    // A whole-number slider steps by one; one running right to left steps the other way.
    volume->SetMinValue(0);
    volume->SetMaxValue(40);
    volume->SetWholeNumbers(true);
    volume->SetValue(10);
    volume->direction = SliderDirection::RightToLeft;
    nav.FocusOn(volume);  // as a click on it does
    EXPECT_EQ(Focused(), volume);
    nav.Move(NavDirection::Right);
    EXPECT_EQ(volume->value(), 9);
    // A locked slider takes no steps (the screens leave it out; a stale focus must not drag it).
    volume->interactable = false;
    nav.Move(NavDirection::Left);
    EXPECT_EQ(volume->value(), 9);
}

TEST_F(FocusTest, FocusingARowScrolledOutOfItsListScrollsItIntoView) {
    UiScreen* levels = Screen("LevelSelection");
    GameObject* list = w.CreateGameObject("ObjectiveLevels", &levels->gameObject());
    ScrollRect* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->SetVerticalNormalizedPosition(1);
    int a = 0, b = 0;
    Button* top = AddButton(levels, "Level1", {100, 100, 200, 80}, a);
    Button* hidden = AddButton(levels, "Level6", {100, 700, 200, 80}, b);
    // Canvas units, y up: the view shows 200..600; the list is 1000 tall, its top at the view's.
    std::vector<FocusItem> items(2);
    items[0].rect = rects[top];
    items[0].button = top;
    items[1].rect = rects[hidden];
    items[1].button = hidden;
    for (FocusItem& i : items) {
        i.scroll = scroll;
        i.viewport = {0, 200, 1280, 400};
        i.content = {0, -400, 1280, 1000};
    }
    items[0].canvasRect = {100, 520, 200, 80};
    items[1].canvasRect = {100, -80, 200, 80};  // 280 below the view's bottom
    nav.Update(levels, items);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the first row shows already";
    ASSERT_TRUE(nav.Move(NavDirection::Down));
    EXPECT_EQ(Focused(), hidden);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 280.0f / 600.0f, 1e-4f);
}

}  // namespace
