#pragma once
// MobileInputManager: the world's driving input (one per world, a service:
// world.Service<MobileInputManager>()). Each frame, when input is sampled, it
// turns the Input service's state into the VehicleInput that the player's
// VehicleController reads at every fixed step.
//
// What it reads, by control scheme (preference "Controls"):
//   every scheme  buttons "Gas", "Brake", "Handbrake", "Nitro" (the on-screen
//                 pedals), axes "Vertical" (gas up, brake down) and "Horizontal"
//                 (keyboard, gamepad), keys Space (handbrake) and LeftShift (nitro)
//   0 wheel       steering from axis "SteeringWheel" (-1..1, the on-screen wheel)
//   1 arrows      steering from buttons "Left" and "Right"
//   2 tilt        steering from axis "Tilt" (-1..1, the phone's roll)
// Any other stored value drives as the arrows do.
//
// Scripted input (autopilot, tests) takes over with SetInput until
// ReleaseScriptedInput or SetNeutral.
//
// It samples after the Input service in the same frame (it makes that service
// first), so what was fed before a frame drives that frame's fixed steps from
// the next frame on, as any other input reader sees it.

#include <string_view>

#include "engine/core/World.h"
#include "sdk/vehicle/VehicleInput.h"

enum class ControlScheme { SteeringWheel = 0, Arrows = 1, Tilt = 2 };

class MobileInputManager : public WorldService, public WorldSystem {
public:
    static constexpr std::string_view kGasButton = "Gas";
    static constexpr std::string_view kBrakeButton = "Brake";
    static constexpr std::string_view kLeftButton = "Left";
    static constexpr std::string_view kRightButton = "Right";
    static constexpr std::string_view kHandbrakeButton = "Handbrake";
    static constexpr std::string_view kNitroButton = "Nitro";
    static constexpr std::string_view kSteeringWheelAxis = "SteeringWheel";
    static constexpr std::string_view kTiltAxis = "Tilt";

    /// Reads the control scheme from "Controls" (default 1).
    explicit MobileInputManager(World& world);

    /// Reads "Controls" again (after the game stored another scheme).
    void ApplyControlScheme();
    /// The player switched scheme on our own controls: stores it in "Controls" and applies it.
    void SetControlScheme(ControlScheme scheme);
    ControlScheme controlScheme() const { return scheme_; }
    /// The value "Controls" held when last read (kept even when out of range).
    int storedControls() const { return stored_; }

    /// Every input released: no gas, brake, steer, handbrake or nitro; the on-screen
    /// buttons and axes (the joystick's "Horizontal" and "Vertical" too) are let go
    /// and scripted input ends. Keyboard keys still held drive again next frame.
    void SetNeutral();
    /// Drives from `input` until ReleaseScriptedInput or SetNeutral.
    void SetInput(const VehicleInput& input);
    void ReleaseScriptedInput() { scripted_ = false; }
    bool scripted() const { return scripted_; }

    /// What the player's vehicle reads.
    const VehicleInput& input() const { return input_; }

    void SampleInput(World& world) override;

private:
    World* world_;
    VehicleInput input_;
    ControlScheme scheme_ = ControlScheme::Arrows;
    int stored_ = 1;
    bool scripted_ = false;
};
