/*
 * Turns vehicle content entries into prefabs whose build functions assemble a truck and its
 * tankers from game objects, models and components. The playable vehicle gets physics, emitters
 * and level hooks; the dummy gets models alone, with its wheels placed as plain objects. Both
 * share the look helpers and the seat calculation, so the tanker sits alike in each. In the
 * playable one TriggerObject comes last, because it takes pointers to children built before it.
 */
#include "scenes/VehiclePrefabs.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/SceneNames.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/route/DrawMapPath.h"
#include "game/parking/ParkingModeControls.h"
#include "game/vehicle/EngineSound.h"
#include "game/vehicle/VehicleEffects.h"
#include "scenes/models/TankerModel.h"
#include "scenes/models/VehicleEmitters.h"
#include "scenes/models/TruckModel.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/nav/NavMeshAgent.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

void Box(GameObject* go, Vector3 centre, Vector3 size) {
    go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetCenter(centre);
        b.SetSize(size);
    });
}

/// The tank's extent along the trailer (m) and where its middle sits.
constexpr float kTankLength = 9.6f;
// The collider built from these runs in z from -5.0 to 4.6 (-0.2 plus or minus half of 9.6) and in
// y from 0.5 to 2.5. The valve object truckKnob is placed at z -5.0, on the rear face, so move it
// along when the length or the centre changes.
constexpr Vector3 kTankCentre{0, 1.5f, -0.2f};

GameObject* Tanker(World& w, GameObject* parent, const char* name, Vector3 localPos, int layer) {
    GameObject* t = w.CreateGameObject(name, parent);
    t->layer = layer;
    t->transform().SetLocalPosition(localPos);
    t->AddComponent<Rigidbody>();
    Box(t, kTankCentre, {2.5f, 2.0f, kTankLength});
    t->AddComponent<Trailer>();
    AddTankerLook(w, t);
    AddWheelModel(*t, *TankerModel());  // drawn at the trailer's wheel poses
    return t;
}

// Makes an emitter that stays silent at rate 0 until something raises its rate. With worldSpace
// on, particles already out stay where they were thrown instead of travelling with the truck.
ParticleSystem* Emitter(World& w, GameObject* parent, const std::string& name, Vector3 at, Quaternion turn) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(turn);
    return go->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.worldSpace = true;
    });
}

/// Smoke from the model's exhaust outlets, dust behind the rearmost driven wheels, spray at the
/// front and rearmost wheels; VehicleEffects sets how much each gives.
void AddEffects(World& w, GameObject& root, const VehicleModel& model, const VehicleSettings& settings) {
    GameObject* fx = w.CreateGameObject("Effects", &root);
    VehicleEffects* effects = root.AddComponent<VehicleEffects>();
    for (size_t i = 0; i < model.exhausts.size(); ++i) {
        // The direction list may be shorter than the outlet list; an outlet without a direction
        // smokes straight up.
        const Vector3 dir = i < model.exhaustDirections.size() ? model.exhaustDirections[i] : Vector3::up;
        ParticleSystem* p = Emitter(w, fx, "ExhaustSmoke" + std::to_string(i), model.exhausts[i],
                                    Quaternion::FromToRotation(Vector3::up, dir));
        LookOfExhaust(*p);
        effects->exhaust.push_back(Ref<ParticleSystem>(p));
    }
    // The start values lie far outside a vehicle's size, so the first driven or steered wheel
    // replaces them. Driven wheels at z -2.1 and -3.4 give a rearmost of -3.4.
    float rearmost = 1e9f, front = -1e9f;
    for (const WheelSettings& s : settings.wheels) {
        if (s.driven) rearmost = std::min(rearmost, s.position.z);
        if (s.steered) front = std::max(front, s.position.z);
    }
    for (size_t i = 0; i < settings.wheels.size(); ++i) {
        const WheelSettings& s = settings.wheels[i];
        const int wheel = static_cast<int>(i);
        // Exact float comparison works because rearmost is a copy of one of these z values. Wheels
        // of one axle need an identical z: at -3.40 and -3.41 just the second would raise dust.
        // The wheel index is stored with the emitter to tie it to its wheel.
        if (s.driven && s.position.z == rearmost) {
            // Thrown up and back off the tread.
            ParticleSystem* p = Emitter(w, fx, "Dust" + std::to_string(i), {s.position.x, -s.radius * 0.7f, s.position.z - s.radius},
                                        Quaternion::Euler(-60, 0, 0));
            LookOfDust(*p);
            effects->dust.push_back({Ref<ParticleSystem>(p), wheel});
        }
        // A single test covers both axles, so a wheel that meets both conditions gets one splash
        // emitter, not two.
        if ((s.driven && s.position.z == rearmost) || (s.steered && s.position.z == front)) {
            ParticleSystem* p = Emitter(w, fx, "Splash" + std::to_string(i), {s.position.x, -s.radius, s.position.z},
                                        Quaternion::identity);
            LookOfSplash(*p);
            effects->splash.push_back({Ref<ParticleSystem>(p), wheel});
        }
    }
}

}  // namespace

