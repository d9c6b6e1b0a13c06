#pragma once
// A parking level on the level fixture: the truck with its tanker at the start
// marker, the screen controller (with its fail text), the level manager with
// the kill camera and the parking end camera (whose child camera carries the
// look-at constraint), and the scene's blinker.

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/parking/OnBlink.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace parking_test {

using namespace level_play_test;

class ParkingScene : public LevelPlayScene {
protected:
    /// Builds the scene; `build` adds the level's own pieces to its content before the manager wakes.
    template <class F>
    void Load(F build, const std::string& mode = "ParkingMode") {
        Choose(mode, 1, mode == "ParkingMode" ? 1 : 0);
        level = LevelContent("Parking1", true);
        build(level);
        ui = MakeUi();
        failText = Object("LevelFailText", Vector3::zero, ui->levelFailMenu.get())->AddComponent<Text>();
        ui->levelFailText = failText;
        blinker = Object("Blinker")->AddComponent<OnBlink>();
        if (mode == "ParkingMode")
            MakeManager({}, {level});
        else
            MakeManager({level});
        killCam = Object("KillCam");
        killCam->SetActive(false);
        endCamera = Object("ParkingEndCamera");
        endCamera->SetActive(false);
        look = Object("EndCamera", Vector3::zero, endCamera)->AddComponent<LookAtConstraint>();
        manager->killCam = killCam;
        manager->parkingEndCamera = endCamera;
    }
    void Load() {
        Load([](GameObject*) {});
    }

    /// A fixed hurdle of `size` at `pos`, drawn with its own material on a child.
    GameObject* Hurdle(Vector3 pos, Vector3 size = {3, 2, 1}, GameObject* parent = nullptr) {
        GameObject* go = Object("Hurdle", pos, parent);
        go->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
        Paintable(go);
        return go;
    }
    /// A child with a mesh renderer and its own material, white to begin with.
    MeshRenderer* Paintable(GameObject* obj) {
        MeshRenderer* r = Object(obj->name + "Mesh", obj->transform().position(), obj)->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("Hurdle");
        m->SetColor("_Color", Color::white);
        r->SetSharedMaterial(m);
        return r;
    }
    /// A trigger volume at `pos` (no tag) under `parent`.
    GameObject* Volume(const std::string& name, Vector3 pos, Vector3 size, GameObject* parent) {
        GameObject* go = Object(name, pos, parent);
        go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(size);
            b.SetIsTrigger(true);
        });
        return go;
    }
    bool Frozen() const {
        return truckBody()->isKinematic() && !manager->vehicleController->enabled();
    }

    GameObject* level = nullptr;
    UIManagerObject* ui = nullptr;
    Text* failText = nullptr;
    OnBlink* blinker = nullptr;
    GameObject *killCam = nullptr, *endCamera = nullptr;
    LookAtConstraint* look = nullptr;
};

}  // namespace parking_test
