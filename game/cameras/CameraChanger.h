#pragma once
// The driving camera rig's switcher, on the rig object (`drive_camera` of the
// level manager). Keeps exactly one of the rig's cameras rendering; the player
// cycles through them with the change-camera button and the choice is stored
// under "CameraValuePref", so it survives restarts. Camera 0 is the orbit
// camera (CameraMouseDrag), camera 1 the chase camera (rig::CameraFollow),
// further views after them.
//
// Every frame, while the player vehicle is active, the chosen camera renders
// (Camera and AudioListener on); while the vehicle is hidden (a cut-scene, a
// flight) every rig camera object is switched off, and the frame it is shown
// again the chosen camera comes back. Camera objects stay active otherwise, so
// the cameras that do not render keep following the vehicle and its framing.

#include <string>
#include <vector>

#include "engine/core/Core.h"

class InteriorCameraMarker;
class VehicleController;

class CameraChanger : public Component {
public:
    /// What the rig frames: the vehicle alone, with one trailer, with two.
    enum class Framing { NoTrailer, OneTrailer, TwoTrailers };

    /// The live switcher (last one wins, lives with its scene).
    static inline Ref<CameraChanger> instance;

    /// Index into vehicleCameras of the rendering camera; read from "CameraValuePref" when enabled.
    int currentCamera = 0;
    /// Tag by which cameras are found among the rig's children.
    std::string cameraTag = "VehicleCamera";
    /// The cameras (index 0 orbit, 1 chase); found among the children when left empty.
    std::vector<Ref<GameObject>> vehicleCameras;
    /// Camera index of the previous frame.
    int previousCamera = 0;
    /// The player vehicle (from the level manager, then from each player registration).
    Ref<VehicleController> vehicleController;
    /// The vehicle was active on the previous frame.
    bool wasActive = false;
    /// Interior-view marker of the current camera's object, or null.
    Ref<InteriorCameraMarker> cis;
    /// Bottom control bar: hidden while camera 2 renders (set by NextCamera only).
    Ref<GameObject> BottomBar;
    /// Drag area of the orbit camera: shown only while camera 0 renders.
    Ref<GameObject> touchpad;

    /// The trailer framing the rig was last put in (attach and detach events included).
    Framing framing = Framing::NoTrailer;

    void Validate(std::vector<std::string>& missing) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Next camera in the cycle, wrapping to 0; stores the choice and sets the bottom bar.
    void NextCamera();
    /// Selects camera 0 (the orbit camera).
    void OrbitCamera();
    /// One-trailer framing on the orbit and the chase camera.
    void AttachCamera();
    /// Two-trailer framing on the orbit and the chase camera.
    void AttachSecondCamera();
    /// Switches the Camera components of the rig off (false) or back on (true)
    /// around a station's own camera; while off, a camera change does not draw either.
    void CamerasControls(bool value);
    /// Takes `vehicle` as the player vehicle and shows the chosen camera if it is active.
    void SetVehicle(VehicleController* vehicle);
    /// Switches every rig camera object off.
    void DisableAllCameras();
    /// Only the current camera renders (its object on, Camera and AudioListener on); the drag area follows.
    void DisableAllCamerasExceptCurrent();
    /// Tells the vehicle's sound whether the current camera is an interior view.
    void CheckIfInside();

private:
    /// The vehicle exists and is active in the scene.
    bool VehicleActive() const;
    /// Camera object at `index`, or null.
    GameObject* CameraObject(int index) const;
    void OnTrailerAttached();
    void OnTrailerDetached();

    bool secondTrailerAttached_ = false;
    /// CamerasControls(false) is in force.
    bool camerasHeld_ = false;
};
