#pragma once
// The main canvas of "MenuScene": applies the saved settings when the menu
// starts (volume, graphics quality, control scheme, privacy dialog), runs the
// settings panel, the privacy and exit dialogs, the outside links, the
// daily-reward claims and the choice of game mode, and hands over to the level
// selection and vehicle selection screens through DogSelectionManager's
// instance and canvases.
//
// Mode locks: the parking list opens once objective level 5 is unlocked (or
// after its video, reward code 13); free roam once parking level 5 is unlocked
// (or after its video, code 14). A locked mode shows its error panel and
// changes nothing.

#include <string>

#include "engine/core/Core.h"

class Slider;
class Text;

/// Where the outside links lead (content/settings.json "links").
struct MenuLinks {
    /// The store's app-details page; query key `id` = packageId.
    std::string storeAppPage;
    std::string packageId;
    /// The store's developer page; query keys `id` = developerId, `hl` = "en", `gl` = "US".
    std::string storeDeveloperPage;
    std::string developerId;
    /// The maker's privacy-policy page.
    std::string privacyPolicy;
};

class MainMenuManager : public Component {
public:
    /// The live main menu, set when it starts.
    static inline Ref<MainMenuManager> instance;
    /// Open the level selection on arrival; set by the level-complete next button,
    /// cleared by the level selection screen. Outlives scene loads.
    static inline bool GoToLevelScreen = false;

    /// Graphics quality values and control schemes the marks stand for.
    static constexpr int kQualityLow = 0, kQualityMedium = 2, kQualityHigh = 5;
    static constexpr int kSteeringWheel = 0, kArrowButtons = 1, kTilt = 2;
    /// Coins of RewardedToUser, and its text.
    static constexpr int kRewardCoins = 50;
    static constexpr const char* kRewardText = "You are rewarded 50 Coins.";

    /// True while the start-up applies the saved settings (no click); cleared by SetControlls.
    bool isStart = false;

    // ---- scene references ----
    Ref<GameObject> soundOn, soundOff;
    Ref<GameObject> ExitDialog;
    Ref<GameObject> settingPannel;
    /// `ShowModeSelection` shows Modes; Play shows ModeSelection.
    Ref<GameObject> Modes, ModeSelection;
    /// Small reward message; its first child holds the text.
    Ref<GameObject> rewarded;
    Ref<Slider> volume_value;
    Ref<Text> CoinText;
    Ref<GameObject> lMark, MMark, HMark;
    Ref<GameObject> arrow, stering, tild;
    /// Its first child has two children, 0 and 1, that Event_Privacy switches.
    Ref<GameObject> PrivacyDialog;
    /// The daily-reward calendar panel.
    Ref<GameObject> dailyreward;
    Ref<GameObject> errorParkingMode, errorFreeMode;
    /// Outside links (set from content).
    MenuLinks links;

    void Validate(std::vector<std::string>& missing) const override {
        Require(missing, "soundOn", soundOn);
        Require(missing, "soundOff", soundOff);
        Require(missing, "ExitDialog", ExitDialog);
        Require(missing, "settingPannel", settingPannel);
        Require(missing, "Modes", Modes);
        Require(missing, "ModeSelection", ModeSelection);
        Require(missing, "rewarded", rewarded);
        Require(missing, "volume_value", volume_value);
        Require(missing, "CoinText", CoinText);
        Require(missing, "lMark", lMark);
        Require(missing, "MMark", MMark);
        Require(missing, "HMark", HMark);
        Require(missing, "arrow", arrow);
        Require(missing, "stering", stering);
        Require(missing, "tild", tild);
        Require(missing, "PrivacyDialog", PrivacyDialog);
        Require(missing, "dailyreward", dailyreward);
        Require(missing, "errorParkingMode", errorParkingMode);
        Require(missing, "errorFreeMode", errorFreeMode);
    }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- buttons ----
    void PlayButtonClick();
    void ShowModeSelection();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void FreeMode();
    void ShowSettingsPanel();
    void BackfromSettingPannel();
    void SetGraphicQuality(int value);
    void SetControlls(int value);
    /// Bound to the volume slider.
    void SettingVolume();
    void MuteEvent();
    void UnMuteEvent();
    void QuitBtnEvent();
    void Yes();
    void No();
    void RateUsButtonEvent();
    void MoreGamesEvent();
    void Event_VisitWebsite();
    void AcceptPolicy();
    void Event_Privacy();
    void CloseAds(GameObject* objectHide);
    void ClickSound();
    void ButtonSound();
    void RewardedToUser();
    void MediationDebugger();

    // ---- called by the reward router ----
    /// Reward code 13.
    void UnlockParkingModeOnVideo();
    /// Reward code 14.
    void UnlockFreeModeOnVideo();

    /// The parking list opens once objective level 5 is unlocked or its video was watched.
    static bool ParkingModeOpen();
    /// Free roam opens once parking level 5 is unlocked or its video was watched.
    static bool FreeModeOpen();

    /// What a day of the daily-reward calendar grants: coins, or a vehicle (-1: none).
    struct DailyPrize {
        int coins = 0;
        int vehicle = -1;
    };
    /// The grant of `day` 1 to 7; other days grant nothing.
    static DailyPrize PrizeOfDay(int day);
    /// A claim of the daily-reward calendar: grants PrizeOfDay(Day).
    void Claim(int Day);

    /// The three addresses the link buttons open (query values percent-encoded).
    std::string RateUsUrl() const;
    std::string MoreGamesUrl() const;
    std::string PrivacyUrl() const;

private:
    void offitagain();
    void ShowCoins();
    int claimSubscription_ = 0;
};
