/*
 * Runs the vehicle showroom from opening it to loading the level. ShowDog is the centre: the
 * opening and browsing methods go through it, and it sets `_activeCar`, stores the selection and
 * picks the open or locked set of buttons. The purchase, video and trial methods then act on the
 * vehicle it left current, writing the result to PrefsManager before refreshing the buttons.
 * Rewarded videos work in two halves, a request here and a handler bound to the same code.
 * Ps_PlayEvent leaves the screen, directly or after the PlayMove coroutine, and both ways end in
 * LoadGameplay.
 */
#include "game/menus/DogSelectionManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchVideoToUnlockCar.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/Publish.h"
#include "game/common/SceneChange.h"
#include "game/common/ShowObject.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/SoundManager.h"
#include "game/menus/filled.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "sdk/tween/TweenAnimation.h"

namespace {

// These constants exist for their initialisers, which bind the reward handlers during static
// initialisation. The codes 9 and 10 must match the ones passed to RequestRewardedAd in
// WatchCountVideoToUnlock and WatchVideoToTry.
[[maybe_unused]] const bool kCountBound = Data::BindGrant(9, &DogSelectionManager::CheckCharacterCountAfterVideo);
[[maybe_unused]] const bool kTryBound = Data::BindGrant(10, &DogSelectionManager::TryTruck);

constexpr const char* kGameplayScene = "GamePlayOffroad";

void SetChildText(GameObject* holder, const std::string& value) {
    if (!holder) return;
    if (Text* t = holder->GetComponentInChildren<Text>(true)) t->text = value;
}

// Vehicle 0 counts as open whatever its stored flag says, so there is always one vehicle to fall
// back on.
bool IsOpen(int vehicle) { return vehicle == 0 || PrefsManager::GetPlayerState(vehicle) == 1; }

// Both the flag and the number must match. Only one number is stored, so lending another vehicle
// ends the earlier loan.
bool IsLent(int vehicle) { return PrefsManager::GetTryAnimal() == 1 && PrefsManager::GetTryAnimalNo() == vehicle; }

// Videos still needed. A count that already reached the target (the target was
// lowered since) still needs the one video that opens it, not a negative number.
int Remaining(int countToUnlock, int watched) { return std::max(countToUnlock - watched, 1); }

}  // namespace

void DogSelectionManager::Awake() { Publish::LastOneWins(instance, this); }

std::string DogSelectionManager::WatchText(int remaining) {
    return "Watch " + std::to_string(remaining) + " Videos To Unlock";
}

// The range is checked before each lookup, because a stored number may come from a longer vehicle
// list. For example, with 6 vehicles, a chosen vehicle 5 that is locked and not lent gives way to
// the last unlocked one, say 3; if that is not open either, the result is 0.
int DogSelectionManager::PlayableVehicle(int vehicleCount) {
    const int chosen = PrefsManager::GetSelectedPlayerValue();
    if (chosen >= 0 && chosen < vehicleCount && (IsOpen(chosen) || IsLent(chosen))) return chosen;
    const int last = PrefsManager::GetLastJeepUnlock();
    if (last >= 0 && last < vehicleCount && IsOpen(last)) return last;
    return 0;
}

// ---- opening the screen ----

void DogSelectionManager::RedirectToDogSelection() {
    SoundManager::PlayClick();
    Show(Env, true);
    Show(dogSelectionCanvas, true);
    Show(levelSelectionCanvas, false);
    Show(menuCanvas, false);
    // The screen's balance is otherwise written only by a purchase: show it as the screen opens.
    SetText(coinText, std::to_string(PrefsManager::GetCoinsValue()));

    // Fewer vehicles than when it was written: the newest one there is stands in.
    if (PrefsManager::GetLastJeepUnlock() >= vehicleCount())
        PrefsManager::SetLastJeepUnlock(std::max(vehicleCount() - 1, 0));
    const int last = PrefsManager::GetLastJeepUnlock();
    SetAudio(last, false);

    // Read before ShowDog runs, because ShowDog overwrites the stored selection.
    const int chosen = PrefsManager::GetSelectedPlayerValue();
    ShowDog(chosen);
    // The second ShowDog replaces the first one's result, including the stored selection: if 4 was
    // chosen without its flag set and 2 was unlocked last, the screen opens on 2 and 2 is now the
    // stored choice.
    if (PrefsManager::GetPlayerState(chosen) != 1) {
        ShowDog(last);
        selectedDogValue = _activeCar;
    }
    if (PrefsManager::GetFirstTimeGame() == 0) PrefsManager::SetFirstTimeGame(1);
}

