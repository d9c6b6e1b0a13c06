/*
 * Runs the main menu: applies saved settings, routes the player to a mode, and pays out rewards.
 * Start publishes the instance, loads sound, quality and controls from PrefsManager, then may hand
 * over to the level canvas. Mode buttons check the unlock conditions before saving a mode and
 * switching canvases through DogSelectionManager. Video grants open a locked mode by saving a
 * status that those same checks read. The daily calendar reaches Claim through a subscription held
 * only while the menu is enabled.
 */
#include "game/menus/MainMenuManager.h"

#include <sstream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/common/Publish.h"
#include "game/common/ShowObject.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"

namespace {

// Initialising these constants binds codes 13 and 14 to the two unlock methods; nothing reads the
// values, hence the attribute.
[[maybe_unused]] const bool kParkingBound = Data::BindGrant(13, &MainMenuManager::UnlockParkingModeOnVideo);
[[maybe_unused]] const bool kFreeBound = Data::BindGrant(14, &MainMenuManager::UnlockFreeModeOnVideo);

void HideBannerAndMRec() {
    if (AdsManager* ads = AdsManager::Insatance.get()) {
        ads->HideBanner();
        ads->HideMRecAdBanner();
    }
}

void SetSource(GameObject* obj, bool on) {
    if (!obj) return;
    if (AudioSource* source = obj->GetComponent<AudioSource>()) source->SetEnabled(on);
}

// Both sound sources: the music on the tagged object, the effects on its first child.
void SetSoundSources(World& world, bool on) {
    // With no tagged object `manager` is null and both calls below do nothing, as SetSource
    // accepts null.
    GameObject* manager = world.FindWithTag(SoundManager::Tag);
    SetSource(manager, on);
    SetSource(ChildAt(manager, 0), on);
}

}  // namespace

void MainMenuManager::Start() {
    Publish::LastOneWins(instance, this);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->menuSound);
    // The daily reward panel opens by itself only while the saved first-time value is 1.
    if (PrefsManager::GetFirstTimeGame() == 1) Show(dailyreward, true);

    const float volume = PrefsManager::GetSound();
    AudioListener::SetVolume(world(), volume);
    if (Slider* slider = volume_value.get()) slider->SetValue(volume);
    // A muted profile offers the unmute button, not a second mute.
    Show(soundOn, volume == 0);
    Show(soundOff, volume != 0);
    time().SetTimeScale(1);
    ShowCoins();

    // Silences the clicks of the two setters below while they apply saved values. SetControlls
    // clears the flag, so it has to run after SetGraphicQuality, or the quality call would click
    // on every start.
    isStart = true;
    SetGraphicQuality(PrefsManager::GetGameQuality());
    SetControlls(PrefsManager::GetControlls());

    // Stays up on each start until AcceptPolicy saves 1.
    Show(PrivacyDialog, PrefsManager::GetPrivacyPolicy() == 0);
    world().Service<Screen>().neverSleep = true;

    // The flag is left set here on purpose of order: LevelSelecionHandler::OnEnable reads it to
    // leave out the interstitial and then clears it itself.
    if (GoToLevelScreen) {
        DogSelectionManager* screens = DogSelectionManager::instance.get();
        if (GameObject* levels = screens ? screens->levelSelectionCanvas.get() : nullptr) {
            levels->SetActive(true);
            gameObject().SetActive(false);
        } else {
            // Hiding the menu with nothing to show instead would leave the player a blank screen.
            Log::Warning("MainMenuManager: no level selection canvas to open; staying on the main menu");
        }
    }
    // A one-time request: the saved value is reset once the panel is shown, so the next start does
    // not open it again.
    if (PrefsManager::GetComeForSelection() == 1) {
        Show(ModeSelection, true);
        PrefsManager::SetComeForSelection(0);
    }
    if (PrefsManager::GetComeFromSplash() == 1) PrefsManager::SetComeFromSplash(0);
    HideBannerAndMRec();
}

void MainMenuManager::OnEnable() {
    // The returned handle is kept because OnDisable needs it to unsubscribe; without that pairing,
    // re-enabling the menu would add a second subscription and a claim could pay twice.
    claimSubscription_ = DailyRewardCalendar::onClaimPrize.Subscribe(this, &MainMenuManager::Claim);
    HideBannerAndMRec();
}

void MainMenuManager::OnDisable() { DailyRewardCalendar::onClaimPrize.Unsubscribe(claimSubscription_); }

// Refreshing each frame lets coins granted elsewhere, such as by Claim, appear without any
// notification.
void MainMenuManager::Update() { ShowCoins(); }

void MainMenuManager::ShowCoins() {
    if (Text* text = CoinText.get()) text->text = std::to_string(PrefsManager::GetCoinsValue());
}

