// The menu played with the keyboard alone, in a real window (SDL's offscreen
// driver) over the real "MenuScene": every widget of each screen can be
// reached with the arrows from where the focus starts, Return presses, Esc
// goes back, and the exit dialog's Yes ends the run as a quit.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "scenes/SceneCatalog.h"
#include "tests/app/desktop/SharedSession.h"

namespace {

class MenuKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        session = SharedSession(error);
        if (!session) GTEST_SKIP() << "no offscreen GL: " << error;
        session->Attach(w);
        SceneManager& scenes = w.Service<SceneManager>();
        RegisterScenes(scenes);
        if (!scenes.Has("MenuScene")) GTEST_SKIP() << "no menu scene";
        scenes.LoadScene("MenuScene");
        Frames(10);
    }
    void TearDown() override {
        if (session) session->Detach();
    }

    void Frames(int n) {
        for (int i = 0; i < n && session->Frame(); ++i) session->Present();
    }
    /// A key tapped, then a few frames for the screens to answer (tweens, shown panels).
    void Tap(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        Frames(12);
    }
    const FocusNavigator& focus() const { return session->screens().focus(); }
    std::string Screen() const { return focus().screen() ? focus().screen()->screenName : ""; }
    std::string Focused() const {
        return focus().focused() ? focus().focused()->widget()->gameObject().name : "";
    }

    /// The arrow presses from the focused widget to every other, found on the drawn rectangles.
    std::map<int, std::vector<NavDirection>> Paths() const {
        const std::vector<FocusItem>& items = focus().items();
        std::vector<Rect> rects;
        for (const FocusItem& i : items) rects.push_back(i.rect);
        int start = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (&items[i] == focus().focused()) start = static_cast<int>(i);
        std::map<int, std::vector<NavDirection>> paths{{start, {}}};
        std::deque<int> open{start};
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            for (NavDirection d : {NavDirection::Up, NavDirection::Down, NavDirection::Left, NavDirection::Right}) {
                // Along a slider the arrows step its value instead.
                const Slider* slider = items[static_cast<size_t>(at)].slider.get();
                const bool sideways = d == NavDirection::Left || d == NavDirection::Right;
                const bool vertical = slider && (slider->direction == SliderDirection::BottomToTop ||
                                                 slider->direction == SliderDirection::TopToBottom);
                if (slider && sideways != vertical) continue;
                const int next = NearestInDirection(rects[static_cast<size_t>(at)], rects, d, at);
                if (next < 0 || paths.count(next)) continue;
                paths[next] = paths[at];
                paths[next].push_back(d);
                open.push_back(next);
            }
        }
        return paths;
    }
    /// Every widget of the open screen can be reached from the focus.
    void ExpectAllReachable() {
        const std::map<int, std::vector<NavDirection>> paths = Paths();
        const std::vector<FocusItem>& items = focus().items();
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_TRUE(paths.count(static_cast<int>(i)))
                << Screen() << ": " << items[i].widget()->gameObject().name << " cannot be reached from " << Focused();
    }
    /// Moves the focus to the widget called `name` with real arrow keys.
    bool Walk(const std::string& name) {
        const std::vector<FocusItem>& items = focus().items();
        for (const auto& [index, path] : Paths()) {
            if (items[static_cast<size_t>(index)].widget()->gameObject().name != name) continue;
            const std::vector<NavDirection> steps = path;
            for (NavDirection d : steps)
                Tap(d == NavDirection::Up     ? SDL_SCANCODE_UP
                    : d == NavDirection::Down ? SDL_SCANCODE_DOWN
                    : d == NavDirection::Left ? SDL_SCANCODE_LEFT
                                              : SDL_SCANCODE_RIGHT);
            return Focused() == name;
        }
        return false;
    }

    ScopedPrefStore prefs;
    World w;
    DesktopSession* session = nullptr;
};

TEST_F(MenuKeyboardTest, FromThePrivacyDialogToTheShowroomAndOutOfTheGame) {
    // A new player is asked about the privacy policy first.
    ASSERT_EQ(Screen(), "Privacy");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("AcceptPolicyButton"));
    Tap(SDL_SCANCODE_RETURN);

    ASSERT_EQ(Screen(), "MainMenu");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("PlayButton"));
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Screen(), "ModeSelection");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("ChallangeModeButton"));
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Screen(), "LevelSelection");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("Level1"));
    Tap(SDL_SCANCODE_RETURN);
    Frames(60);
    ASSERT_EQ(Screen(), "VehicleSelection");
    ExpectAllReachable();

    // Back the way we came, by Esc alone.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Screen(), "LevelSelection");
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Screen(), "ModeSelection");
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Screen(), "MainMenu");

    // The settings: the volume slider steps with the arrows along it.
    ASSERT_TRUE(Walk("SettingsButton"));
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Screen(), "Settings");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("volume_value"));
    Slider* volume = focus().focused()->slider.get();
    ASSERT_NE(volume, nullptr);
    const float before = volume->value();
    Tap(before > volume->minValue() ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
    EXPECT_NE(volume->value(), before);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Screen(), "MainMenu");

    // Esc on the main menu asks whether to leave; No is where the focus starts.
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Screen(), "Exit");
    EXPECT_EQ(Focused(), "NoButton");
    ExpectAllReachable();
    ASSERT_TRUE(Walk("YesButton"));
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(w.quitRequested());
    EXPECT_FALSE(session->Frame());
    EXPECT_TRUE(session->quitRequested());
}

}  // namespace