// The level number is stored first; the player then picks a vehicle, and the level loads only when
// Play is pressed.
void DogSelectionManager::SetLevelValue(int lValue) {
    SoundManager::PlayClick();
    PrefsManager::SetCurrentLevel(lValue);
    RedirectToDogSelection();
}

void DogSelectionManager::LoadGamePlay() { RedirectToDogSelection(); }

// ---- browsing ----

void DogSelectionManager::OnNextPressed() {
    SoundManager::PlayClick();
    const int lastIndex = vehicleCount() - 1;
    // At the last vehicle a press changes nothing but still clicks.
    if (selectedDogValue < lastIndex) {
        ++selectedDogValue;
        ShowDog(selectedDogValue);
        Show(nextBtn, selectedDogValue != lastIndex);
        Show(backBtn, true);
    }
}

void DogSelectionManager::OnBackPressed() {
    SoundManager::PlayClick();
    if (selectedDogValue > 0) {
        --selectedDogValue;
        ShowDog(selectedDogValue);
    }
    if (selectedDogValue == 0) {
        // Opening the screen switches off the audio source of the last unlocked vehicle, which may
        // be vehicle 0; stepping back to it switches its source on again.
        SetAudio(0, true);
        Show(backBtn, false);
    } else {
        Show(backBtn, true);
    }
    Show(nextBtn, true);
}

// Makes `val` the current vehicle and brings the whole screen in line with it. Other vehicles are
// hidden early and this one is shown only after its buttons and price are set. A number outside
// the showroom is replaced by 0, so the stored selection is valid afterwards.
void DogSelectionManager::ShowDog(int val) {
    const int count = vehicleCount();
    // With an empty showroom even the fallback to vehicle 0 would index past the end, so nothing
    // is touched.
    if (count == 0) {
        Log::Error("DogSelectionManager: the showroom has no vehicles");
        return;
    }
    if (val < 0 || val >= count) {
        Log::Warning("DogSelectionManager: vehicle " + std::to_string(val) + " is not in the showroom (" +
                     std::to_string(count) + " vehicles); showing vehicle 0");
        val = 0;
    }
    for (const Ref<GameObject>& trailer : trailers) Show(trailer, false);

    // The look point: the vehicle's first child's second child.
    constraintSource = ChildAt(ChildAt(selectedCarArray[static_cast<size_t>(val)].get(), 0), 1);
    // The very first display leaves the next and back buttons as they are; later ones make them
    // respond again after 0.1 s through EnabledIt.
    if (isFirstVehicle)
        isFirstVehicle = false;
    else
        Invoke("EnabledIt", [this] { EnabledIt(); }, 0.1f);
    for (int i = 0; i < count; ++i)
        if (i != val) Show(selectedCarArray[static_cast<size_t>(i)], false);

    _activeCar = val;
    if (val < static_cast<int>(Prices.size())) SetText(PriceText, std::to_string(Prices[static_cast<size_t>(val)]));

    if (IsOpen(val))
        ShowOpenState();
    else
        ShowLockedState(val);
    // A lent vehicle is still locked in the saved state, so the locked layout was just applied;
    // this puts the open layout over it, with Play shown and the price tag hidden.
    if (IsLent(val)) ShowOpenState();

    // Stored for locked vehicles too: TryTruck reads this number to know which vehicle to lend.
    PrefsManager::SetSelectedPlayerValue(val);
    Show(selectedCarArray[static_cast<size_t>(val)], true);

    if (val < static_cast<int>(SpecificationValue.size())) {
        const std::vector<int>& values = SpecificationValue[static_cast<size_t>(val)].Values;
        // Stops at the shorter list: 4 bars with 3 values fill three bars and leave the fourth as
        // it was.
        for (size_t i = 0; i < sp_bar.size() && i < values.size(); ++i)
            if (GameObject* bar = sp_bar[i].get())
                if (filled* fill = bar->GetComponent<filled>()) fill->SetEndpoint(values[i]);
    }

    // The arrows follow the ends of the list: with 5 vehicles, 0 hides back and 4 hides next, and
    // a single vehicle hides both.
    Show(nextBtn, val != count - 1);
    Show(backBtn, val != 0);
    // Keeps the browsing index equal to the vehicle really shown, also when `val` fell back to 0,
    // so the next press steps from the right place.
    selectedDogValue = _activeCar;
}

