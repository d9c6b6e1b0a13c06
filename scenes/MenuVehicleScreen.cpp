// The vehicle selection canvas of "MenuScene" (drawn over the showroom, so it
// has no backdrop of its own) and the menu's loading screen.

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/filled.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenWidgets.h"
#include "scenes/VehicleNameLabel.h"

namespace menu_screens {

namespace {

using namespace screen_widgets;

// Alpha 0.78 lets the showroom show through the panels laid over it, while the track behind each
// bar's fill is fully opaque.
const Color kPanel{0.06f, 0.07f, 0.10f, 0.78f};
const Color kTrack{0.24f, 0.26f, 0.31f, 1};

// Looks for a child named "Label" and gives null when the button has no such child or the child
// has no Text, so callers test the result before styling it.
Text* CaptionOf(GameObject* button) {
    Transform* label = button->transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace

LoadingScreen BuildLoadingScreen(World& w) {
    LoadingScreen out;
    GameObject* root = Stretch(w, nullptr, "LOADING");
    // Switched off before its contents are added, so the whole screen is put together hidden.
    root->SetActive(false);
    root->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = kLoadingOrder; });
    out.root = root;
    // Opaque and catching every press: nothing of the menu works while a level loads.
    Paint(Widget(w, root, "Backdrop", kCentre, {0, 0}, {1400, 840}), kBackdrop);
    Paint(Widget(w, root, "Horizon", kCentre, {0, -85}, {1400, 170}), kBand, false);
    Label(w, root, "Title", "Loading...", 56, kCentre, {0, 200}, {800, 80}, TextAnchor::MiddleCenter, true, kAccent);
    TankerPicture(w, root, {0, -70});
    GameObject* barBack = Widget(w, root, "LoadingBack", kCentre, {0, -220}, {640, 24});
    Paint(barBack, kControl, false);
    Image* bar = FillImage(Stretch(w, barBack, "LoadingBar"), kGold, FillMethod::Horizontal);
    // Bar and percent text both start at zero, so the two agree before any progress is reported.
    bar->SetFillAmount(0);
    Text* percent = Label(w, root, "LoadingText", LoadingProgressBar::PercentText(0), 26, kCentre, {0, -262}, {400, 40});
    GameObject* coinBox = Widget(w, root, "CoinBox", {1, 1}, {-30, -30}, {240, 56});
    Paint(coinBox, kControl, false);
    CoinIcon(w, coinBox, {0, 0.5f}, {30, 0}, 30);
    out.coins = Label(w, coinBox, "ls_cointext", "0", 30, {1, 0.5f}, {-16, 0}, {170, 56}, TextAnchor::MiddleRight, true,
                      kGold);
    // The loader sits on the same object it is given as its loading screen. It has to exist before
    // the progress bar below, which copies the pointer from `out.loader`.
    out.loader = root->AddComponent<SceneLoader>();
    out.loader->loadingScreen = root;
    root->AddComponentWith<LoadingProgressBar>([&](LoadingProgressBar& p) {
        p.loader = out.loader;
        p.bar = bar;
        p.percentText = percent;
    });
    // No button is passed, as this screen builds none.
    MarkScreen(root, "Loading", nullptr);
    return out;
}

// Builds the widgets and returns handles to them, but binds no presses: BindVehicleCanvas does
// that once there is a manager. The vehicle list supplies names only and may be empty.
VehicleCanvas BuildVehicleCanvas(World& w, const std::vector<VehicleDef>& vehicles) {
    VehicleCanvas out;
    GameObject* canvas = Stretch(w, nullptr, "dogSelectionCanvas");
    canvas->SetActive(false);
    canvas->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = kVehicleOrder; });
    out.canvas = canvas;

    out.VehicleBackButton = MakeButton(w, canvas, "VehicleBackButton", "Back", {0, 1}, {30, -30}, {}, kControl,
                                       {160, 56});
    // Starts on the first vehicle's name; the empty test keeps `vehicles[0]` from being read out
    // of range.
    Text* name = Label(w, canvas, "VehicleName", vehicles.empty() ? "" : vehicles[0].name, 46, {0.5f, 1}, {0, -24},
                       {760, 64}, TextAnchor::MiddleCenter, true);
    canvas->AddComponentWith<VehicleNameLabel>([&](VehicleNameLabel& l) {
        // Names go in unfiltered and in list order, so a vehicle's index in `vehicles` is also its
        // index here.
        for (const VehicleDef& v : vehicles) l.names.push_back(v.name);
        l.text = name;
    });
    GameObject* coinBox = Widget(w, canvas, "CoinBox", {1, 1}, {-30, -30}, {240, 56});
    Paint(coinBox, kControl, false);
    CoinIcon(w, coinBox, {0, 0.5f}, {30, 0}, 30);
    out.coinText = Label(w, coinBox, "coinText", "0", 30, {1, 0.5f}, {-16, 0}, {170, 56}, TextAnchor::MiddleRight, true,
                         kGold);

    // Browsing, at the screen's sides.
    out.backBtn = MakeButton(w, canvas, "backBtn", "\u2039", {0, 0.5f}, {30, 120}, {}, kControl, {90, 130});
    out.nextBtn = MakeButton(w, canvas, "nextBtn", "\u203A", {1, 0.5f}, {-30, 120}, {}, kControl, {90, 130});
    // Regular weight: the bold headline font has no arrows.
    for (GameObject* b : {out.backBtn, out.nextBtn})
        if (Text* t = CaptionOf(b)) {
            t->fontSize = 80;
            t->fontStyle = FontStyle::Normal;
        }

    // The specification bars, left, over the buttons' row; each bar's first child is its Filled image.
    GameObject* stats = Widget(w, canvas, "Stats", {0, 0}, {30, 124}, {380, 214});
    Paint(stats, kPanel, false);
    struct StatBar {
        const char* bar;
        const char* caption;
        Color colour;
    };
    // The row order is also the order of `out.bars`: 0 speed, 1 power, 2 brake, 3 handling.
    // Reordering rows changes which bar an index means, not just where it is drawn.
    const StatBar statBars[4] = {{"SpeedBar", "Speed", kGold},
                                 {"PowerBar", "Power", kAccent},
                                 {"BrakeBar", "Brake", kRed},
                                 {"HandlingBar", "Handling", kGreen}};
    for (int i = 0; i < 4; ++i) {
        // Rows run down from the panel's top at -24, -70, -116 and -162; the last caption, 30
        // high, ends at -192, inside the panel's 214.
        const float y = -24.0f - 46.0f * static_cast<float>(i);
        Label(w, stats, std::string(statBars[i].caption) + "Caption", statBars[i].caption, 22, {0, 1}, {20, y},
              {120, 30}, TextAnchor::MiddleLeft, true);
        // Five lower than the caption and ten shorter, which centres the bar on it: the caption
        // spans y to y - 30, the bar y - 5 to y - 25, and both have their middle at y - 15.
        GameObject* bar = Widget(w, stats, statBars[i].bar, {0, 1}, {140, y - 5}, {220, 20});
        Paint(bar, kTrack, false);
        FillImage(Stretch(w, bar, "Filled"), statBars[i].colour, FillMethod::Horizontal)->SetFillAmount(0);
        bar->AddComponent<filled>();
        out.bars.push_back(bar);
    }

    // The lock over a locked vehicle, and its price.
    out.lockSprite = Padlock(w, canvas, "lockSprite", {0, 205}, {64, 80});
    // Clears the row of buttons beneath: Play starts at 30 and is 76 high, so it ends at 106, 12
    // below the tag.
    GameObject* tag = Widget(w, canvas, "PriceTag", {0.5f, 0}, {0, 118}, {260, 56});
    Paint(tag, kPanel, false);
    CoinIcon(w, tag, {0, 0.5f}, {30, 0}, 30);
    out.PriceText = Label(w, tag, "PriceText", "0", 32, {1, 0.5f}, {-18, 0}, {190, 56}, TextAnchor::MiddleRight, true,
                          kGold);

    // The ways on: play an open vehicle, or open a locked one.
    out.Play = MakeButton(w, canvas, "Play", "PLAY", {0.5f, 0}, {0, 30}, {}, kGreen, {300, 76});
    if (Text* t = CaptionOf(out.Play)) t->fontSize = 40;
    // Shares the bottom row with Play. This button spans -320 to -20 about the centre and tryBtn
    // 20 to 320, while Play covers -150 to 150, so Play overlaps both and cannot be shown along
    // with them.
    out.unlockPlayerButton = MakeButton(w, canvas, "unlockPlayerButton", "Buy with Coins", {0.5f, 0}, {-170, 30}, {},
                                        kAccent, {300, 70});
    out.tryBtn = VideoButton(w, canvas, "tryBtn", "Try Once (Video)", {0.5f, 0}, {170, 30}, {300, 70});
    // Starts at the same left edge as tryBtn (190 - 170 = 20) and covers it, so these two are
    // alternatives as well.
    out.watchVideosCountBtn =
        VideoButton(w, canvas, "watchVideosCountBtn", DogSelectionManager::WatchText(0), {0.5f, 0}, {190, 30}, {340, 70});

    // Overlay sets this through a reference; the message and the OK button are then parented to it
    // rather than to `notCash` itself.
    GameObject* body = nullptr;
    out.notCash = Overlay(w, canvas, "notCash", {680, 340}, body, "Not Enough Coins");
    Label(w, body, "Message", "Earn coins in the levels, with the daily reward and in the coin store.", 24, kCentre,
          {0, 10}, {600, 90});
    out.notCashOk = MakeButton(w, body, "notCashOk", "OK", {0.5f, 0}, {0, 30}, {}, kBlue);
    MarkScreen(out.notCash, "NotEnoughCoins", out.notCashOk, out.notCashOk);

    // Hangs just under the vehicle's name, which ends 88 below the top edge. Its text starts empty
    // and has no handle of its own in VehicleCanvas, so it is reached through this panel.
    out.successPannel = Widget(w, canvas, "successPannel", {0.5f, 1}, {0, -110}, {700, 64});
    Paint(out.successPannel, kGreen, false);
    Label(w, out.successPannel, "Text", "", 26, kCentre, {0, 0}, {680, 64}, TextAnchor::MiddleCenter, true);
    out.successPannel->SetActive(false);

    MarkScreen(canvas, "VehicleSelection", out.VehicleBackButton, out.Play);
    return out;
}

// Expects a canvas filled by BuildVehicleCanvas. The callbacks hold on to `d`, so the manager must
// live as long as the buttons can be pressed.
void BindVehicleCanvas(const VehicleCanvas& c, DogSelectionManager* d) {
    // Not to be confused with `backBtn` below: this one leaves the screen, that one steps back
    // through the vehicles.
    OnPress(c.VehicleBackButton, Call(d, &DogSelectionManager::BackFromLevelScreen));
    OnPress(c.nextBtn, Call(d, &DogSelectionManager::OnNextPressed));
    OnPress(c.backBtn, Call(d, &DogSelectionManager::OnBackPressed));
    OnPress(c.Play, Call(d, &DogSelectionManager::Ps_PlayEvent));
    OnPress(c.unlockPlayerButton, Call(d, &DogSelectionManager::UnlockSelectedDog));
    OnPress(c.tryBtn, Call(d, &DogSelectionManager::WatchVideoToTry));
    OnPress(c.watchVideosCountBtn, Call(d, &DogSelectionManager::WatchCountVideoToUnlock));
    OnPress(c.notCashOk, Call(d, &DogSelectionManager::OffNoCash));
}

}  // namespace menu_screens
