/*
 * Chooses which camera of the driving rig renders and keeps the vehicle's interior sound and the
 * touch controls in step. NextCamera and OrbitCamera just change and store the index; Update
 * notices the difference from previousCamera, or the vehicle's return from hidden, and does the
 * actual switching. SetVehicle switches at once when a player registers. CamerasControls lays a
 * hold over this, which later switches respect. Trailer calls pass the framing on to cameras 0 and
 * 1.
 */
#include "game/cameras/CameraChanger.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraMouseDrag.h"
#include "game/cameras/InteriorCameraMarker.h"
#include "game/cameras/RigCameraFollow.h"
#include "game/common/Publish.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

// A missing object or component is skipped, so rig cameras need not carry both a Camera and an
// AudioListener.
template <class T>
void Enable(GameObject* obj, bool on) {
    if (!obj) return;
    if (T* c = obj->GetComponent<T>()) c->SetEnabled(on);
}

}  // namespace

void CameraChanger::Validate(std::vector<std::string>& missing) const {
    Require(missing, "BottomBar", BottomBar);
    Require(missing, "touchpad", touchpad);
}

void CameraChanger::Awake() { Publish::LastOneWins(instance, this); }

void CameraChanger::OnEnable() {
    currentCamera = PrefsManager::CameraValuePref();

    // The level manager may already have its vehicle before this rig is enabled; registrations
    // that come later arrive through SetVehicle.
    if (LevelManger* manager = LevelManger::instance.get()) vehicleController = manager->vehicleController.get();
    VehicleController::OnRegisterPlayer.Subscribe(this, &CameraChanger::SetVehicle);
    TrailerCoupling::OnTraileAttach.Subscribe(this, &CameraChanger::OnTrailerAttached);
    TrailerCoupling::OnTraileDeAttach.Subscribe(this, &CameraChanger::OnTrailerDetached);
    if (!vehicleController)
        Log::Warning(
            "None of the parents of camera changer contain VehicleController component. Make sure that the camera "
            "changer is amongst the children of VehicleController object.");

    // The search runs only for an empty list, so cameras assigned by hand, or found at an earlier
    // enable, keep their order. That order matters: index 0 is treated as the orbit camera, 1 as
    // the chase camera and 2 as the view without the bottom bar.
    if (vehicleCameras.empty()) {
        for (Camera* cam : GetComponentsInChildren<Camera>(true)) {
            GameObject& obj = cam->gameObject();
            // The rig's own object must stay out of the list: DisableAllCameras would switch it
            // off, and this component with it.
            if (&obj == &gameObject() || !obj.CompareTag(cameraTag)) continue;
            vehicleCameras.emplace_back(&obj);
        }
        if (vehicleCameras.empty())
            Log::Warning(
                "No cameras could be found with 'Camera' tag. Either add cameras manually or add them as children to "
                "the game object this script is attached to.");
    }
    // A stored choice from a rig with more cameras would leave none rendering.
    if (!vehicleCameras.empty() && (currentCamera < 0 || currentCamera >= static_cast<int>(vehicleCameras.size())))
        currentCamera = 0;
}

void CameraChanger::OnDisable() {
    // Mirrors the three subscriptions in OnEnable; one added there needs its counterpart here.
    VehicleController::OnRegisterPlayer.Unsubscribe(this, &CameraChanger::SetVehicle);
    TrailerCoupling::OnTraileAttach.Unsubscribe(this, &CameraChanger::OnTrailerAttached);
    TrailerCoupling::OnTraileDeAttach.Unsubscribe(this, &CameraChanger::OnTrailerDetached);
}

bool CameraChanger::VehicleActive() const {
    const VehicleController* vc = vehicleController.get();
    // Tests the whole hierarchy, so a vehicle under a hidden parent counts as hidden too.
    return vc && vc->gameObject().activeInHierarchy();
}

// Lets callers pass fixed indices such as 0 and 1 to a rig with fewer cameras; they must test the
// result for null.
GameObject* CameraChanger::CameraObject(int index) const {
    if (index < 0 || index >= static_cast<int>(vehicleCameras.size())) return nullptr;
    return vehicleCameras[static_cast<size_t>(index)].get();
}

void CameraChanger::Update() {
    const bool active = VehicleActive();
    if (active) {
        // Input is read inside the active branch, so the camera cannot be changed while the
        // vehicle is hidden.
        const Input& input = world().Service<Input>();
        if (input.GetButtonDown("ChangeCamera") || input.GetKeyDown(Key::C)) {
            NextCamera();
            CheckIfInside();
        }
        // The index alone is not enough: after a hidden spell it is unchanged, yet the camera
        // objects have been switched off. wasActive catches that case.
        if (currentCamera != previousCamera || !wasActive) {
            DisableAllCamerasExceptCurrent();
            CheckIfInside();
        }
        previousCamera = currentCamera;
    } else {
        DisableAllCameras();
    }
    wasActive = active;
}