void DogSelectionManager::ShowPriceTag(bool on) {
    // The tag is the price text's parent.
    if (Text* price = PriceText.get())
        if (Transform* tag = price->transform().parent()) tag->gameObject().SetActive(on);
}

// Changes only what is visible. It also serves lent vehicles, so a shown Play button does not mean
// the vehicle is owned.
void DogSelectionManager::ShowOpenState() {
    Show(lockSprite, false);
    ShowPriceTag(false);
    Show(unlockPlayerButton, false);
    Show(tryBtn, false);
    Show(watchVideosCountBtn, false);
    Show(Play, true);
}

// The marker on the vehicle decides which video offer appears, never both. With a target of 3 and
// 1 video watched the button reads "Watch 2 Videos To Unlock"; without a marker the trial button
// is shown instead. Buying with coins is offered in both cases.
void DogSelectionManager::ShowLockedState(int val) {
    ShowPriceTag(true);
    Show(lockSprite, true);
    Show(unlockPlayerButton, true);
    Show(Play, false);
    GameObject* vehicle = selectedCarArray[static_cast<size_t>(val)].get();
    if (WatchVideoToUnlockCar* marker = vehicle ? vehicle->GetComponent<WatchVideoToUnlockCar>() : nullptr) {
        Show(watchVideosCountBtn, true);
        SetChildText(watchVideosCountBtn.get(),
                     WatchText(Remaining(marker->countToUnlock, PrefsManager::GetVideosCountToUnlockCharacter(val))));
        Show(tryBtn, false);
    } else {
        Show(tryBtn, true);
        Show(watchVideosCountBtn, false);
    }
}

void DogSelectionManager::EnabledIt() {
    if (Button* b = nextBtn.get()) b->interactable = true;
    if (Button* b = backBtn.get()) b->interactable = true;
}

void DogSelectionManager::DisableIt() {
    for (int i = 0; i < vehicleCount(); ++i)
        if (i != _activeCar) Show(selectedCarArray[static_cast<size_t>(i)], false);
}

void DogSelectionManager::HideAllVehicles() {
    for (const Ref<GameObject>& vehicle : selectedCarArray) Show(vehicle, false);
}

void DogSelectionManager::SetAudio(int vehicle, bool on) {
    // RedirectToDogSelection passes a stored number that ShowDog has not checked yet, hence the
    // range test.
    if (vehicle < 0 || vehicle >= vehicleCount()) return;
    if (GameObject* holder = ChildAt(selectedCarArray[static_cast<size_t>(vehicle)].get(), 0))
        if (AudioSource* source = holder->GetComponent<AudioSource>()) source->SetEnabled(on);
}

// ---- opening a vehicle ----

void DogSelectionManager::UnlockSelectedDog() {
    // The price list may be shorter than the showroom; a vehicle without an entry cannot be
    // bought.
    if (_activeCar < 0 || _activeCar >= static_cast<int>(Prices.size())) {
        Log::Warning("DogSelectionManager: vehicle " + std::to_string(_activeCar) + " has no price");
        return;
    }
    UnlockDog(Prices[static_cast<size_t>(_activeCar)]);
}

void DogSelectionManager::UnlockDog(int dogVal) {
    SoundManager::PlayClick();
    const int coins = PrefsManager::GetCoinsValue();
    // Having exactly the price is enough: 500 coins for a price of 500 leaves 0.
    if (coins < dogVal) {
        Show(notCash, true);
        return;
    }
    PrefsManager::SetPlayerState(_activeCar, 1);
    // The new balance must be saved before Success_purchase, which reads it back for the coin
    // text.
    PrefsManager::SetCoinsValue(coins - dogVal);
    Success_purchase();
    // This number is what the screen and PlayableVehicle fall back on when the stored choice is
    // locked.
    PrefsManager::SetLastJeepUnlock(_activeCar);
}

// Only asks for the video. The count rises in CheckCharacterCountAfterVideo, the handler bound to
// code 9.
void DogSelectionManager::WatchCountVideoToUnlock() {
    SoundManager::PlayClick();
    Data::RequestRewardedAd(9);
    AnalyticsEvents::Send("VideoCountSelection_Requested");
}

