#include "sdk/vehicle/MobileInputManager.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"

MobileInputManager::MobileInputManager(World& world) : world_(&world) {
    // Made first, the Input service samples first: we read this frame's state, not the last one's.
    world.Service<Input>();
    ApplyControlScheme();
}

void MobileInputManager::SetControlScheme(ControlScheme scheme) {
    PlayerPrefs::SetInt("Controls", static_cast<int>(scheme));
    ApplyControlScheme();
}

void MobileInputManager::ApplyControlScheme() {
    stored_ = PlayerPrefs::GetInt("Controls", 1);
    scheme_ = stored_ == 0 ? ControlScheme::SteeringWheel
                           : stored_ == 2 ? ControlScheme::Tilt : ControlScheme::Arrows;
}

void MobileInputManager::SetNeutral() {
    input_ = {};
    scripted_ = false;
    // A finger still on a pedal when a cut-scene took over must not drive on afterwards.
    Input& in = world_->Service<Input>();
    for (std::string_view b : {kGasButton, kBrakeButton, kLeftButton, kRightButton, kHandbrakeButton, kNitroButton})
        in.SetButton(b, false);
    in.SetAxis(kSteeringWheelAxis, 0);
    in.SetAxis(kTiltAxis, 0);
    // The on-screen joystick feeds these two; keys held on a keyboard are the player's own.
    in.SetAxis("Horizontal", 0);
    in.SetAxis("Vertical", 0);
}

void MobileInputManager::SetInput(const VehicleInput& input) {
    input_ = input;
    scripted_ = true;
}

void MobileInputManager::SampleInput(World& world) {
    if (scripted_) return;
    const Input& in = world.Service<Input>();
    const float vertical = in.GetAxis("Vertical");
    VehicleInput v;
    v.throttle = Mathf::Max(in.GetButton(kGasButton) ? 1.0f : 0.0f, Mathf::Max(0.0f, vertical));
    v.brake = Mathf::Max(in.GetButton(kBrakeButton) ? 1.0f : 0.0f, Mathf::Max(0.0f, -vertical));
    float steer = 0;
    switch (scheme_) {
        case ControlScheme::SteeringWheel: steer = in.GetAxis(kSteeringWheelAxis); break;
        case ControlScheme::Tilt: steer = in.GetAxis(kTiltAxis); break;
        case ControlScheme::Arrows:
            steer = (in.GetButton(kRightButton) ? 1.0f : 0.0f) - (in.GetButton(kLeftButton) ? 1.0f : 0.0f);
            break;
    }
    v.steer = Mathf::Clamp(steer + in.GetAxis("Horizontal"), -1.0f, 1.0f);
    v.handbrake = in.GetButton(kHandbrakeButton) || in.GetKey(Key::Space);
    v.nitro = in.GetButton(kNitroButton) || in.GetKey(Key::LeftShift);
    input_ = v;
}
