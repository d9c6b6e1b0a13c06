// Screens drawn and clicked for real: a desktop session on SDL's offscreen
// driver (no display needed), with the pointer fed as SDL events.

#include "app/desktop/UiRenderer.h"

#include <gtest/gtest.h>

#include "app/desktop/DesktopSession.h"
#include "tests/app/desktop/SharedSession.h"
#include "sdk/ads/AdsServices.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "app/desktop/DemoScene.h"
#include "sdk/ads/MediationService.h"

// The GL driver keeps its allocations for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\nleak:libGLX\nleak:libGL\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libSDL2\n"
           "leak:libdbus\nleak:libX11\n";
}

namespace {

class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        session = SharedSession(error);
        if (!session) GTEST_SKIP() << "no offscreen GL: " << error;
        session->Attach(w);
        canvas = w.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        if (session) session->Detach();
    }

    /// A widget 200×100 canvas units with its bottom-left corner at (x, y).
    GameObject* Widget(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(name, parent ? parent : canvas);
        go->AddComponentWith<RectTransform>([&](RectTransform& r) {
            r.anchorMin = r.anchorMax = {0, 0};
            r.pivot = {0, 0};
            r.anchoredPosition = {x, y};
            r.sizeDelta = {200, 100};
        });
        go->AddComponent<Image>();
        return go;
    }
    Button* CountingButton(const std::string& name, float x, float y, int& clicks) {
        Button* b = Widget(name, x, y)->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    /// Window points from the top-left, as SDL reports them (the window is 1280×720: scale 1).
    static void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Click(int x, int y) {
        Push(SDL_MOUSEMOTION, x, y);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Frames(1);
    }
    static void PushKey(SDL_Scancode code, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    /// A key pressed and let go, then a frame for it to act in.
    void Tap(SDL_Scancode code) {
        PushKey(code);
        PushKey(code, false);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(session->Frame());
            session->Present();
        }
    }

    ScopedPrefStore prefs;
    World w;
    DesktopSession* session = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiRendererTest, AClickOnAButtonRunsItsListenersOnceAndOnlyWhilePressable) {
    int clicks = 0, locked = 0, hidden = 0;
    CountingButton("Play", 100, 100, clicks);  // window y 520..620
    CountingButton("Locked", 400, 100, locked)->interactable = false;
    CountingButton("Hidden", 700, 100, hidden)->gameObject().SetActive(false);
    Frames(1);  // laid out once, so the pointer knows where the widgets are

    Click(200, 570);
    EXPECT_EQ(clicks, 1);
    Click(500, 570);
    Click(800, 570);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(hidden, 0);
    Click(200, 300);  // beside every button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRendererTest, ReleasingOffTheButtonOrBehindACoverIsNoClick) {
    int clicks = 0;
    CountingButton("Play", 100, 100, clicks);
    Frames(1);
    Push(SDL_MOUSEMOTION, 200, 570);
    Push(SDL_MOUSEBUTTONDOWN, 200, 570);
    Frames(1);
    Push(SDL_MOUSEMOTION, 600, 300);
    Push(SDL_MOUSEBUTTONUP, 600, 300);
    Frames(1);
    EXPECT_EQ(clicks, 0);

    // A panel drawn over the button catches the press; a locked group above it too.
    GameObject* cover = Widget("Cover", 150, 80);
    Frames(1);
    Click(200, 570);
    EXPECT_EQ(clicks, 0);
    w.Destroy(cover);
    Frames(1);
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Click(200, 570);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRendererTest, AShownAdvertTakesEveryPressAndClosesOnlyOnceItsButtonWorks) {
    int clicks = 0, taps = 0, closes = 0;
    bool watched = true;
    CountingButton("Play", 100, 100, clicks);
    AdOverlay& overlay = w.Service<AdsServices>().overlay();
    AdOverlayInfo info;
    info.duration = 30;
    info.closeButtonDelay = 2;
    AdOverlay::Callbacks callbacks;
    callbacks.clicked = [&] { ++taps; };
    callbacks.closed = [&](bool ran) {
        ++closes;
        watched = ran;
    };
    ASSERT_TRUE(overlay.Open(info, callbacks));
    Frames(1);

    Click(200, 570);  // the game's button, under the advert
    Frames(1);        // the advert's notifications come through the world loop
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(taps, 1);
    Click(1242, 38);  // the close button, before it works
    EXPECT_TRUE(overlay.showing());
    Frames(130);  // past its 2 s
    Click(1242, 38);
    Frames(1);
    EXPECT_FALSE(overlay.showing());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(watched);
    Click(200, 570);  // the game's screens take presses again
    EXPECT_EQ(clicks, 1);

    // Esc answers the close button too, and only once it works.
    ASSERT_TRUE(overlay.Open(info, callbacks));
    Frames(1);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(overlay.showing());
    Frames(130);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(overlay.showing());
}

