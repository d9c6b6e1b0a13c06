// The main canvas of "MenuScene" and its panels: mode choice, locked-mode
// notices, settings, coin store, daily reward, exit and privacy dialogs.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/ShowObject.h"
#include "game/menus/ModeLockIcon.h"
#include "game/menus/SoundManager.h"
#include "game/menus/StoreScript.h"
#include "game/saved_progress/Data.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenWidgets.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"

namespace menu_screens {

namespace {

using namespace screen_widgets;

const Color kCard{0.14f, 0.17f, 0.23f, 1};
const Color kClaimed{0.13f, 0.34f, 0.19f, 1};
const Color kToday{0.42f, 0.30f, 0.05f, 1};

/// "1,000" for 1000.
std::string Thousands(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The last test keeps a comma from following a minus sign: for -100 three digits remain at
        // i = 1, but the character before is '-', so the result stays "-100", while -1000 becomes
        // "-1,000".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ',';
        out += digits[i];
    }
    return out;
}

// Relies on the button having a child named "Label" that carries the Text. Returns null when the
// child is absent, so callers test the result before they use it.
Text* CaptionOf(GameObject* button) {
    Transform* label = button->transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

/// A gold check mark in a button's corner, hidden until the menu shows the chosen one.
GameObject* Mark(World& w, GameObject* button, const char* name) {
    return CheckMark(w, button, name);
}

/// What a day of the calendar grants, as its tile says it (the main menu's table).
std::string DayPrize(const MainMenuManager::DailyPrize& prize, const std::vector<VehicleDef>& vehicles) {
    // A negative vehicle number marks a prize of coins; zero and above name a truck, so vehicle 0
    // is a real prize.
    if (prize.vehicle < 0) return Thousands(prize.coins) + " coins";
    const int n = prize.vehicle;
    // A number past the end of the loaded vehicle list still gets a readable tile: with five
    // vehicles, prize number 9 reads "Truck 9" instead of indexing outside the vector.
    return (n < static_cast<int>(vehicles.size()) ? vehicles[static_cast<size_t>(n)].name : "Truck " + std::to_string(n)) +
           "\n(new truck)";
}

// Carries the panel pointers from the builders to the manager's bindings at the end of
// BuildMainCanvas. It owns nothing, and a pointer is null until its panel has been built.
struct Panels {
    GameObject *ModeSelection, *Modes, *errorParkingMode, *errorFreeMode, *settingPannel, *StorePanel, *dailyreward,
        *ExitDialog, *PrivacyDialog, *rewarded;
};

// ---- the mode choice ----

GameObject* ModeCard(World& w, GameObject* modes, const char* name, const char* title, const char* text, float x,
                     Color face) {
    // The card itself is the button, so the caller binds the press to the returned object. Title
    // and description hang from its top and bottom edges, which leaves the middle free for the
    // picture each caller adds.
    GameObject* card = PlainButton(w, modes, name, kCentre, {x, 0}, {330, 330}, face);
    Label(w, card, "Title", title, 34, {0.5f, 1}, {0, -18}, {300, 48}, TextAnchor::MiddleCenter, true);
    Label(w, card, "Description", text, 20, {0.5f, 0}, {0, 20}, {296, 110}, TextAnchor::UpperCenter, false, kTextLight);
    return card;
}

// Builds the panel without binding any press. The panel and its card holder go into p, and the
// back button and cards go out through the reference parameters, for BuildMainCanvas to bind once
// the manager exists. The order of cards is part of the contract: 0 objective, 1 parking, 2 free
// roam.
void BuildModeSelection(World& w, GameObject* canvas, Panels& p, GameObject*& back, GameObject* cards[3]) {
    GameObject* body = nullptr;
    p.ModeSelection = Overlay(w, canvas, "ModeSelection", {1140, 560}, body, "Choose a Mode");
    // Holds only the three cards. The back button is a child of body instead, so switching Modes
    // off by itself would leave that button in place.
    p.Modes = Widget(w, body, "Modes", kCentre, {0, 0}, {1080, 340});
    cards[0] = ModeCard(w, p.Modes, "ChallangeModeButton", "Objective",
                        "25 levels: couple the tanker, fill it at the refinery and deliver it before the clock runs out.",
                        -360, Color{0.55f, 0.33f, 0.06f, 1});
    TankerPicture(w, cards[0], {0, 30}, 0.62f);
    cards[1] = ModeCard(w, p.Modes, "ParkingModeButton", "Parking",
                        "40 levels: park the rig in its bay without touching a barrier. Opens at objective level 5.", 0,
                        Color{0.16f, 0.33f, 0.6f, 1});
    GameObject* sign = Widget(w, cards[1], "Sign", kCentre, {0, 30}, {90, 90});
    Paint(sign, kTextLight, false);
    Label(w, sign, "P", "P", 72, kCentre, {0, 0}, {90, 90}, TextAnchor::MiddleCenter, true, kBlue);
    cards[2] = ModeCard(w, p.Modes, "FreeModeButton", "Free Roam",
                        "Roam the hills and collect coins against the clock. Opens at parking level 5.", 360,
                        Color{0.15f, 0.45f, 0.24f, 1});
    // Three coins 50 units apart, at x -50, 0 and 50.
    for (int i = 0; i < 3; ++i) CoinIcon(w, cards[2], kCentre, {-50.0f + 50.0f * static_cast<float>(i), 30}, 40);
    // A padlock in the corner of each card whose mode is still locked.
    const std::pair<GameObject*, ModeLockIcon::Mode> locked[] = {{cards[1], ModeLockIcon::Mode::Parking},
                                                                 {cards[2], ModeLockIcon::Mode::Free}};
    // Card 0 is left out of the table, so the objective mode gets neither a padlock nor a
    // ModeLockIcon.
    for (const auto& [card, mode] : locked) {
        GameObject* icon = Padlock(w, card, "ModeLock", {128, 128}, {40, 50});
        // The mode is copied by an init capture because C++17 does not let a lambda capture a
        // structured binding by name. The icon is an ordinary local and can be taken by reference.
        card->AddComponentWith<ModeLockIcon>([&, m = mode](ModeLockIcon& l) {
            l.mode = m;
            l.icon = icon;
        });
    }
    back = MakeButton(w, body, "ModeBackButton", "Back", {0.5f, 0}, {0, 28}, {}, kControl);
    MarkScreen(p.ModeSelection, "ModeSelection", back, cards[0]);
}

// Shared by the parking and free roam notices. The two button names are parameters because objects
// are found by name, so each notice needs its own. The buttons go back through watch and close
// with no press bound; the caller gives each its own video number.
GameObject* LockedMode(World& w, GameObject* canvas, const char* name, const char* screen, const char* title,
                       const char* text, const char* watchName, const char* closeName, GameObject*& watch,
                       GameObject*& close) {
    GameObject* body = nullptr;
    GameObject* panel = Overlay(w, canvas, name, {740, 380}, body, title);
    Padlock(w, body, "Lock", {0, 72}, {48, 60});
    Label(w, body, "Message", text, 24, kCentre, {0, -10}, {660, 90});
    watch = VideoButton(w, body, watchName, "Watch Video", {0.5f, 0}, {-140, 30}, {260, 64});
    close = MakeButton(w, body, closeName, "Close", {0.5f, 0}, {150, 30}, {}, kControl, {220, 64});
    MarkScreen(panel, screen, close, watch);
    return panel;
}

}  // namespace

// Works in three stages that must stay in this order: build the widgets, add the components that
// point at them, then bind the presses that call those components. The scripts receive pointers as
// they are added, so a widget made after its script would reach it as null.
MainCanvas BuildMainCanvas(World& w, const MenuContent& content) {
    MainCanvas out;
    // A null parent makes this the root; the main screen and all the panels below become its
    // children.
    GameObject* canvas = Stretch(w, nullptr, "menuCanvas");
    canvas->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = kMainOrder; });
    out.canvas = canvas;
    Panels p{};

    // ---- the main screen, over its own backdrop (the showroom is hidden while it shows) ----
    Paint(Widget(w, canvas, "Backdrop", kCentre, {0, 0}, {1400, 840}), kBackdrop, false);
    Paint(Widget(w, canvas, "Horizon", kCentre, {0, -170}, {1400, 200}), kBand, false);
    Label(w, canvas, "Title", "Crude Haul", 76, {0, 1}, {40, -28}, {640, 96}, TextAnchor::MiddleLeft, true, kAccent);
    Label(w, canvas, "TagLine", "Haul crude oil over offroad hills against the clock.", 24, {0, 1}, {44, -118},
          {760, 36}, TextAnchor::MiddleLeft, false, kTextDim);
    GameObject* coinBox = Widget(w, canvas, "CoinBox", {1, 1}, {-30, -30}, {240, 56});
    Paint(coinBox, kControl, false);
    CoinIcon(w, coinBox, {0, 0.5f}, {30, 0}, 30);
    // Two scripts receive this one label, StoreScript as cashtext and MainMenuManager as CoinText,
    // so a change to its format or name concerns both. The "0" only stands until one of them
    // writes a balance.
    Text* coinText = Label(w, coinBox, "CoinText", "0", 30, {1, 0.5f}, {-16, 0}, {170, 56}, TextAnchor::MiddleRight,
                           true, kGold);
    GameObject* daily = MakeButton(w, canvas, "DailyRewardButton", "Daily Reward", {1, 1}, {-30, -102}, {}, kBlue,
                                   {240, 56});
    GameObject* storeButton = MakeButton(w, canvas, "StoreButton", "Coin Store", {1, 1}, {-30, -168}, {}, kGreen,
                                         {240, 56});
    GameObject* play = MakeButton(w, canvas, "PlayButton", "PLAY", kCentre, {0, 60}, {}, kGreen, {340, 110});
    // The caption is enlarged after the fact, and only if the button has one, because MakeButton
    // is not given a font size here.
    if (Text* t = CaptionOf(play)) t->fontSize = 52;
    TankerPicture(w, canvas, {0, -150});
    struct Row {
        const char* name;
        const char* caption;
        Color face;
    };
    // The position in this table is the index used for the bindings at the end of the function, so
    // a reordered row also needs its OnPress calls changed. Exit must stay at index 4, where
    // exitButton is taken from.
    const Row row[] = {{"SettingsButton", "Settings", kControl}, {"RateUsButton", "Rate Us", kControl},
                       {"MoreGamesButton", "More Games", kControl}, {"PrivacyButton", "Privacy", kControl},
                       {"ExitButton", "Exit", kRed}};
    GameObject* rowButtons[5] = {};
    // The row is centred on index 2: x runs -460, -230, 0, 230, 460, and buttons 210 wide leave
    // gaps of 20. A sixth entry would need a new centre as well as a larger array.
    for (int i = 0; i < 5; ++i)
        rowButtons[i] = MakeButton(w, canvas, row[i].name, row[i].caption, {0.5f, 0},
                                   {(static_cast<float>(i) - 2) * 230.0f, 30}, {}, row[i].face, {210, 60});
    GameObject* exitButton = rowButtons[4];
    MarkScreen(canvas, "MainMenu", exitButton, play);

    // ---- mode choice and its locked modes (over it) ----
    GameObject* modeBack = nullptr;
    GameObject* cards[3] = {};
    BuildModeSelection(w, canvas, p, modeBack, cards);
    GameObject *watchParking = nullptr, *closeParking = nullptr, *watchFree = nullptr, *closeFree = nullptr;
    // The texts state the unlocking levels in words, as the mode cards do, so a change of the
    // thresholds in the game's rules has to be repeated in both places.
    p.errorParkingMode = LockedMode(w, canvas, "errorParkingMode", "ParkingLocked", "Parking Mode Is Locked",
                                    "Unlock objective level 5 to open the parking levels, or watch one video to open "
                                    "them now.",
                                    "WatchVideoParkingButton", "ParkingLockedClose", watchParking, closeParking);
    p.errorFreeMode = LockedMode(w, canvas, "errorFreeMode", "FreeLocked", "Free Roam Is Locked",
                                 "Unlock parking level 5 to open free roam, or watch one video to open it now.",
                                 "WatchVideoFreeButton", "FreeLockedClose", watchFree, closeFree);

    // ---- settings ----
    GameObject* body = nullptr;
    p.settingPannel = Overlay(w, canvas, "settingPannel", {940, 580}, body, "Settings");
    struct Choice {
        const char* button;
        const char* caption;
        const char* mark;
        int value;
    };
    // One index ties together a button, its mark and the value its press sends. The manager
    // receives marks 0, 1 and 2 as lMark, MMark and HMark, so reordering the entries without those
    // assignments would tick the wrong button.
    const Choice quality[3] = {{"QualityLow", "Low", "lMark", MainMenuManager::kQualityLow},
                               {"QualityMedium", "Medium", "MMark", MainMenuManager::kQualityMedium},
                               {"QualityHigh", "High", "HMark", MainMenuManager::kQualityHigh}};
    // Follows the same index rule as quality, with marks 0, 1 and 2 handed over as stering, arrow
    // and tild.
    const Choice controls[3] = {{"ControlsSteering", "Wheel", "stering", MainMenuManager::kSteeringWheel},
                                {"ControlsArrows", "Arrows", "arrow", MainMenuManager::kArrowButtons},
                                {"ControlsTilt", "Tilt", "tild", MainMenuManager::kTilt}};
    GameObject *qualityButtons[3] = {}, *qualityMarks[3] = {}, *controlButtons[3] = {}, *controlMarks[3] = {};
    // Captures body by reference, so it writes into whichever panel body names at the time of the
    // call. It is meant for use before the store's Overlay call moves body on.
    const auto rowCaption = [&](const char* name, const char* text, float y) {
        Label(w, body, name, text, 26, {0.5f, 1}, {-330, y}, {200, 60}, TextAnchor::MiddleLeft, true);
    };
    rowCaption("GraphicsCaption", "Graphics", -110);
    rowCaption("ControlsCaption", "Controls", -200);
    rowCaption("VolumeCaption", "Volume", -290);
    for (int i = 0; i < 3; ++i) {
        // The columns stand at x -90, 110 and 310. With buttons 180 wide the gaps are 20, and the
        // mute button below lines up with the third column.
        const float x = -90.0f + 200.0f * static_cast<float>(i);
        qualityButtons[i] = MakeButton(w, body, quality[i].button, quality[i].caption, {0.5f, 1}, {x, -110}, {}, kBlue,
                                       {180, 60});
        qualityMarks[i] = Mark(w, qualityButtons[i], quality[i].mark);
        controlButtons[i] = MakeButton(w, body, controls[i].button, controls[i].caption, {0.5f, 1}, {x, -200}, {},
                                       kBlue, {180, 60});
        controlMarks[i] = Mark(w, controlButtons[i], controls[i].mark);
    }
    GameObject* volume = Widget(w, body, "volume_value", {0.5f, 1}, {10, -300}, {380, 40});
    // The slider starts at 1 without raising a change event, so setting up the screen is not taken
    // for the player moving the volume.
    Slider* slider = volume->AddComponentWith<Slider>([](Slider& s) { s.SetValueWithoutNotify(1); });
    GameObject* soundOff = MakeButton(w, body, "soundOff", "Mute", {0.5f, 1}, {310, -290}, {}, kControl, {180, 60});
    // Lies exactly on top of the mute button, so only one of the two may be active at a time. The
    // screen starts with Mute showing and this one hidden; the manager gets both to swap them.
    GameObject* soundOn = MakeButton(w, body, "soundOn", "Unmute", {0.5f, 1}, {310, -290}, {}, kAccent, {180, 60});
    soundOn->SetActive(false);
    GameObject* debugger = MakeButton(w, body, "MediationDebuggerButton", "Ad Debugger", {0, 0}, {30, 30}, {}, kControl,
                                      {200, 52});
    GameObject* settingsBack = MakeButton(w, body, "SettingsBackButton", "Back", {0.5f, 0}, {0, 30}, {}, kControl);
    MarkScreen(p.settingPannel, "Settings", settingsBack, qualityButtons[0]);

    // ---- coin store ----
    p.StorePanel = Overlay(w, canvas, "StorePanel", {1020, 520}, body, "Coin Store");
    // The store shows its own balance, because the panel has a separate label from the main
    // screen's coin box. StoreScript is given both, as money and cashtext.
    GameObject* balance = Widget(w, body, "Balance", {1, 1}, {-24, -26}, {220, 50});
    Paint(balance, kControl, false);
    CoinIcon(w, balance, {0, 0.5f}, {26, 0}, 26);
    Text* money = Label(w, balance, "money", "0", 26, {1, 0.5f}, {-14, 0}, {160, 50}, TextAnchor::MiddleRight, true,
                        kGold);
    Label(w, body, "Hint", "Watch videos for an offer to earn its coins; then it starts again.", 22, {0.5f, 1},
          {0, -86}, {900, 34}, TextAnchor::MiddleCenter, false, kTextDim);
    // Fixed once here and used again for the press bindings, so the number of cards and of
    // bindings always agree. With no offers, the loops do nothing and the panel holds only its
    // balance, hint and close button.
    const int offers = static_cast<int>(content.store.offers.size());
    std::vector<GameObject*> offerButtons;
    std::vector<Ref<Text>> progress, rewardTexts;
    for (int k = 0; k < offers; ++k) {
        const StoreOfferDef& o = content.store.offers[static_cast<size_t>(k)];
        // Centres the row for any number of offers: three stand at -300, 0 and 300, two at -150
        // and 150. Cards are 280 wide, so the gap is 20. The panel is 1020 wide, which holds three
        // cards; a fourth would need a wider panel or a smaller step.
        const float x = (static_cast<float>(k) - static_cast<float>(offers - 1) * 0.5f) * 300.0f;
        GameObject* card = PlainButton(w, body, "StoreOffer" + std::to_string(k), kCentre, {x, -20}, {280, 260}, kCard);
        CoinIcon(w, card, {0.5f, 1}, {0, -22}, 44);
        rewardTexts.emplace_back(Label(w, card, "rewardText", Thousands(o.coins), 40, {0.5f, 1}, {0, -74}, {260, 50},
                                       TextAnchor::MiddleCenter, true, kGold));
        Label(w, card, "CoinsCaption", "coins", 22, {0.5f, 1}, {0, -118}, {260, 30}, TextAnchor::MiddleCenter, false,
              kTextDim);
        // Starts at none watched, for example "0 / 3" for an offer of three videos. The label goes
        // into progress at index k, the same number the card's press sends.
        progress.emplace_back(Label(w, card, "watchvideoCount", "0 / " + std::to_string(o.videos), 28, {0.5f, 0},
                                    {0, 84}, {260, 36}, TextAnchor::MiddleCenter, true));
        Label(w, card, "ProgressCaption", "videos watched", 20, {0.5f, 0}, {0, 60}, {260, 26}, TextAnchor::MiddleCenter,
              false, kTextDim);
        // Only looks like a button: it is a painted strip inside the card, and the press belongs
        // to the card as a whole. Binding a press here would leave the rest of the card needing
        // its own.
        GameObject* strip = Widget(w, card, "Watch", {0.5f, 0}, {0, 10}, {240, 42});
        Paint(strip, kGreen, false);
        PlayMark(w, strip, {-70, 0}, 18);
        Label(w, strip, "Caption", "Watch Video", 22, kCentre, {14, 0}, {180, 42}, TextAnchor::MiddleCenter, true);
        offerButtons.push_back(card);
    }
    GameObject* storeClose = MakeButton(w, body, "StoreCloseButton", "Close", {0.5f, 0}, {0, 26}, {}, kControl);
    // An empty offer list leaves no card to name, so null is passed instead of reading element 0
    // of an empty vector.
    MarkScreen(p.StorePanel, "Store", storeClose, offerButtons.empty() ? nullptr : offerButtons[0]);
    // Fills four lists that share one index, the offer number: videos needed, coins earned,
    // progress label and reward label. All are filled from the same offers in the same order, and
    // ShowRewardedAd later receives that index. Adding an offer to one list alone would shift the
    // rest.
    out.store = p.StorePanel->AddComponentWith<StoreScript>([&](StoreScript& s) {
        for (const StoreOfferDef& o : content.store.offers) {
            s.numberOfvideo.push_back(o.videos);
            s.reward.push_back(o.coins);
        }
        s.watchvideoCount = progress;
        s.rewardText = rewardTexts;
        s.money = money;
        s.cashtext = coinText;
    });

    // ---- daily reward ----
    p.dailyreward = Overlay(w, canvas, "dailyreward", {1200, 540}, body, "Daily Reward");
    Label(w, body, "Hint", "Come back every day for a bigger prize. Miss a day and the week starts again.", 22,
          {0.5f, 1}, {0, -86}, {1100, 34}, TextAnchor::MiddleCenter, false, kTextDim);
    std::vector<Ref<GameObject>> tiles;
    // Days count from 1 while tiles counts from 0, so day 1 is tiles[0].
    for (int day = 1; day <= DailyRewardCalendar::kDays; ++day) {
        // Day 4 is the middle of the row at x 0; day 1 stands at -492 and day 7 at 492. The step
        // of 164 leaves 14 between tiles 150 wide, and the constant 4 fits a week of seven only.
        GameObject* tile = Widget(w, body, "Day" + std::to_string(day), kCentre,
                                  {(static_cast<float>(day) - 4) * 164.0f, -10}, {150, 230});
        // The three states are the tile's backgrounds, children 0 to 2; exactly one shows.
        GameObject* claimed = Stretch(w, tile, "Claimed");
        Paint(claimed, kClaimed, false);
        Label(w, claimed, "State", "Claimed", 20, {0.5f, 0}, {0, 10}, {140, 28}, TextAnchor::MiddleCenter, true,
              Color{0.6f, 0.95f, 0.65f, 1});
        claimed->SetActive(false);
        GameObject* today = Stretch(w, tile, "Today");
        Paint(today, kToday, false);
        Frame(w, today, "Ring", 5, kGold);
        Label(w, today, "State", "Today!", 22, {0.5f, 0}, {0, 10}, {140, 28}, TextAnchor::MiddleCenter, true, kGold);
        // With Claimed and Today both switched off and Later left on, a new tile starts as a day
        // still to come, until the calendar sets its real state.
        today->SetActive(false);
        GameObject* later = Stretch(w, tile, "Later");
        Paint(later, kBand, false);
        Label(w, later, "State", "Later", 20, {0.5f, 0}, {0, 10}, {140, 28}, TextAnchor::MiddleCenter, false, kTextDim);
        // Made after the three backgrounds, so they keep child numbers 0 to 2. A label or badge
        // inserted before them would shift those numbers and the wrong child would be switched.
        // Being outside the states, the day and prize stay visible in all three.
        Label(w, tile, "DayLabel", "Day " + std::to_string(day), 26, {0.5f, 1}, {0, -10}, {140, 36},
              TextAnchor::MiddleCenter, true);
        // Asks the manager's own table, so the tile shows what that table says for the day. The
        // same prize decides both the picture and the text.
        const MainMenuManager::DailyPrize prize = MainMenuManager::PrizeOfDay(day);
        // Uses the same sign rule as DayPrize: zero or more draws a small truck, a negative number
        // draws a coin.
        if (prize.vehicle >= 0) {
            GameObject* icon = Widget(w, tile, "TruckBadge", kCentre, {0, 42}, {72, 40});
            Paint(Widget(w, icon, "Load", kCentre, {-10, 4}, {46, 22}), kSteelGrey, false);
            Paint(Widget(w, icon, "Cab", kCentre, {24, 2}, {22, 26}), kAccent, false);
            for (const float x : {-24.0f, 0.0f, 24.0f})
                Paint(Widget(w, icon, "Tyre", kCentre, {x, -14}, {12, 12}), kTyreBlack, false);
        } else {
            CoinIcon(w, tile, kCentre, {0, 40}, 36);
        }
        Label(w, tile, "Prize", DayPrize(prize, content.vehicles), 20, kCentre, {0, -30}, {140, 70},
              TextAnchor::MiddleCenter, true);
        tiles.emplace_back(tile);
    }
    GameObject* claim = MakeButton(w, body, "ClaimButton", "Claim", {0.5f, 0}, {-130, 30}, {}, kGreen, {220, 60});
    GameObject* dailyClose = MakeButton(w, body, "DailyRewardClose", "Close", {0.5f, 0}, {130, 30}, {}, kControl,
                                        {220, 60});
    MarkScreen(p.dailyreward, "DailyReward", dailyClose, claim);
    // Added only after the loop and the claim button, since it takes the finished list of tiles.
    // The list is in day order, which is what lets an index stand for a day.
    out.calendar = p.dailyreward->AddComponentWith<DailyRewardCalendar>([&](DailyRewardCalendar& c) {
        c.tiles = tiles;
        c.claimButton = claim;
    });

    // ---- exit and privacy dialogs ----
    p.ExitDialog = Overlay(w, canvas, "ExitDialog", {640, 320}, body, "Leave the Game?");
    Label(w, body, "Message", "Your progress is saved.", 24, kCentre, {0, 10}, {560, 50});
    GameObject* yes = MakeButton(w, body, "YesButton", "Yes", {0.5f, 0}, {-120, 30}, {}, kRed);
    GameObject* no = MakeButton(w, body, "NoButton", "No", {0.5f, 0}, {120, 30}, {}, kControl);
    // The No button fills both places, so neither of the two roles a screen registers here points
    // at the button that quits.
    MarkScreen(p.ExitDialog, "Exit", no, no);

    // The dialog's first child holds the two pages Event_Privacy switches: 0 the first-run
    // welcome, 1 the policy's summary; the buttons come after them.
    p.PrivacyDialog = Overlay(w, canvas, "PrivacyDialog", {860, 500}, body, "");
    GameObject* welcome = Stretch(w, body, "Welcome");
    Label(w, welcome, "Title", "Welcome, Driver", 40, {0.5f, 1}, {0, -26}, {800, 56}, TextAnchor::MiddleCenter, true);
    Label(w, welcome, "Text",
          "Crude Haul keeps your progress on this device and shows adverts, with analytics that help us improve the "
          "game. Please read our privacy policy and accept it to play.",
          24, kCentre, {0, 30}, {760, 160});
    GameObject* policy = Stretch(w, body, "Policy");
    Label(w, policy, "Title", "Privacy Policy", 40, {0.5f, 1}, {0, -26}, {800, 56}, TextAnchor::MiddleCenter, true);
    Label(w, policy, "Text",
          "We keep your progress, coins and settings on this device. The advertising and analytics services we use "
          "receive the events of your play and an advertising identifier. The whole policy is on our website.",
          24, kCentre, {0, 30}, {760, 160});
    // The dialog starts on the welcome page. Both pages cover the same area, so they must not be
    // active together.
    policy->SetActive(false);
    // Accept and the policy link are children of body rather than of a page, so they stay in view
    // whichever page shows.
    GameObject* accept = MakeButton(w, body, "AcceptPolicyButton", "Accept", {0.5f, 0}, {-150, 30}, {}, kGreen,
                                    {240, 60});
    GameObject* link = MakeButton(w, body, "PrivacyPolicyLink", "Read the Policy", {0.5f, 0}, {150, 30}, {}, kBlue,
                                  {260, 60});
    // Null takes the place where the other screens pass their closing button, as this dialog has
    // no button that merely closes it.
    MarkScreen(p.PrivacyDialog, "Privacy", nullptr, accept);

    // ---- the small reward message, over everything ----
    p.rewarded = Widget(w, canvas, "rewarded", {0.5f, 1}, {0, -130}, {560, 64});
    Paint(p.rewarded, kGreen, false);
    Label(w, p.rewarded, "Text", "", 26, kCentre, {0, 0}, {540, 64}, TextAnchor::MiddleCenter, true);
    // Waits hidden and with an empty text until it is needed; the manager receives it as rewarded.
    p.rewarded->SetActive(false);

    // ---- the manager and its bindings ----
    MainMenuManager* mm = canvas->AddComponentWith<MainMenuManager>([&](MainMenuManager& m) {
        // The names follow the buttons' objects, not the sound's state: soundOn is the button
        // captioned "Unmute" and soundOff the one captioned "Mute".
        m.soundOn = soundOn;
        m.soundOff = soundOff;
        m.ExitDialog = p.ExitDialog;
        m.settingPannel = p.settingPannel;
        m.Modes = p.Modes;
        m.ModeSelection = p.ModeSelection;
        m.rewarded = p.rewarded;
        m.volume_value = slider;
        m.CoinText = coinText;
        m.lMark = qualityMarks[0];
        m.MMark = qualityMarks[1];
        m.HMark = qualityMarks[2];
        m.stering = controlMarks[0];
        m.arrow = controlMarks[1];
        m.tild = controlMarks[2];
        m.PrivacyDialog = p.PrivacyDialog;
        m.dailyreward = p.dailyreward;
        m.errorParkingMode = p.errorParkingMode;
        m.errorFreeMode = p.errorFreeMode;
        m.links = content.links;
    });
    out.manager = mm;
    out.ModeSelection = p.ModeSelection;
    out.Modes = p.Modes;

    // Makes a press handler that plays the click and shows one panel directly, without going
    // through the manager. It holds a Ref and not the raw pointer, since the handler outlives this
    // function.
    const auto show = [](GameObject* panel) {
        return [ref = Ref<GameObject>(panel)] {
            SoundManager::PlayClick();
            Show(ref, true);
        };
    };
    // Closing goes through the manager's CloseAds instead of hiding the panel here, so the steps
    // for closing stay in one place. It captures mm by value, so it can only be defined once the
    // manager exists, and its handler does nothing if the manager is gone.
    const auto hide = [mm](GameObject* panel) {
        return [ref = Ref<MainMenuManager>(mm), panel = Ref<GameObject>(panel)] {
            if (MainMenuManager* m = ref.get()) m->CloseAds(panel.get());
        };
    };
    // The locked modes' videos go through the reward dispatcher.
    const auto video = [](int adType) { return [adType] { Data::RequestRewardedAd(adType); }; };
    OnPress(play, Call(mm, &MainMenuManager::PlayButtonClick));
    OnPress(rowButtons[0], Call(mm, &MainMenuManager::ShowSettingsPanel));
    OnPress(rowButtons[1], Call(mm, &MainMenuManager::RateUsButtonEvent));
    OnPress(rowButtons[2], Call(mm, &MainMenuManager::MoreGamesEvent));
    OnPress(rowButtons[3], Call(mm, &MainMenuManager::Event_Privacy));
    OnPress(exitButton, Call(mm, &MainMenuManager::QuitBtnEvent));
    OnPress(storeButton, show(p.StorePanel));
    OnPress(daily, show(p.dailyreward));
    OnPress(modeBack, hide(p.ModeSelection));
    // The two level-based modes share one method and differ by the number, 0 for objective and 1
    // for parking; free roam has a method of its own.
    OnPress(cards[0], Call(mm, &MainMenuManager::ChallangeMode, 0));
    OnPress(cards[1], Call(mm, &MainMenuManager::ChallangeMode, 1));
    OnPress(cards[2], Call(mm, &MainMenuManager::FreeMode));
    // The number is all that tells the two locked-mode videos apart: 13 is requested from the
    // parking notice and 14 from the free roam one. Swapping them would ask for the other mode's
    // reward.
    OnPress(watchParking, video(13));
    OnPress(closeParking, hide(p.errorParkingMode));
    OnPress(watchFree, video(14));
    OnPress(closeFree, hide(p.errorFreeMode));
    for (int i = 0; i < 3; ++i) {
        OnPress(qualityButtons[i], Call(mm, &MainMenuManager::SetGraphicQuality, quality[i].value));
        OnPress(controlButtons[i], Call(mm, &MainMenuManager::SetControlls, controls[i].value));
    }
    // The new value is not passed on; the manager already holds this slider as volume_value. The
    // check covers a slider event that arrives after the manager has gone.
    slider->onValueChanged.AddListener([ref = Ref<MainMenuManager>(mm)](float) {
        if (MainMenuManager* m = ref.get()) m->SettingVolume();
    });
    OnPress(soundOff, Call(mm, &MainMenuManager::MuteEvent));
    OnPress(soundOn, Call(mm, &MainMenuManager::UnMuteEvent));
    OnPress(debugger, Call(mm, &MainMenuManager::MediationDebugger));
    OnPress(settingsBack, Call(mm, &MainMenuManager::BackfromSettingPannel));
    // Each card sends its own k, the index into the lists StoreScript was filled with above.
    for (int k = 0; k < offers; ++k) OnPress(offerButtons[static_cast<size_t>(k)], Call(out.store, &StoreScript::ShowRewardedAd, k));
    OnPress(storeClose, hide(p.StorePanel));
    // The click sounds before the calendar is looked up, so the press is heard whether or not
    // there is anything to claim.
    OnPress(claim, [ref = Ref<DailyRewardCalendar>(out.calendar)] {
        SoundManager::PlayClick();
        if (DailyRewardCalendar* c = ref.get()) c->Claim();
    });
    OnPress(dailyClose, hide(p.dailyreward));
    OnPress(yes, Call(mm, &MainMenuManager::Yes));
    OnPress(no, Call(mm, &MainMenuManager::No));
    OnPress(accept, Call(mm, &MainMenuManager::AcceptPolicy));
    OnPress(link, Call(mm, &MainMenuManager::Event_VisitWebsite));
    return out;
}

}  // namespace menu_screens
