/*
 * Builds the same course as the bare Bullet level out of the engine's own objects and components.
 * In each fixed step one component reads the truck's pose and speed and hands input to the vehicle
 * controller, while a listener on each vehicle turns trigger callbacks into shared counts. The
 * constructor does all the setup: ground, props and triggers first, then the rig from front to
 * back, and the attaching last, as it joins trailers that must already exist.
 */
#include "bench/physics/EngineLevel.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace level_bench {

namespace {

/// Holds the gas and steers round the loop, each fixed step before physics.
class LoopDriver : public Component {
public:
    // Must be set before the first fixed step, as FixedUpdate uses it without a check; the
    // AddComponentWith callback in the constructor does so.
    VehicleController* controller = nullptr;

    void FixedUpdate() override {
        const Transform& t = transform();
        controller->SetInput(DriveInput(t.position(), t.forward(), controller->speed()));
    }
};

/// Counts what the rig drives through, by tag, as the truck's objective triggers would react.
class RigTriggers : public Component {
public:
    // The listeners on all three vehicles point at the level's one counts_, so a checkpoint
    // crossed by the truck and both tankers counts for each of them.
    TriggerCounts* counts = nullptr;

    void OnTriggerEnter(Collider& other) override {
        if (Objective(other)) ++counts->enters;
    }
    void OnTriggerStay(Collider& other) override {
        if (Objective(other)) ++counts->stays;
    }
    void OnTriggerExit(Collider& other) override {
        if (Objective(other)) ++counts->exits;
    }

private:
    // Matches the tags the constructor gives to checkpoints and coins; props get none there and
    // are not counted.
    static bool Objective(const Collider& c) {
        const GameObject& go = c.gameObject();
        return go.CompareTag("CheckPoint") || go.CompareTag("coin");
    }
};

Quaternion Yaw(float degrees) { return Quaternion::Euler(0.0f, degrees, 0.0f); }

}  // namespace

EngineLevel::EngineLevel() {
    // One frame is one fixed step.
    world_.simulatedClock()->SetFrameStep(world_.time().fixedDeltaTime());
    physics_ = &world_.Service<PhysicsWorld>();
    const int ground = LayerMask::NameToLayer("Ground");
    const int vehicle = LayerMask::NameToLayer("Vehicle");

    GameObject* terrain = world_.CreateGameObject("Terrain");
    terrain->layer = ground;
    terrain->transform().SetPosition(kTerrainOrigin);
    std::vector<float> heights = TerrainHeights();
    // SetHeights gets fractions of the terrain's height, which goes in as the y size: 5 m under a
    // height of 20 becomes 0.25. The division works on a local copy, which is then moved into the
    // call.
    for (float& h : heights) h /= kTerrainHeight;
    terrain->AddComponentWith<TerrainCollider>([&](TerrainCollider& t) {
        t.SetHeights(kTerrainSamples, kTerrainSamples, std::move(heights), {kTerrainSize, kTerrainHeight, kTerrainSize});
    });

    const Layout& layout = GetLayout();
    for (const Placement& p : layout.props) {
        GameObject* go = world_.CreateGameObject("Prop");
        go->transform().SetPositionAndRotation(p.position, Yaw(p.yawDegrees));
        go->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize(kPropSize); });
    }
    for (const Placement& p : layout.checkpoints) {
        GameObject* go = world_.CreateGameObject("CheckPoint");
        go->tag = "CheckPoint";
        go->transform().SetPositionAndRotation(p.position, Yaw(p.yawDegrees));
        go->AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetSize(kCheckpointSize);
            b.SetIsTrigger(true);
        });
    }
    for (Vector3 c : layout.coins) {
        GameObject* go = world_.CreateGameObject("Coin");
        go->tag = "coin";
        go->transform().SetPosition(c);
        go->AddComponentWith<SphereCollider>([](SphereCollider& s) {
            s.SetRadius(kCoinRadius);
            s.SetIsTrigger(true);
        });
    }

    auto boxes = [](GameObject* go, const BoxDef* defs, int count) {
        // One collider per box, where the bare level gathers them in a compound shape.
        for (int i = 0; i < count; ++i)
            go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
                b.SetCenter(defs[i].center);
                b.SetSize(defs[i].size);
            });
    };
    auto listen = [this](GameObject* go) {
        go->AddComponentWith<RigTriggers>([this](RigTriggers& r) { r.counts = &counts_; });
    };

    const Placement start = TruckStart();
    GameObject* truck = world_.CreateGameObject("Truck");
    truck->tag = "Player";
    truck->layer = vehicle;
    truck->transform().SetPositionAndRotation(start.position, Yaw(start.yawDegrees));
    truck->AddComponent<Rigidbody>();
    boxes(truck, kTruckBoxes, 2);
    truck_ = truck->AddComponentWith<VehicleController>([](VehicleController& v) { v.speedLimit = kSpeedLimit; });
    coupling_ = truck->AddComponent<TrailerCoupling>();
    // Added after the controller because its callback reads truck_, which is filled in only when
    // the controller has been added.
    truck->AddComponentWith<LoopDriver>([this](LoopDriver& d) { d.controller = truck_; });
    listen(truck);

    // The first tanker rides under the truck's object, the second under the first;
    // each coupling snaps its trailer into place.
    GameObject* parent = truck;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = world_.CreateGameObject(i == 0 ? "Tanker" : "Tanker2", parent);
        go->layer = vehicle;
        // A rough place only, relative to the parent: the second tanker starts 24 m behind the
        // truck until it is attached.
        go->transform().SetLocalPosition({0.0f, 0.0f, -12.0f});
        go->AddComponent<Rigidbody>();
        boxes(go, &kTankerBox, 1);
        tankers_[i] = go->AddComponent<Trailer>();
        listen(go);
        parent = go;
    }
    // The first tanker tows as well, so it carries a coupling of its own, with the attach point of
    // a tanker instead of the truck's.
    tankers_[0]->gameObject().AddComponentWith<TrailerCoupling>(
        [](TrailerCoupling& c) { c.attachPoint = kDefaultTankerAttachPoint; });
    coupling_->Attach(*tankers_[0]);
    coupling_->AttachSecond(*tankers_[1]);
}

EngineLevel::~EngineLevel() = default;

Vector3 EngineLevel::TruckPosition() const { return truck_->transform().position(); }

float EngineLevel::TruckSpeed() const { return truck_->speed(); }

int EngineLevel::GroundedWheels() const {
    int n = 0;
    // wheels() may be null, and such a vehicle adds nothing to the count.
    if (const WheeledBody* w = truck_->wheels()) n += w->groundedWheels();
    for (const Trailer* t : tankers_)
        if (const WheeledBody* w = t->wheels()) n += w->groundedWheels();
    return n;
}

// True only while both places hold the very trailers built here, in order; a lost or swapped one
// gives false.
bool EngineLevel::Coupled() const {
    return coupling_->attachedTrailer() == tankers_[0] && coupling_->secondTrailer() == tankers_[1];
}

}  // namespace level_bench