TEST_F(UiRendererTest, DraggingASliderSetsItsValue) {
    Slider* s = Widget("Volume", 100, 100)->AddComponent<Slider>();  // x 100..300
    float reported = -1;
    s->onValueChanged.AddListener([&](float v) { reported = v; });
    Frames(1);
    Push(SDL_MOUSEMOTION, 150, 570);
    Push(SDL_MOUSEBUTTONDOWN, 150, 570);
    Frames(1);
    EXPECT_NEAR(s->value(), 0.25f, 0.01f);
    Push(SDL_MOUSEMOTION, 400, 570);  // past the end: held at the maximum
    Frames(1);
    Push(SDL_MOUSEBUTTONUP, 400, 570);
    Frames(1);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
}

TEST_F(UiRendererTest, TheKeyboardMovesTheFocusOverTheOpenScreenAndPressesItsButtons) {
    int play = 0, locked = 0, settings = 0, back = 0;
    GameObject* panel = Widget("Menu", 0, 0);
    panel->GetComponent<RectTransform>()->sizeDelta = {1280, 720};
    UiScreen* screen = panel->AddComponent<UiScreen>();
    const auto button = [&](const std::string& name, float x, float y, int& n) {
        Button* b = Widget(name, x, y, panel)->AddComponent<Button>();
        b->onClick.AddListener([&n] { ++n; });
        return b;
    };
    Button* playB = button("Play", 100, 400, play);        // the top row: Play, Locked, Settings
    button("Locked", 400, 400, locked)->interactable = false;
    Button* settingsB = button("Settings", 700, 400, settings);
    screen->back = button("Back", 100, 100, back);
    Frames(1);
    ASSERT_TRUE(session->screens().focus().active());
    EXPECT_EQ(session->screens().focus().items().size(), 3u) << "the locked button takes no focus";
    EXPECT_EQ(session->screens().focus().focused()->button.get(), playB);

    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(session->screens().focus().focused()->button.get(), settingsB) << "past the locked one";
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(settings, 1);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(play + locked, 0);
    // While the screen takes them, the arrows do not reach the truck; their releases do.
    PushKey(SDL_SCANCODE_UP);
    Frames(1);
    EXPECT_FALSE(w.Service<Input>().GetKey(Key::Up));
    PushKey(SDL_SCANCODE_UP, false);

    // With no screen open (driving) the arrows drive as before.
    screen->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(session->screens().focus().active());
    PushKey(SDL_SCANCODE_UP);
    Frames(1);
    EXPECT_TRUE(w.Service<Input>().GetKey(Key::Up));
    PushKey(SDL_SCANCODE_UP, false);
    Frames(1);
    EXPECT_FALSE(w.Service<Input>().GetKey(Key::Up));
}

TEST_F(UiRendererTest, AnExitDialogAnsweredByKeyEndsTheRunAsAQuit) {
    GameObject* dialog = Widget("ExitDialog", 0, 0);
    dialog->AddComponent<UiScreen>();
    Widget("YesButton", 500, 300, dialog)->AddComponent<Button>()->onClick.AddListener([this] { w.Quit(); });
    Frames(1);
    Tap(SDL_SCANCODE_RETURN);  // the frame the key came in still runs, as after a click
    EXPECT_TRUE(w.quitRequested());
    EXPECT_FALSE(session->Frame());
    EXPECT_TRUE(session->quitRequested()) << "a quit, not a closed window";
}

TEST_F(UiRendererTest, TheMediationDebuggerListsTheUnitsAndClosesByKeyOrClick) {
    int clicks = 0;
    CountingButton("Play", 100, 100, clicks);
    MediationService& mediation = w.Service<AdsServices>().mediation();
    mediation.ShowMediationDebugger();
    Frames(1);
    Click(200, 570);  // the game's button, under the debugger
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(mediation.mediationDebuggerShown());
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(mediation.mediationDebuggerShown());

    mediation.ShowMediationDebugger();
    Frames(1);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(mediation.mediationDebuggerShown());

    // Its close button, top right of the panel (a 900×560 panel centred on 1280×720).
    mediation.ShowMediationDebugger();
    Frames(1);
    Click(1090 - 24 - 60, 80 + 24 + 24);
    EXPECT_FALSE(mediation.mediationDebuggerShown());
    Click(200, 570);
    EXPECT_EQ(clicks, 1) << "the screens take presses again";
}

TEST_F(UiRendererTest, TheQualityLevelChoosesWhatTheRendererDraws) {
    BuildDemoScene(w);
    Frames(5);
    // Over 24 frames every level's mini-map cadence comes round evenly.
    const auto drawCalls = [&](int level) {
        w.Service<QualitySettings>().SetQualityLevel(level);
        int calls = 0;
        for (int i = 0; i < 24; ++i) {
            Frames(1);
            calls += session->renderer().stats().drawCalls;
        }
        return calls;
    };
    const int low = drawCalls(0), medium = drawCalls(2), high = drawCalls(5);
    EXPECT_LT(low, medium) << "no shadows, no spokes, the far land left out, fewer map redraws";
    EXPECT_GT(high, medium) << "the map redrawn every frame";
    EXPECT_GT(session->renderer().quality().shadowMapSize, 0) << "high draws the sun's shadow map";
}

}  // namespace
