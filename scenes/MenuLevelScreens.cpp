// The level selection canvas of "MenuScene": the objective and parking lists
// as horizontal rows of level buttons, the chapter tabs, the skip-level video
// and the way back to the mode choice.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/Adscaller_Qn.h"
#include "game/common/ShowObject.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/LevelLockingCheck.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/menus/SoundManager.h"
#include "scenes/ChapterLocks.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenWidgets.h"
#include "scenes/content/LevelDef.h"

namespace menu_screens {

namespace {

using namespace screen_widgets;

constexpr Vector2 kLevelButton{150, 176};
constexpr float kLevelGap = 22;
const Color kLevelEdge{0.05f, 0.06f, 0.08f, 1};
const Color kObjectiveFace{0.30f, 0.21f, 0.10f, 1};
const Color kParkingFace{0.12f, 0.21f, 0.36f, 1};
const Color kLockShade{0.02f, 0.02f, 0.03f, 0.62f};

/// One level button, built locked: lock and badge shown, both markers hidden, the
/// button not interactable. Children by position: 0 "Face", 1 "Current", 2 "Lock",
/// 3 "Open", 4 "<button>Badge" ("Level7Badge"), 5 "Number".
GameObject* LevelButton(World& w, GameObject* row, const std::string& name, int id, float x, Color face) {
    GameObject* b = Widget(w, row, name, {0, 0.5f}, {x, 0}, kLevelButton);
    Paint(b, kLevelEdge);
    Button* button = b->AddComponent<Button>();
    button->interactable = false;

    GameObject* faceObj = Widget(w, b, "Face", kCentre, {0, 0}, {kLevelButton.x - 8, kLevelButton.y - 8});
    Paint(faceObj, face, false);

    // The newest playable level: a thick gold ring and a gold band.
    GameObject* current = Stretch(w, b, "Current");
    Frame(w, current, "Ring", 7, kGold);
    GameObject* band = Widget(w, current, "Band", {0.5f, 0}, {0, 12}, {kLevelButton.x - 24, 30});
    Paint(band, kGold, false);
    Label(w, band, "Caption", "NEXT", 20, kCentre, {0, 0}, {kLevelButton.x - 24, 30}, TextAnchor::MiddleCenter, true,
          kTyreBlack);
    current->SetActive(false);

    // Locked: the face shaded and a padlock over it.
    GameObject* lock = Stretch(w, b, "Lock");
    Paint(lock, kLockShade, false);
    Padlock(w, lock, "Padlock", {0, 44}, {40, 50});
    // Played already: a green band.
    GameObject* open = Widget(w, b, "Open", {0.5f, 0}, {0, 12}, {kLevelButton.x - 24, 30});
    Paint(open, kGreen, false);
    Label(w, open, "Caption", "OPEN", 20, kCentre, {0, 0}, {kLevelButton.x - 24, 30}, TextAnchor::MiddleCenter, true);
    open->SetActive(false);

    // Play it once for a video: a small button of its own on the locked face, named after
    // its level ("Level7Badge") so scripts can press it.
    GameObject* badge = Widget(w, b, b->name + "Badge", {0.5f, 0}, {0, 10}, {kLevelButton.x - 20, 36});
    Paint(badge, kBlue);
    PlayMark(w, badge, {-36, 0}, 18);
    Label(w, badge, "Caption", "Video", 20, kCentre, {12, 0}, {80, 36}, TextAnchor::MiddleCenter, true);
    Button* badgeButton = badge->AddComponent<Button>();

    Label(w, b, "Number", std::to_string(id), 52, kCentre, {0, -6}, {kLevelButton.x, 70}, TextAnchor::MiddleCenter,
          true);

    LevelLockingCheck* check = b->AddComponentWith<LevelLockingCheck>([id](LevelLockingCheck& c) { c.ID = id; });
    badgeButton->onClick.AddListener(Call(check, &LevelLockingCheck::TempUnlock));
    button->onClick.AddListener([id] {
        if (DogSelectionManager* d = DogSelectionManager::instance.get()) d->SetLevelValue(id);
    });
    return b;
}

struct LevelList {
    GameObject* panel = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Ref<GameObject>> buttons;
};

/// A list panel over the canvas's middle: its title and one scrolling row of `count` buttons.
LevelList BuildList(World& w, GameObject* canvas, const char* name, const char* title, const char* buttonPrefix,
                    int count, Color face) {
    LevelList list;
    // The full width of the screen: buttons scrolled out of it are out of reach too.
    // It clips what it holds: the title, the row and the tabs stay inside it.
    list.panel = Widget(w, canvas, name, kCentre, {0, 0}, {1280, 400});
    list.panel->SetActive(false);
    Label(w, list.panel, "Title", title, 34, {0.5f, 1}, {0, 0}, {900, 48}, TextAnchor::MiddleCenter, true);
    const float width = static_cast<float>(count) * (kLevelButton.x + kLevelGap) + kLevelGap;
    GameObject* content = w.CreateGameObject("Content", list.panel);
    RectTransform* rect = content->AddComponentWith<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = r.pivot = {0, 0.5f};
        r.anchoredPosition = {0, 10};
        r.sizeDelta = {width, kLevelButton.y + 20};
    });
    list.scroll = list.panel->AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = rect;
        s.horizontal = true;
        s.vertical = false;
    });
    for (int id = 1; id <= count; ++id)
        list.buttons.emplace_back(LevelButton(w, content, buttonPrefix + std::to_string(id), id,
                                              kLevelGap + static_cast<float>(id - 1) * (kLevelButton.x + kLevelGap),
                                              face));
    return list;
}

