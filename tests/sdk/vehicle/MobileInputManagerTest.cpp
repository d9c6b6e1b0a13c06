// The mobile input manager: control schemes, neutral input and scripted input
// driving the player's vehicle.

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

class MobileInputManagerTest : public VehicleWorldTest {
protected:
    // The base class builds w first, so this reference is valid, and in tests that use w the Input
    // service exists before the manager.
    Input& in = w.Service<Input>();
};

// All three steering controls are set at once to different values, so the steer that comes out
// tells which one the scheme reads. The gas button must work in each of them.
TEST_F(MobileInputManagerTest, EachSchemeSteersFromItsOwnControl) {
    struct Case {
        int stored;
        ControlScheme scheme;
        float steer;  // with wheel 0.6, tilt -0.4, the Right button held
    };
    const Case cases[] = {
        {0, ControlScheme::SteeringWheel, 0.6f},
        {1, ControlScheme::Arrows, 1.0f},
        {2, ControlScheme::Tilt, -0.4f},
        {3, ControlScheme::Arrows, 1.0f},  // unknown values drive as the arrows do
        {-1, ControlScheme::Arrows, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A world of its own per case, because the manager takes its scheme from the stored value
        // when it is created. The preference must therefore be written first.
        World world;
        PlayerPrefs::SetInt("Controls", c.stored);
        // Made before the Input service: it must still read this frame's buttons.
        MobileInputManager& manager = world.Service<MobileInputManager>();
        EXPECT_EQ(manager.controlScheme(), c.scheme);
        // An unknown number is kept as stored even though it drives as Arrows: 3 stays 3.
        EXPECT_EQ(manager.storedControls(), c.stored);
        Input& input = world.Service<Input>();
        input.SetAxis(MobileInputManager::kSteeringWheelAxis, 0.6f);
        input.SetAxis(MobileInputManager::kTiltAxis, -0.4f);
        input.SetButton(MobileInputManager::kRightButton, true);
        input.SetButton(MobileInputManager::kGasButton, true);
        world.Step();
        EXPECT_FLOAT_EQ(manager.input().steer, c.steer);
        EXPECT_FLOAT_EQ(manager.input().throttle, 1.0f);
    }
}

TEST_F(MobileInputManagerTest, PedalsAxesAndKeysMapInEveryScheme) {
    MobileInputManager& manager = w.Service<MobileInputManager>();
    in.SetButton(MobileInputManager::kBrakeButton, true);
    in.SetButton(MobileInputManager::kLeftButton, true);
    in.SetButton(MobileInputManager::kHandbrakeButton, true);
    in.SetButton(MobileInputManager::kNitroButton, true);
    w.Step();
    // The values are throttle, brake, steer, handbrake and nitro. A held button gives a full 1,
    // and left is -1.
    EXPECT_EQ(manager.input(), (VehicleInput{0, 1, -1, true, true}));

    // Buttons left down would hide the axes: the brake would stay at 1 instead of following the
    // joystick to 0.5.
    for (auto b : {MobileInputManager::kBrakeButton, MobileInputManager::kLeftButton,
                   MobileInputManager::kHandbrakeButton, MobileInputManager::kNitroButton})
        in.SetButton(b, false);
    in.SetAxis("Vertical", -0.5f);  // the joystick pulled back brakes
    in.SetAxis("Horizontal", 0.25f);
    in.SetKey(Key::Space, true);
    in.SetKey(Key::LeftShift, true);
    w.Step();
    // One axis feeds both pedals by its sign: -0.5 becomes brake 0.5 with no throttle, and 0.75
    // below becomes throttle with no brake.
    EXPECT_EQ(manager.input(), (VehicleInput{0, 0.5f, 0.25f, true, true}));

    in.SetAxis("Vertical", 0.75f);
    in.SetAxis("Horizontal", 0);
    in.SetKey(Key::Space, false);
    in.SetKey(Key::LeftShift, false);
    w.Step();
    EXPECT_EQ(manager.input(), (VehicleInput{0.75f, 0, 0, false, false}));
}

// SetControlScheme changes the scheme and the preference together. A direct write to the
// preference goes unnoticed until ApplyControlScheme reads it again, so code that stores the value
// itself must call that afterwards.
TEST_F(MobileInputManagerTest, SwitchingSchemeStoresItAndApplyReadsItBack) {
    MobileInputManager& manager = w.Service<MobileInputManager>();
    EXPECT_EQ(manager.controlScheme(), ControlScheme::Arrows);  // "Controls" defaults to 1
    manager.SetControlScheme(ControlScheme::Tilt);
    EXPECT_EQ(PlayerPrefs::GetInt("Controls", 1), 2);
    EXPECT_EQ(manager.controlScheme(), ControlScheme::Tilt);

    PlayerPrefs::SetInt("Controls", 0);  // the game's settings screen
    EXPECT_EQ(manager.controlScheme(), ControlScheme::Tilt);
    manager.ApplyControlScheme();
    EXPECT_EQ(manager.controlScheme(), ControlScheme::SteeringWheel);
}

TEST_F(MobileInputManagerTest, NeutralReleasesEveryControlAndEndsScriptedInput) {
    MobileInputManager& manager = w.Service<MobileInputManager>();
    // Under this scheme the wheel axis steers, so its -1 is among the controls that have to be
    // cleared.
    manager.SetControlScheme(ControlScheme::SteeringWheel);
    in.SetButton(MobileInputManager::kGasButton, true);
    in.SetButton(MobileInputManager::kHandbrakeButton, true);
    in.SetButton(MobileInputManager::kNitroButton, true);
    in.SetAxis(MobileInputManager::kSteeringWheelAxis, -1);
    in.SetAxis("Vertical", 1);
    in.SetAxis("Horizontal", 1);
    w.Step();
    ASSERT_NE(manager.input(), VehicleInput{});

    manager.SetNeutral();
    EXPECT_EQ(manager.input(), VehicleInput{});
    // The step samples the controls anew. Had SetNeutral cleared only the manager's last result,
    // the gas button still held in Input would bring the throttle back here.
    w.Step();
    EXPECT_EQ(manager.input(), VehicleInput{});  // still nothing once sampled again

    // Scripted input takes another path: it replaces sampling until released, so SetNeutral has to
    // end that mode as well.
    manager.SetInput(Gas());
    EXPECT_TRUE(manager.scripted());
    manager.SetNeutral();
    EXPECT_FALSE(manager.scripted());
    w.Step();
    EXPECT_EQ(manager.input(), VehicleInput{});
}

// Two trucks get the same Brake call, but only the one made as the player's follows the manager.
TEST_F(MobileInputManagerTest, ScriptedInputDrivesThePlayerVehicle) {
    FlatGround();
    MobileInputManager& manager = w.Service<MobileInputManager>();
    VehicleController* player = Truck({0, 0.6f, 0}, 0, true);
    VehicleController* traffic = Truck({40, 0.6f, 0});
    player->SetInput(Brake());   // ignored: the player's vehicle reads the manager
    traffic->SetInput(Brake());  // traffic reads its own
    manager.SetInput(Gas());
    Simulate(4);
    EXPECT_GT(player->speed(), 10.0f);
    EXPECT_EQ(player->lastInput(), Gas());
    // A brake held at a standstill turns into reverse, so direction -1 shows that the traffic
    // truck obeyed its own input.
    EXPECT_EQ(traffic->direction(), -1);

    // Back to the on-screen controls: nothing pressed, so it coasts.
    // (The frame's fixed steps come before its input is sampled: one frame still drives on.)
    manager.ReleaseScriptedInput();
    // The first frame samples the empty controls after its fixed steps, and the second drives with
    // them.
    w.RunFrames(2);
    EXPECT_EQ(player->lastInput(), VehicleInput{});
    const float coasting = player->speed();
    // Pressed in Input rather than through SetInput, which shows that the manager samples the
    // on-screen controls again after the release.
    in.SetButton(MobileInputManager::kBrakeButton, true);
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(player->lastInput().brake, 1.0f);
    EXPECT_LT(player->speed(), coasting - 5.0f);
}

}  // namespace
