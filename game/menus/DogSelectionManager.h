#pragma once
// The vehicle selection screen of "MenuScene": shows the vehicles one at a
// time in the 3D showroom (`Env`) with a price tag and specification bars,
// opens a locked vehicle for coins, for a number of watched videos (vehicles
// with a WatchVideoToUnlockCar marker) or lends it for one run after one
// video (the others), and starts the level with a short camera move. Through
// its instance and canvases it also switches between the menu's canvases.
//
// A locked vehicle is stored in "SELECTEDPlayer" while it is shown, but the
// level plays it only when it is lent for that run ("TryAnimal"); otherwise
// the level falls back to "UnlockLastjeep" or vehicle 0 (see PlayableVehicle).

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Button;
class Camera;
class LookAtConstraint;
class Text;
class TweenAnimation;

/// Specification values of one vehicle, one per bar, in percent.
struct Specification {
    std::vector<int> Values;
};

class DogSelectionManager : public Component {
public:
    /// The live screen, set when it is created.
    static inline Ref<DogSelectionManager> instance;

    static constexpr const char* kSuccessText = "You have successfully Unlocked OilTanker.";
    /// Four leading spaces, as the screen has always shown it.
    static constexpr const char* kVideoRewardText = "    You are rewarded 500 coins.";
    static constexpr int kVideoRewardCoins = 500;
    /// The field of view narrows by this much during the Play move (degrees).
    static constexpr float kPlayZoom = 15;

    // ---- vehicles ----
    /// Showroom vehicles, index = vehicle number. Each one's first child holds its
    /// audio source; that child's second child is the camera's look point. A vehicle
    /// may carry a WatchVideoToUnlockCar marker and an Animation (the Play move).
    std::vector<Ref<GameObject>> selectedCarArray;
    std::vector<int> Prices;
    std::vector<Specification> SpecificationValue;
    /// The specification bars, each with a `filled`.
    std::vector<Ref<GameObject>> sp_bar;
    /// Trailer models, hidden whenever a vehicle is shown.
    std::vector<Ref<GameObject>> trailers;

    int selectedDogValue = 0;
    int _activeCar = 1;
    bool isFirstVehicle = true;

    // ---- scene references ----
    Ref<Button> nextBtn, backBtn;
    Ref<GameObject> dogSelectionCanvas, menuCanvas, levelSelectionCanvas;
    Ref<GameObject> Env;
    /// Loading screen holding the scene loader.
    Ref<GameObject> LOADING;
    Ref<GameObject> lockSprite;
    /// The price; its parent object is the price tag.
    Ref<Text> PriceText;
    Ref<GameObject> Play, unlockPlayerButton, tryBtn, watchVideosCountBtn;
    Ref<GameObject> notCash;
    /// Success message; its child text holds the message.
    Ref<GameObject> successPannel;
    Ref<Text> coinText, ls_cointext;
    /// Showroom camera: an orbit-by-drag component (any component the scene names in
    /// `orbitByDrag`), a LookAtConstraint, a TweenAnimation and the Camera.
    Ref<GameObject> cameraObject;
    Ref<Component> orbitByDrag;
    /// Gives the rotation of the camera's parent during the Play move.
    Ref<GameObject> camPosHolder;
    /// The look point on the shown vehicle (a transform's object; weight 1).
    Ref<GameObject> constraintSource;

    void Validate(std::vector<std::string>& missing) const override {
        RequireEach(missing, "selectedCarArray", selectedCarArray);
        RequireEach(missing, "sp_bar", sp_bar);
        RequireEach(missing, "trailers", trailers);
        Require(missing, "nextBtn", nextBtn);
        Require(missing, "backBtn", backBtn);
        Require(missing, "dogSelectionCanvas", dogSelectionCanvas);
        Require(missing, "menuCanvas", menuCanvas);
        Require(missing, "levelSelectionCanvas", levelSelectionCanvas);
        Require(missing, "Env", Env);
        Require(missing, "LOADING", LOADING);
        Require(missing, "lockSprite", lockSprite);
        Require(missing, "PriceText", PriceText);
        Require(missing, "Play", Play);
        Require(missing, "unlockPlayerButton", unlockPlayerButton);
        Require(missing, "tryBtn", tryBtn);
        Require(missing, "watchVideosCountBtn", watchVideosCountBtn);
        Require(missing, "notCash", notCash);
        Require(missing, "successPannel", successPannel);
        Require(missing, "coinText", coinText);
        Require(missing, "ls_cointext", ls_cointext);
        Require(missing, "cameraObject", cameraObject);
        Require(missing, "orbitByDrag", orbitByDrag);
        Require(missing, "camPosHolder", camPosHolder);
        Require(missing, "constraintSource", constraintSource);
    }
    void Awake() override;

    // ---- operations ----
    void RedirectToDogSelection();
    void SetLevelValue(int lValue);
    void LoadGamePlay();
    void OnNextPressed();
    void OnBackPressed();
    void ShowDog(int val);
    void EnabledIt();
    void DisableIt();
    void UnlockSelectedDog();
    void UnlockDog(int dogVal);
    void WatchCountVideoToUnlock();
    /// Reward code 9.
    void CheckCharacterCountAfterVideo();
    void WatchVideoToTry();
    /// Reward code 10.
    void TryTruck();
    void Success_purchase();
    void Success_AllTruckPurchase();
    void GiveVideoReward();
    void OffNoCash();
    void Offsuccess();
    void Ps_PlayEvent();
    void SelectDogPlay();
    void ForTutorialPlay();
    void BackToMainCanvas();
    void BackFromLevelScreen();

    /// "Watch " + remaining + " Videos To Unlock".
    static std::string WatchText(int remaining);
    /// The vehicle a level should spawn for the stored choice: "SELECTEDPlayer" when
    /// it is open (vehicle 0, its flag set, or lent for this run), else "UnlockLastjeep"
    /// when that is open, else 0. `vehicleCount` bounds the numbers.
    static int PlayableVehicle(int vehicleCount);

private:
    void ShowOpenState();
    void ShowPriceTag(bool on);
    void ShowLockedState(int val);
    void SetAudio(int vehicle, bool on);
    void HideAllVehicles();
    /// "GamePlayOffroad" through the scene loader under LOADING (directly when there is none).
    void LoadGameplay();
    int vehicleCount() const { return static_cast<int>(selectedCarArray.size()); }
    Routine PlayMove();
};