void AddTruckLook(World& w, GameObject* parent, const VehicleDef& def) {
    AddModelObjects(w, parent, *TruckModel(def));
}

void AddTankerLook(World& w, GameObject* parent) { AddModelObjects(w, parent, *TankerModel()); }

void AddTruckWheelLooks(World& w, GameObject* parent, const VehicleDef& def) {
    AddStaticWheels(w, parent, *TruckModel(def), def.physics);
}

void AddTankerWheelLooks(World& w, GameObject* parent) {
    AddStaticWheels(w, parent, *TankerModel(), VehicleSettings::DefaultTanker());
}

GameObject* ModelPart(World& w, GameObject* parent, const std::string& name, Vector3 localPos, Vector3 size,
                      Color colour, PrimitiveType shape, Vector3 euler, float gloss) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(localPos);
    if (euler != Vector3::zero) go->transform().SetLocalEulerAngles(euler);
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = Mesh::Primitive(shape, size); });
    // Each part gets a material of its own, so recolouring one leaves the others alone. A negative
    // gloss skips the _Glossiness write, while 0 is written as a real value.
    auto mat = std::make_shared<Material>(name);
    mat->SetColor("_Color", colour);
    if (gloss >= 0) mat->SetFloat("_Glossiness", gloss);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

// Subtracting the tanker's hitch point from the truck's attach point gives the tanker origin that
// brings the two together in x and z. With an attach z of -2 and a hitch z of 4, the origin lands
// at z -6. The heights of both points are ignored: y stays 0, level with the truck's origin.
Vector3 TrailerSeat(Vector3 attachPoint) {
    return {attachPoint.x - kDefaultTankerHitchPoint.x, 0, attachPoint.z - kDefaultTankerHitchPoint.z};
}