// Credits one video to the current vehicle and saves the count first, so progress is kept whether
// or not it opens now. With a target of 3, the first two videos change the button to "Watch 2" and
// "Watch 1", and the third opens the vehicle. One that is already open is counted but not unlocked
// again.
void DogSelectionManager::CheckCharacterCountAfterVideo() {
    const int count = PrefsManager::GetVideosCountToUnlockCharacter(_activeCar) + 1;
    PrefsManager::SetVideosCountToUnlockCharacter(_activeCar, count);
    GameObject* vehicle =
        _activeCar >= 0 && _activeCar < vehicleCount() ? selectedCarArray[static_cast<size_t>(_activeCar)].get() : nullptr;
    WatchVideoToUnlockCar* marker = vehicle ? vehicle->GetComponent<WatchVideoToUnlockCar>() : nullptr;
    if (!marker) {
        Log::Warning("DogSelectionManager: vehicle " + std::to_string(_activeCar) +
                     " opens by no number of videos; the video was counted");
    } else if (!IsOpen(_activeCar)) {
        // At least, not exactly: a count that passed the target must still open the vehicle.
        if (count >= marker->countToUnlock) {
            PrefsManager::SetPlayerState(_activeCar, 1);
            Success_purchase();
            PrefsManager::SetLastJeepUnlock(_activeCar);
        } else {
            SetChildText(watchVideosCountBtn.get(), WatchText(Remaining(marker->countToUnlock, count)));
        }
    }
    AnalyticsEvents::Send("VideoCountSelection_Shown");
}

// Asks for the trial video; the loan itself is made by TryTruck, bound to code 10.
void DogSelectionManager::WatchVideoToTry() {
    SoundManager::PlayClick();
    Data::RequestRewardedAd(10);
    AnalyticsEvents::Send("VideoTrySelection_Requested");
}

// Records the loan without setting the vehicle's own unlock flag, so it stays locked for buying.
// The vehicle lent is the stored selection, which ShowDog keeps equal to the one on screen.
void DogSelectionManager::TryTruck() {
    ShowOpenState();
    PrefsManager::SetTryAnimalNo(PrefsManager::GetSelectedPlayerValue());
    PrefsManager::SetTryAnimal(1);
    AnalyticsEvents::Send("VideoTrySelection_Shown");
}

// Shows the result of an unlock but saves none of it: callers must have written the balance and
// the vehicle's flag already. The message hides itself after 3 seconds.
void DogSelectionManager::Success_purchase() {
    Show(successPannel, true);
    SetChildText(successPannel.get(), kSuccessText);
    Invoke("Offsuccess", [this] { Offsuccess(); }, 3.0f);
    ShowOpenState();
    SetText(coinText, std::to_string(PrefsManager::GetCoinsValue()));
    ShowPriceTag(false);
}

void DogSelectionManager::Success_AllTruckPurchase() { Success_purchase(); }

void DogSelectionManager::GiveVideoReward() {
    // Saved before the coin text is written below, so a balance of 200 is shown as 700.
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + kVideoRewardCoins);
    Show(successPannel, true);
    SetChildText(successPannel.get(), kVideoRewardText);
    Invoke("Offsuccess", [this] { Offsuccess(); }, 3.0f);
    SetText(coinText, std::to_string(PrefsManager::GetCoinsValue()));
}

void DogSelectionManager::OffNoCash() {
    SoundManager::PlayClick();
    Show(notCash, false);
}

void DogSelectionManager::Offsuccess() { Show(successPannel, false); }

// ---- playing ----

void DogSelectionManager::Ps_PlayEvent() {
    SoundManager::PlayClick();
    Show(dogSelectionCanvas, false);
    // Without the camera move the closing steps run at once; otherwise PlayMove runs the same
    // steps after its wait.
    if (!PrefsManager::Rules().showroomPlaysCameraMove) {
        Show(Env, false);
        SetText(ls_cointext, std::to_string(PrefsManager::GetCoinsValue()));
        SelectDogPlay();
        HideAllVehicles();
        return;
    }
    StartCoroutine("PlayMove", PlayMove());
}

