/*
 * Checks the controller with hints on, when it shows the info panel as soon as it exists, and with
 * hints off, when its slider and boost buttons drive the helicopter controller on the player's
 * truck. Both tests build it through Make, which stores the tutorial setting before the component
 * is added and wires in a panel and a slider for the test to read or move.
 */
#include "engine/ui/Slider.h"
#include "game/level_play/hud/UIGameController.h"
#include "sdk/vehicle/HelicopterController.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

class UIGameControllerTest : public LevelPlayScene {
protected:
    UIGameController* Make(int tutorial) {
        PrefsManager::SetTutorial(tutorial);
        info = Object("InfoPanel");
        info->SetActive(false);
        heightSlider = Object("HeightSlider")->AddComponent<Slider>();
        return Object("UIGameController")->AddComponentWith<UIGameController>([&](UIGameController& c) {
            c.InfoPanel = info;
            c.slider = heightSlider;
        });
    }
    GameObject* info = nullptr;
    Slider* heightSlider = nullptr;
};

TEST_F(UIGameControllerTest, InfoPanelShowsWhileHintsAreOnAndDontSeeAgainTurnsThemOff) {
    // Time is stopped first, so the 1.0 read after closing the panel has to come from the
    // controller.
    w.time().SetTimeScale(0);
    UIGameController* c = Make(1);
    EXPECT_EQ(UIGameController::runtime.get(), c);
    EXPECT_TRUE(info->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 0.0f) << "the panel is read before time runs";
    c->HideInfoDontSeeAgain();
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_EQ(PrefsManager::GetTutorial(), 0);

    // Switching the object off and on enables it again with the stored 0: the panel stays hidden
    // and stopped time runs again.
    c->gameObject().SetActive(false);
    w.time().SetTimeScale(0);
    c->gameObject().SetActive(true);
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1.0f);
}

TEST_F(UIGameControllerTest, SliderAndBoostButtonsDriveThePlayersFlyingVehicle) {
    Choose("challange", 2);
    // A lookup that took just any controller in the scene could hit this one and move it from 0.5
    // to 0.8.
    GameObject* other = Object("OtherHelicopter");
    other->AddComponent<Rigidbody>();
    HelicopterController* decoy = other->AddComponent<HelicopterController>();
    MakeManager({LevelContent("Level1", false), LevelContent("Level2", false)});
    HelicopterController* heli = truck()->AddComponent<HelicopterController>();
    UIGameController* c = Make(0);
    heightSlider->SetValue(0.8f);
    c->Controll_Height();
    EXPECT_FLOAT_EQ(heli->engineForce, 0.8f);
    c->Boostups();
    EXPECT_TRUE(heli->boost);
    c->BoostDown();
    EXPECT_FALSE(heli->boost);
    EXPECT_FLOAT_EQ(decoy->engineForce, 0.5f);
    EXPECT_FALSE(decoy->boost);
}

}  // namespace
