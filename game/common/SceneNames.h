#pragma once
// Tags, layer names and object names that more than one place of the game uses:
// the scene builders set them and level play, the autopilot and the renderer
// look for them. One spelling here keeps a builder and its readers in step.

namespace Tags {
/// The player's vehicle (its root object).
inline constexpr const char* Player = "Player";
/// The vehicle an arrow points at or a chase route sends on; "Proof" in investigation levels.
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Proof = "Proof";
/// Trigger volumes of a level, by what the vehicle does there.
inline constexpr const char* Attach = "Attach";
inline constexpr const char* Park = "Park";
inline constexpr const char* FuelPark = "FuelPark";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* CheckPoint = "CheckPoint";
inline constexpr const char* Water = "Water";
inline constexpr const char* Fail = "Fail";
/// A coin the vehicle picks up.
inline constexpr const char* Coin = "coin";
/// The camera that draws the world, and the gameplay screens' canvas.
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* MainCanvas = "MainCanvas";
}  // namespace Tags

// The engine names these layers when it starts (LayerMask); the game refers to them by name.
namespace Layers {
/// Overlay pieces that only the mini-map's camera draws (the route line).
inline constexpr const char* UI = "UI";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Vehicle = "Vehicle";
}  // namespace Layers

namespace SceneNames {
/// The mini-map's route line under the gameplay screens.
inline constexpr const char* RouteLine = "RouteLine";
/// The objective panel shown before driving starts.
inline constexpr const char* ObjectivePanel = "ObjectivePanel";
}  // namespace SceneNames