// ---- mode choice ----

void MainMenuManager::PlayButtonClick() {
    SoundManager::PlayClick();
    Show(ModeSelection, true);
}

void MainMenuManager::ShowModeSelection() {
    SoundManager::PlayClick();
    Show(Modes, true);
}

void MainMenuManager::ChallangeMode(int modselect) {
    SoundManager::PlayClick();
    ModeSelected(modselect);
}

// Opens once the objective counter reaches 5, or at any level after the code 13 video has saved
// status 1.
bool MainMenuManager::ParkingModeOpen() {
    return PrefsManager::GetLevelLocking() > 4 || PrefsManager::GetParkingModeStatus() == 1;
}

// The gate looks at the parking counter, not the objective one: 5 or more opens it, as does the
// status saved by the code 14 video.
bool MainMenuManager::FreeModeOpen() {
    return PrefsManager::GetParkingModeLevelLocking() > 4 || PrefsManager::GetFreeModeStatus() == 1;
}

// Nothing is saved until the gate has passed, so a refused parking choice keeps the earlier mode
// and only shows the error panel. Values other than 0 and 1 return without any change. On success
// the menu canvas gives way to the level canvas, whose handler reads the level mode, so the mode
// must be saved before the canvas is shown.
void MainMenuManager::ModeSelected(int modselect) {
    if (modselect == 1) {
        if (!ParkingModeOpen()) {
            Show(errorParkingMode, true);
            return;
        }
        PrefsManager::SetGameMode(GameMode::Parking);
        PrefsManager::SetLevelMode(1);
    } else if (modselect == 0) {
        PrefsManager::SetGameMode(GameMode::Challange);
        PrefsManager::SetLevelMode(0);
    } else {
        return;
    }
    if (DogSelectionManager* screens = DogSelectionManager::instance.get()) {
        Show(screens->menuCanvas, false);
        Show(screens->levelSelectionCanvas, true);
    }
}

// A refusal shows the error panel without a click sound. Free mode has no level list, so it goes
// on to vehicle selection instead of the level canvas.
void MainMenuManager::FreeMode() {
    if (!FreeModeOpen()) {
        Show(errorFreeMode, true);
        return;
    }
    SoundManager::PlayClick();
    Show(Modes, false);
    PrefsManager::SetGameMode(GameMode::Free);
    if (DogSelectionManager* screens = DogSelectionManager::instance.get()) screens->RedirectToDogSelection();
}

// The saved status is what opens the mode from now on; the player still has to choose it again, as
// closing the error panel does not start it.
void MainMenuManager::UnlockParkingModeOnVideo() {
    PrefsManager::SetParkingModeStatus(1);
    Show(errorParkingMode, false);
}

void MainMenuManager::UnlockFreeModeOnVideo() {
    PrefsManager::SetFreeModeStatus(1);
    Show(errorFreeMode, false);
}

// ---- settings ----

void MainMenuManager::ShowSettingsPanel() {
    SoundManager::PlayClick();
    Show(settingPannel, true);
}

void MainMenuManager::BackfromSettingPannel() {
    SoundManager::PlayClick();
    Show(settingPannel, false);
}

// An unrecognised value leaves the three marks as they were but is still saved and passed to the
// quality settings.
void MainMenuManager::SetGraphicQuality(int value) {
    if (value == kQualityLow || value == kQualityMedium || value == kQualityHigh) {
        Show(lMark, value == kQualityLow);
        Show(MMark, value == kQualityMedium);
        Show(HMark, value == kQualityHigh);
    }
    PrefsManager::SetGameQuality(value);
    world().Service<QualitySettings>().SetQualityLevel(value);
    if (!isStart) SoundManager::PlayClick();
}

// Shows the one mark that matches `value`; an unknown value moves no mark but is still saved.
void MainMenuManager::SetControlls(int value) {
    if (!isStart) SoundManager::PlayClick();
    if (value == kSteeringWheel || value == kArrowButtons || value == kTilt) {
        Show(stering, value == kSteeringWheel);
        Show(arrow, value == kArrowButtons);
        Show(tild, value == kTilt);
    }
    // Ends the silent start-up phase, so later calls from the settings panel click.
    isStart = false;
    PrefsManager::SetControlls(value);
}

// Applies the slider position to the listener at once and saves it, so Start can restore the same
// volume next time.
void MainMenuManager::SettingVolume() {
    Slider* slider = volume_value.get();
    if (!slider) return;
    AudioListener::SetVolume(world(), slider->value());
    PrefsManager::SetSound(slider->value());
    std::ostringstream line;
    line << "Audio listener Volume " << AudioListener::volume(world());
    Log::Info(line.str());
}