/// A chapter tab of the objective list: its first child is the lock the level handler lifts.
GameObject* ChapterTab(World& w, GameObject* parent, const char* name, const char* caption, float x) {
    GameObject* tab = Widget(w, parent, name, {0.5f, 0}, {x, 0}, {250, 50});
    Padlock(w, tab, "Lock", {-100, 0}, {24, 32});
    Paint(tab, kControl);
    tab->AddComponent<Button>();
    Label(w, tab, "Caption", caption, 22, kCentre, {14, 0}, {200, 50}, TextAnchor::MiddleCenter, true);
    return tab;
}

}  // namespace

LevelCanvas BuildLevelCanvas(World& w, const MainCanvas& main, const LoadingScreen& loading) {
    LevelCanvas out;
    // Hidden from the start: the level buttons open themselves only when the list is shown.
    GameObject* canvas = Stretch(w, nullptr, "levelSelectionCanvas");
    canvas->SetActive(false);
    canvas->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = kLevelOrder; });
    out.canvas = canvas;
    Paint(Widget(w, canvas, "Backdrop", kCentre, {0, 0}, {1400, 840}), kBackdrop, false);
    Paint(Widget(w, canvas, "Horizon", kCentre, {0, 0}, {1400, 400}), kBand, false);
    Label(w, canvas, "Title", "Choose a Level", 48, {0.5f, 1}, {0, -24}, {700, 64}, TextAnchor::MiddleCenter, true,
          kAccent);
    GameObject* back = MakeButton(w, canvas, "LevelBackButton", "Back", {0, 1}, {30, -30}, {}, kControl, {160, 56});
    GameObject* coinBox = Widget(w, canvas, "CoinBox", {1, 1}, {-30, -30}, {220, 56});
    Paint(coinBox, kControl, false);
    CoinIcon(w, coinBox, {0, 0.5f}, {30, 0}, 30);
    Text* coin1 = Label(w, coinBox, "coin1", "0", 30, {1, 0.5f}, {-16, 0}, {150, 56}, TextAnchor::MiddleRight, true,
                        kGold);

    LevelList objective = BuildList(w, canvas, "ObjectiveLevels", "Objective Levels", "Level", kChallangeLevels,
                                    kObjectiveFace);
    LevelList parking = BuildList(w, canvas, "ParkingLevels", "Parking Levels", "ParkingLevel", kParkingLevels,
                                  kParkingFace);
    // The objective list's chapters, under its row.
    GameObject* tabs = Widget(w, objective.panel, "Chapters", {0.5f, 0}, {0, 16}, {560, 50});
    GameObject* desert = ChapterTab(w, tabs, "Desertmode", "Desert: 11 to 20", -140);
    GameObject* snow = ChapterTab(w, tabs, "snowmode", "Snow: 21 to 25", 140);
    tabs->AddComponent<ChapterLocks>();

    GameObject* skip = Widget(w, canvas, "SkipLevelButton", {0.5f, 0}, {0, 40}, {360, 64});
    Paint(skip, kGreen);
    skip->AddComponent<Button>();
    PlayMark(w, skip, {-150, 0}, 24);
    Label(w, skip, "Caption", "Skip a Level (Video)", 24, kCentre, {16, 0}, {300, 64}, TextAnchor::MiddleCenter, true);

    // Asks for an interstitial whenever the handler switches it on (built off, so opening
    // the canvas alone asks for nothing).
    GameObject* ads = w.CreateGameObject("adsCaller", canvas);
    Adscaller_Qn* adsCaller = ads->AddComponentWith<Adscaller_Qn>([](Adscaller_Qn& a) { a.SetEnabled(false); });

    MarkScreen(canvas, "LevelSelection", back);
    out.handler = canvas->AddComponentWith<LevelSelecionHandler>([&](LevelSelecionHandler& h) {
        h.adsCaller = adsCaller;
        h.Levels = {objective.panel, parking.panel};
        h.LevelContent = objective.buttons;
        h.LevelContentParking = parking.buttons;
        h.Modes = main.Modes;
        h.Desertmode = desert;
        h.snowmode = snow;
        h.loading = loading.root;
        h.coin1 = coin1;
        h.scrollView = objective.scroll;
        h.scrollView2 = parking.scroll;
        h.skipLevelButton = skip;
    });

    LevelSelecionHandler* handler = out.handler;
    OnPress(skip, Call(handler, &LevelSelecionHandler::WatchVideoToSkipLevel));
    // A chapter tab scrolls the objective list to the chapter's first level.
    const auto toLevel = [scroll = Ref<ScrollRect>(objective.scroll)](int level) {
        return [scroll, level] {
            SoundManager::PlayClick();
            if (ScrollRect* s = scroll.get())
                s->SetHorizontalNormalizedPosition(static_cast<float>(level) * LevelSelecionHandler::kObjectiveScroll);
        };
    };
    OnPress(desert, toLevel(11));
    OnPress(snow, toLevel(21));
    OnPress(back, [level = Ref<GameObject>(canvas), menu = Ref<GameObject>(main.canvas),
                   modes = Ref<GameObject>(main.Modes), mm = Ref<MainMenuManager>(main.manager)] {
        Show(level, false);
        Show(menu, true);
        // Back on the mode choice, with its cards (free roam's way out hides them).
        if (MainMenuManager* m = mm.get()) m->PlayButtonClick();
        Show(modes, true);
    });
    return out;
}

}  // namespace menu_screens