// The build function keeps its own copy of def, so the prefab does not depend on the caller's
// entry staying alive.
PrefabRef MakeVehiclePrefab(const VehicleDef& def) {
    return std::make_shared<Prefab>(def.name, [def](GameObject& root) {
        World& w = root.world();
        const int layer = LayerMask::NameToLayer(Layers::Vehicle);
        root.layer = layer;
        root.tag = Tags::Player;
        root.AddComponent<Rigidbody>();
        const VehicleVisualDef& v = def.visual;
        Box(&root, {0, 0.9f, 0.2f}, {v.width, 0.8f, v.length});
        // Chassis and cab boxes meet at y 1.3: the chassis spans 0.5 to 1.3, and the cab's centre
        // is lifted by half its height. For a length of 7, cabZ is 2.0, the cab covers z 0.9 to
        // 3.1 and the chassis -3.3 to 3.7.
        const float cabZ = v.length * 0.5f - 1.5f;
        Box(&root, {0, 1.3f + v.cabHeight * 0.5f, cabZ}, {v.width, v.cabHeight, 2.2f});
        AddTruckLook(w, &root, def);
        AddWheelModel(root, *TruckModel(def));  // drawn at the controller's wheel poses

        root.AddComponentWith<VehicleController>([&](VehicleController& c) {
            c.Apply(def.physics);
            c.lowSpeedSteerAngle = def.lowSpeedSteerAngle;
            c.highSpeedSteerAngle = def.highSpeedSteerAngle;
        });
        // Wider steering for the parking courses; switches itself off in the other modes.
        root.AddComponentWith<ParkingModeControls>([](ParkingModeControls& p) { p.turnAngle = 10; });
        root.AddComponentWith<TrailerCoupling>([&](TrailerCoupling& c) { c.attachPoint = def.trailerAttachPoint; });
        root.AddComponentWith<VehicleContent>([&](VehicleContent& c) { c.def = def; });
        // The engine note, under the cab.
        GameObject* engine = w.CreateGameObject("Engine", &root);
        engine->transform().SetLocalPosition({0, 1.0f, cabZ});
        engine->AddComponent<EngineSound>();
        AddEffects(w, root, *TruckModel(def), def.physics);

        // The tanker rides with its king pin over the fifth wheel; the second
        // one waits behind it, switched off, for levels that couple two.
        const Vector3 seat = TrailerSeat(def.trailerAttachPoint);
        GameObject* trailer = Tanker(w, &root, "trailerBody", seat, layer);
        GameObject* knob = w.CreateGameObject("truckKnob", trailer);
        knob->transform().SetLocalPosition({0, 0.6f, -5.0f});
        knob->AddComponent<Animator>()->SetEnabled(false);
        // Steps back by the tanker's own distance from hitch to rear attach point, so the second
        // tanker's hitch falls on the first one's attach point. With a hitch z of 4 and an attach
        // z of -5, the step is -9.
        const Vector3 second = seat + Vector3{0, 0, kDefaultTankerAttachPoint.z - kDefaultTankerHitchPoint.z};
        GameObject* secondTrailer = Tanker(w, &root, "secondTrailer", second, layer);
        secondTrailer->SetActive(false);

        // Floats 2 m above the top of the cab collider, which is at 1.3 plus the cab height.
        GameObject* arrow = ModelPart(w, &root, "arrow", {0, 1.3f + v.cabHeight + 2.0f, cabZ}, {0.6f, 0.3f, 1.6f},
                                 Color(1.0f, 0.8f, 0.1f));
        arrow->SetActive(false);
        GameObject* coinEffect = w.CreateGameObject("coinEffect", &root);
        coinEffect->SetActive(false);
        GameObject* ringEffect = w.CreateGameObject("CheckpointEffect", &root);
        ringEffect->SetActive(false);

        // The mini-map's route is drawn from where the truck is; its agent only lends
        // the path and never walks (it would drag the route's origin off the truck).
        GameObject* route = w.CreateGameObject("DrawMapPath", &root);
        NavMeshAgent* agent = route->AddComponentWith<NavMeshAgent>([](NavMeshAgent& a) { a.isStopped = true; });
        route->AddComponentWith<DrawMapPath>([&](DrawMapPath& d) {
            d.agent = agent;
            d.waitTime = 30;
        });
        root.AddComponentWith<MapItem>([](MapItem& m) {
            m.color = Color(1.0f, 0.8f, 0.1f);
            m.rotateWithObject = true;
            m.sortOrder = 10;
        });

        root.AddComponentWith<TriggerObject>([&](TriggerObject& t) {
            t.trailerBody = trailer;
            t.secondTrailer = secondTrailer;
            t.arrow = arrow;
            t.truckKnob = knob;
            t.coinEffect = coinEffect;
            t.CheckpointEffect = ringEffect;
        });
    });
}

PrefabRef MakeDummyPrefab(const VehicleDef& def) {
    return std::make_shared<Prefab>("Dummy " + def.name, [def](GameObject& root) {
        World& w = root.world();
        GameObject* model = w.CreateGameObject("Model", &root);
        AddTruckLook(w, model, def);
        AddTruckWheelLooks(w, model, def);
        model->SetActive(false);
        GameObject* tanker = w.CreateGameObject("Tanker", &root);
        tanker->transform().SetLocalPosition(TrailerSeat(def.trailerAttachPoint));
        AddTankerLook(w, tanker);
        AddTankerWheelLooks(w, tanker);
    });
}

// Keeps the order of defs, so prefab i belongs to entry i; an empty list gives an empty result.
std::vector<PrefabRef> MakeDummyPrefabs(const std::vector<VehicleDef>& defs) {
    std::vector<PrefabRef> out;
    for (const VehicleDef& s : defs) out.push_back(MakeDummyPrefab(s));
    return out;
}

std::vector<PrefabRef> MakeVehiclePrefabs(const std::vector<VehicleDef>& defs) {
    std::vector<PrefabRef> out;
    out.reserve(defs.size());
    for (const VehicleDef& s : defs) out.push_back(MakeVehiclePrefab(s));
    return out;
}