// Switches off the sources themselves and saves volume 0, which makes the next Start offer the
// unmute button.
void MainMenuManager::MuteEvent() {
    SetSoundSources(world(), false);
    Show(soundOn, true);
    Show(soundOff, false);
    PrefsManager::SetSound(0);
}

void MainMenuManager::UnMuteEvent() {
    SetSoundSources(world(), true);
    Show(soundOn, false);
    Show(soundOff, true);
    SoundManager::PlayClick();
    PrefsManager::SetSound(1);
}

void MainMenuManager::MediationDebugger() { world().Service<AdsServices>().mediation().ShowMediationDebugger(); }

// ---- dialogs ----

void MainMenuManager::QuitBtnEvent() {
    SoundManager::PlayClick();
    Show(ExitDialog, true);
}

void MainMenuManager::Yes() { world().Quit(); }

void MainMenuManager::No() {
    SoundManager::PlayClick();
    Show(ExitDialog, false);
}

void MainMenuManager::AcceptPolicy() {
    SoundManager::PlayClick();
    PrefsManager::SetPrivacyPolicy(1);
    Show(PrivacyDialog, false);
}

// Reopens the privacy dialog on its second page: under the dialog's first child, page 0 is hidden
// and page 1 shown. Missing children are skipped.
void MainMenuManager::Event_Privacy() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->menuSound);
    Show(PrivacyDialog, true);
    GameObject* pages = ChildAt(PrivacyDialog.get(), 0);
    if (GameObject* page = ChildAt(pages, 0)) page->SetActive(false);
    if (GameObject* page = ChildAt(pages, 1)) page->SetActive(true);
}

void MainMenuManager::CloseAds(GameObject* objectHide) {
    SoundManager::PlayClick();
    if (objectHide) objectHide->SetActive(false);
}

void MainMenuManager::ClickSound() { SoundManager::PlayClick(); }

void MainMenuManager::ButtonSound() { SoundManager::PlayClick(); }

// ---- outside links ----

std::string MainMenuManager::RateUsUrl() const {
    // The address is built from the configured page and package id, so a store change belongs in
    // `links`, not here.
    return UrlOpener::WithQuery(links.storeAppPage, {{"id", links.packageId}});
}

std::string MainMenuManager::MoreGamesUrl() const {
    return UrlOpener::WithQuery(links.storeDeveloperPage, {{"id", links.developerId}, {"hl", "en"}, {"gl", "US"}});
}

std::string MainMenuManager::PrivacyUrl() const { return links.privacyPolicy; }

void MainMenuManager::RateUsButtonEvent() {
    SoundManager::PlayClick();
    world().Service<UrlOpener>().OpenURL(RateUsUrl());
}

void MainMenuManager::MoreGamesEvent() {
    SoundManager::PlayClick();
    world().Service<UrlOpener>().OpenURL(MoreGamesUrl());
}

void MainMenuManager::Event_VisitWebsite() {
    SoundManager::PlayClick();
    world().Service<UrlOpener>().OpenURL(PrivacyUrl());
}

// ---- rewards ----

void MainMenuManager::RewardedToUser() {
    // The text is set before the panel is shown; a missing message child skips only the text, and
    // the coins are still added.
    if (GameObject* message = ChildAt(rewarded.get(), 0))
        if (Text* text = message->GetComponentInChildren<Text>(true)) text->text = kRewardText;
    Show(rewarded, true);
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + kRewardCoins);
    // The panel closes itself two seconds later through offitagain.
    Invoke("offitagain", [this] { offitagain(); }, 2.0f);
}

void MainMenuManager::offitagain() { Show(rewarded, false); }

// Each prize is a pair of coins and vehicle index. Vehicle -1 means none, because 0 would pass
// Claim's check as a real index.
MainMenuManager::DailyPrize MainMenuManager::PrizeOfDay(int day) {
    switch (day) {
        case 1: return {1000, -1};
        case 2: return {2000, -1};
        case 3: return {0, 2};
        case 4: return {10000, -1};
        case 5: return {0, 6};
        case 6: return {25000, -1};
        case 7: return {0, 11};
        default: return {};  // the calendar has seven days; anything else grants nothing
    }
}

// Pays the two halves of the prize independently. Day 2 adds 2000 coins and skips the vehicle; day
// 3 is {0, 2}, so the coins stay unchanged and player state 2 is set to 1.
void MainMenuManager::Claim(int Day) {
    Log::Info("Day=" + std::to_string(Day));
    const DailyPrize prize = PrizeOfDay(Day);
    if (prize.coins > 0) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + prize.coins);
    if (prize.vehicle >= 0) PrefsManager::SetPlayerState(prize.vehicle, 1);
}