void CameraChanger::NextCamera() {
    if (vehicleCameras.empty()) return;
    // With three cameras, index 2 becomes 3 and wraps to 0, which also brings the bottom bar back.
    ++currentCamera;
    if (currentCamera >= static_cast<int>(vehicleCameras.size())) currentCamera = 0;
    PrefsManager::SetCameraValuePref(currentCamera);
    Show(BottomBar, currentCamera != 2);
}

void CameraChanger::OrbitCamera() {
    if (vehicleCameras.empty()) return;
    // The picture changes at the next Update with an active vehicle, which sees the new index.
    currentCamera = 0;
    PrefsManager::SetCameraValuePref(currentCamera);
    // Leaving the view that hides the bar must bring it back.
    Show(BottomBar, true);
}

void CameraChanger::DisableAllCamerasExceptCurrent() {
    for (int i = 0; i < static_cast<int>(vehicleCameras.size()); ++i) {
        GameObject* obj = CameraObject(i);
        if (!obj) continue;
        const bool on = i == currentCamera;
        // DisableAllCameras switched the objects off; the others keep following unseen.
        obj->SetActive(true);
        // While CamerasControls(false) holds, the chosen camera does not draw, but its listener
        // below is still enabled, so the sound stays at the rig.
        Enable<Camera>(obj, on && !camerasHeld_);
        Enable<AudioListener>(obj, on);
        if (on) Log::Info("Enabled calles From Func");
    }
    Show(touchpad, currentCamera == 0);
}

void CameraChanger::DisableAllCameras() {
    for (const Ref<GameObject>& cam : vehicleCameras) Show(cam, false);
}

// Must follow a change of index: the marker is looked up on the current camera's object, and a
// camera without one resets interiorSound to false.
void CameraChanger::CheckIfInside() {
    GameObject* obj = CameraObject(currentCamera);
    cis = obj ? obj->GetComponent<InteriorCameraMarker>() : nullptr;
    if (VehicleController* vc = vehicleController.get()) vc->interiorSound = cis.get() != nullptr;
}

void CameraChanger::SetVehicle(VehicleController* vehicle) {
    vehicleController = vehicle;
    const bool active = VehicleActive();
    if (active)
        DisableAllCamerasExceptCurrent();
    else
        DisableAllCameras();
    // Recorded so that the next Update does not take the new vehicle for one that has just
    // reappeared and switch again.
    wasActive = active;
}

void CameraChanger::CamerasControls(bool value) {
    // Remembered, not just applied: a camera change during the hold goes through
    // DisableAllCamerasExceptCurrent, which would otherwise turn a camera on.
    camerasHeld_ = !value;
    // Back on, only the chosen camera renders: several enabled cameras would
    // leave the last one drawn on top, whichever it is.
    for (int i = 0; i < static_cast<int>(vehicleCameras.size()); ++i)
        Enable<Camera>(CameraObject(i), value && i == currentCamera);
}

void CameraChanger::AttachCamera() {
    // Asking for one trailer still gives the two-trailer framing once AttachSecondCamera has run.
    framing = secondTrailerAttached_ ? Framing::TwoTrailers : Framing::OneTrailer;
    if (GameObject* orbit = CameraObject(0))
        if (CameraMouseDrag* drag = orbit->GetComponent<CameraMouseDrag>()) drag->TrailorAttach();
    if (GameObject* chase = CameraObject(1))
        if (rig::CameraFollow* follow = chase->GetComponent<rig::CameraFollow>()) follow->TrailorAttach();
}

void CameraChanger::AttachSecondCamera() {
    secondTrailerAttached_ = true;
    framing = Framing::TwoTrailers;
    if (GameObject* orbit = CameraObject(0))
        if (CameraMouseDrag* drag = orbit->GetComponent<CameraMouseDrag>()) drag->SecondTrailorAttach();
    if (GameObject* chase = CameraObject(1))
        if (rig::CameraFollow* follow = chase->GetComponent<rig::CameraFollow>()) follow->SecondTrailorAttach();
}

// Records the framing alone. The orbit camera subscribes to the same events and adjusts its
// distance itself.
void CameraChanger::OnTrailerAttached() {
    framing = secondTrailerAttached_ ? Framing::TwoTrailers : Framing::OneTrailer;
}

void CameraChanger::OnTrailerDetached() { framing = Framing::NoTrailer; }
