/*
 * Each test builds its own World, puts a UI component on a new object, drives it through its
 * public calls and reads the state back. Buttons are reached by object name from the canvas
 * through UiQuery, so a press depends on the button and also on the panel and group above it. The
 * slider, image and scroll view are fed values outside their range to pin how they clamp. The
 * label test runs whole frames instead, because labels are issued again from Update.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiQuery.h"

TEST(ButtonTest, PressRunsListenersOnlyWhenItCanBePressed) {
    World w;
    auto* canvas = w.CreateGameObject("Canvas");
    auto* panel = w.CreateGameObject("Panel", canvas);
    auto* go = w.CreateGameObject("NextButton", panel);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    struct Case {
        const char* what;
        std::function<void()> set, undo;
    };
    auto* group = panel->AddComponent<CanvasGroup>();
    // Each row breaks one condition and then restores it, so a refused press comes from that row
    // alone. The successful press after the loop also shows that the undo steps worked.
    const Case cases[] = {
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
        {"parent inactive", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
        {"group locked", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_FALSE(UiQuery::Press(*canvas, "NextButton"));
        c.undo();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(UiQuery::Press(*canvas, "NextButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiQuery::FindButton(*canvas, "Missing"), nullptr);
    // With no listeners left, a direct press has nothing to run and the count must stay at 1.
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST(SliderTest, ValueStaysInRangeAndNotifiesOnlyOnChange) {
    World w;
    auto* s = w.CreateGameObject("volume_value")->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // 1.5 clamps to 1 and notifies, 1.0 is then no change, -2 clamps to 0 and notifies, and NaN is
    // dropped without a notification.
    s->SetValue(1.5f);
    s->SetValue(1.0f);
    s->SetValue(-2);
    s->SetValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    // Whole-number mode rounds 3.6 to 4, which is 0.4 of the range 0 to 10.
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
    s->SetMaxValue(2);
    EXPECT_FLOAT_EQ(s->value(), 2.0f) << "a shrinking range pulls the value in";
    s->interactable = false;
    EXPECT_FALSE(s->Drag(1));
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
}

TEST(ImageTest, FillAmountIsClamped) {
    World w;
    auto* img = w.CreateGameObject("ring")->AddComponent<Image>();
    for (auto [in, out] : {std::pair{0.2f, 0.2f}, {1.2f, 1.0f}, {-0.5f, 0.0f}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
    // NaN compares false with both bounds, so a plain comparison clamp could let it through.
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
    // Six steps of 0.2 from empty: full after five, still full after the sixth.
    img->SetFillAmount(0);
    for (int i = 0; i < 6; ++i) img->SetFillAmount(img->fillAmount() + 0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST(ScrollRectTest, PositionsAreClamped) {
    World w;
    auto* sr = w.CreateGameObject("scrollView")->AddComponent<ScrollRect>();
    // This works out to 1.5, half a view past the end, and must be pulled back to 1.
    sr->SetHorizontalNormalizedPosition(25 * 0.04f + 0.5f);
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 1.0f);
    sr->SetHorizontalNormalizedPosition(0.3f);
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0.3f);
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1.0f);
}

TEST(GuiTest, LabelsLastOneFrame) {
    World w;
    struct Fps : Component {
        void Update() override { world().Service<Gui>().Label({0, 0, 1280, 14}, "16.7 ms (60 fps)", {36, Color::white}); }
    };
    auto* fps = w.CreateGameObject("fps")->AddComponent<Fps>();
    // The component issues its label once a frame, so a list that was not emptied between frames
    // would hold three entries here.
    w.RunFrames(3);
    auto& gui = w.Service<Gui>();
    ASSERT_EQ(gui.labels().size(), 1u);
    EXPECT_EQ(gui.labels()[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(gui.labels()[0].style.fontSize, 36);
    fps->SetEnabled(false);
    w.Step();
    EXPECT_TRUE(gui.labels().empty());
}