// Plays the camera move and the vehicle's own animation, then puts the camera back and loads the
// level. Each camera part is optional and is skipped when the scene has none.
Routine DogSelectionManager::PlayMove() {
    GameObject* cam = cameraObject.get();
    Transform* camera = cam ? &cam->transform() : nullptr;
    // The camera's pose is taken before anything below can move it, so it can be restored after
    // the wait.
    const Vector3 localPosition = camera ? camera->localPosition() : Vector3::zero;
    const Quaternion localRotation = camera ? camera->localRotation() : Quaternion::identity;
    if (camera && camera->parent() && camPosHolder) camera->parent()->SetRotation(camPosHolder->transform().rotation());
    // Dragging is off during the move, or it could turn the camera against the constraint and the
    // tween.
    if (Component* orbit = orbitByDrag.get()) orbit->SetEnabled(false);
    LookAtConstraint* look = cam ? cam->GetComponent<LookAtConstraint>() : nullptr;
    if (look) {
        const ConstraintSource source(constraintSource ? &constraintSource->transform() : nullptr, 1);
        // Source 0 is reused once it exists, so playing again from another vehicle replaces the
        // look point instead of adding a second one.
        if (look->sourceCount() == 0)
            look->AddSource(source);
        else
            look->SetSource(0, source);
        look->SetEnabled(true);
    }
    TweenAnimation* tween = cam ? cam->GetComponent<TweenAnimation>() : nullptr;
    if (tween) {
        // Rewound so that a repeated move starts from its beginning.
        tween->Rewind();
        tween->SetEnabled(true);
    }
    Camera* lens = cam ? cam->GetComponent<Camera>() : nullptr;
    // Taken off here and added back after the wait, so the two must use the same amount: 60
    // degrees becomes 45 and then 60 again.
    if (lens) lens->fieldOfView -= kPlayZoom;

    // The wait is 0.3 s plus the length of the clip that started: a 2 s clip gives 2.3 s, and a
    // vehicle without an animation waits only 0.3 s.
    float wait = 0.3f;
    GameObject* vehicle =
        _activeCar >= 0 && _activeCar < vehicleCount() ? selectedCarArray[static_cast<size_t>(_activeCar)].get() : nullptr;
    if (Animation* anim = vehicle ? vehicle->GetComponent<Animation>() : nullptr)
        if (anim->Play())
            if (const AnimationState* state = anim->playingState()) wait += state->length;
    co_await WaitForSeconds{wait};

    // Everything switched for the move is set back before the level load begins.
    if (camera) {
        camera->SetLocalPosition(localPosition);
        camera->SetLocalRotation(localRotation);
    }
    if (Component* orbit = orbitByDrag.get()) orbit->SetEnabled(true);
    if (look) look->SetEnabled(false);
    if (tween) tween->SetEnabled(false);
    if (lens) lens->fieldOfView += kPlayZoom;
    Show(Env, false);
    SetText(ls_cointext, std::to_string(PrefsManager::GetCoinsValue()));
    SelectDogPlay();
    HideAllVehicles();
}

void DogSelectionManager::SelectDogPlay() {
    SoundManager::PlayClick();
    // The loading screen is shown first, since LoadGameplay works through the loader it holds.
    Show(LOADING, true);
    LoadGameplay();
    Log::Info("Called it");
}

// Skips the showroom: the mode, level 1 and level mode 0 are stored before the load starts, and
// the vehicle selection is left as it was.
void DogSelectionManager::ForTutorialPlay() {
    SoundManager::PlayClick();
    Show(levelSelectionCanvas, true);
    Show(menuCanvas, false);
    Show(LOADING, true);
    PrefsManager::SetGameMode(GameMode::Challange);
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetLevelMode(0);
    LoadGameplay();
}

// The normal and the tutorial start both load the gameplay scene through here.
void DogSelectionManager::LoadGameplay() {
    LoadThroughLoadingScreen(world(), LOADING, kGameplayScene, "DogSelectionManager", "LOADING");
}

// ---- leaving ----

void DogSelectionManager::BackToMainCanvas() {
    SoundManager::PlayClick();
    Show(dogSelectionCanvas, false);
    Show(menuCanvas, true);
    // The vehicles are hidden one by one as well as with `Env`, so none is still active when the
    // showroom is next switched on; ShowDog then shows just the chosen one.
    HideAllVehicles();
    Show(Env, false);
}

void DogSelectionManager::BackFromLevelScreen() {
    Show(Env, false);
    SoundManager::PlayClick();
    // Free roam has no level list to go back to: back to the mode choice.
    if (!PrefsManager::Rules().hasLevelList()) {
        Show(menuCanvas, true);
        if (MainMenuManager* menu = MainMenuManager::instance.get()) {
            Show(menu->ModeSelection, true);
            // FreeMode hid the mode cards on the way here; without them the panel is empty.
            Show(menu->Modes, true);
        }
    } else {
        // Modes with a level list return to it, while the menu canvas stays as it is.
        Show(levelSelectionCanvas, true);
    }
    Show(dogSelectionCanvas, false);
}
