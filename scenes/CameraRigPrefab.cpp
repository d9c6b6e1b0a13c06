#include "scenes/CameraRigPrefab.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/CabCameraMount.h"
#include "game/cameras/CameraChanger.h"
#include "game/cameras/CameraMouseDrag.h"
#include "game/cameras/InteriorCameraMarker.h"
#include "game/cameras/RigCameraFollow.h"
#include "game/common/SceneNames.h"
#include "game/menus/DogSelectionManager.h"
#include "scenes/models/TruckModel.h"

namespace {

GameObject* RigCamera(World& w, GameObject* rig, const char* name) {
    GameObject* go = w.CreateGameObject(name, rig);
    go->tag = kVehicleCameraTag;
    go->AddComponentWith<Camera>([](Camera& c) {
        c.nearClipPlane = 0.1f;
        c.cullingMask &= ~LayerMask::GetMask(Layers::UI);  // the mini-map's route line is not for the world view
    });
    go->AddComponent<AudioListener>();
    return go;
}

/// A widget stretched over the part `min`..`max` of its parent.
GameObject* Panel(World& w, GameObject* parent, const char* name, Vector2 min, Vector2 max) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->AddComponentWith<RectTransform>([&](RectTransform& r) {
        r.anchorMin = min;
        r.anchorMax = max;
        r.sizeDelta = {0, 0};
    });
    return go;
}

}  // namespace

const VehicleDef* SelectedVehicleDef(const std::vector<VehicleDef>& vehicles) {
    if (vehicles.empty()) return nullptr;
    // Framed for the vehicle the level will play: a locked choice falls back like the spawn does.
    const int index = DogSelectionManager::PlayableVehicle(static_cast<int>(vehicles.size()));
    return index >= 0 && index < static_cast<int>(vehicles.size()) ? &vehicles[static_cast<size_t>(index)]
                                                                    : &vehicles.front();
}

CameraRig BuildCameraRig(World& w, const VehicleDef* vehicle, GameObject* controls) {
    const VehicleDef fallback;
    const VehicleDef& def = vehicle ? *vehicle : fallback;
    const VehicleCameraDef& k = def.camera;
    const uint32_t obstacles = PhysicsWorld::DefaultRaycastLayers;

    CameraRig out;
    out.rig = w.CreateGameObject("drive_camera");
    out.rig->SetActive(false);

    out.orbit = RigCamera(w, out.rig, "OrbitCamera");
    out.orbit->AddComponentWith<CameraMouseDrag>([&](CameraMouseDrag& d) {
        d.Configure(k);
        // Yaw 0 is then behind the truck whichever way the level starts it.
        d.followTargetsRotation = true;
        d.useOcclusion = true;
        d.occlusionLayerMask = obstacles;
    });

    out.chase = RigCamera(w, out.rig, "ChaseCamera");
    out.chase->AddComponentWith<rig::CameraFollow>([&](rig::CameraFollow& f) {
        f.Configure(k);
        f.useOcclusion = true;
        f.occlusionLayerMask = obstacles;
    });

    // The eye sits just ahead of the cab's windscreen, where the truck's model puts it: the cab
    // is a closed solid, and a long bonnet moves the glass back.
    out.cab = RigCamera(w, out.rig, "CabCamera");
    out.cab->AddComponentWith<CabCameraMount>([&](CabCameraMount& m) { m.seat = TruckModel(def)->cabEye; });
    out.cab->AddComponent<InteriorCameraMarker>();

    if (controls) {
        out.BottomBar = Panel(w, controls, "BottomBar", {0, 0}, {1, 0.2f});
        out.touchpad = Panel(w, controls, "touchpad", {0.2f, 0.25f}, {0.8f, 0.8f});
        out.touchpad->SetActive(false);
    }
    out.rig->AddComponentWith<CameraChanger>([&](CameraChanger& c) {
        c.BottomBar = out.BottomBar;
        c.touchpad = out.touchpad;
    });
    return out;
}
