// The menu's showroom "Env": a lit plinth on a floor fading into the dark hall, every vehicle of
// vehicles.json as a model without physics (one shown at a time), a tanker
// model, and the camera rig the vehicle selection drives.

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/ads/WatchVideoToUnlockCar.h"
#include "game/common/SceneNames.h"
#include "game/scenery/ShowroomCameraRotator.h"
#include "game/sound/ClipLibrary.h"
#include "scenes/MenuScreens.h"
#include "scenes/VehiclePrefabs.h"
#include "scenes/models/TruckModel.h"
#include "scenes/models/VehicleEmitters.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "sdk/tween/TweenAnimation.h"

namespace menu_screens {

namespace {

/// Top of the plinth the vehicles stand on (m).
constexpr float kPlinthTop = 0.5f;
/// The Play move: how long the truck rolls and how far (s, m).
constexpr float kPlaySeconds = 1.2f;
constexpr float kRollDistance = 3.5f;
/// The camera at rest, from its pivot over the plinth's middle (m).
constexpr Vector3 kPivot{0, 2.0f, 0};
constexpr Vector3 kCameraRest{0, 3.1f, -14};
constexpr Vector3 kCameraDolly{0, 2.8f, -12.5f};

const Color kHall{0.11f, 0.12f, 0.15f, 1};

void Hall(World& w, GameObject* env) {
    RenderSettings& rs = w.Service<RenderSettings>();
    rs.ambientLight = Color{0.36f, 0.37f, 0.42f, 1};
    rs.ambientIntensity = 1;
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = kHall;
    rs.fogStartDistance = 30;
    rs.fogEndDistance = 110;

    GameObject* sun = w.CreateGameObject("Sun", env);
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponentWith<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.15f;
        l.color = Color{1.0f, 0.96f, 0.9f, 1};
        l.shadows = LightShadows::Soft;
    });
    GameObject* fill = w.CreateGameObject("FillLight", env);
    fill->transform().SetLocalPosition({-7, 7, -8});
    fill->AddComponentWith<Light>([](Light& l) {
        l.type = LightType::Point;
        l.intensity = 0.6f;
        l.range = 30;
        l.color = Color{0.75f, 0.82f, 1.0f, 1};
    });

    ModelPart(w, env, "Floor", {0, 0, 0}, {160, 0, 160}, Color{0.17f, 0.18f, 0.21f, 1}, PrimitiveType::Plane);
    ModelPart(w, env, "PlinthRim", {0, 0.06f, 0}, {15.8f, 0.12f, 15.8f}, Color{0.96f, 0.62f, 0.12f, 1},
              PrimitiveType::Cylinder);
    ModelPart(w, env, "Plinth", {0, kPlinthTop * 0.5f, 0}, {15, kPlinthTop, 15}, Color{0.30f, 0.31f, 0.35f, 1},
              PrimitiveType::Cylinder, Vector3::zero, 0.45f);
}

/// One showroom vehicle: child 0 "Sound" (its engine note; child 1 of it the camera's
/// look point), child 1 "Model". Its Animation's "Play" clip rolls it forward a little,
/// the nose lifting as it pulls away (the clip's event starts the two tweens).
GameObject* ShowroomVehicle(World& w, GameObject* parent, const VehicleDef& def, const AudioClipRef& engine) {
    const VehicleVisualDef& v = def.visual;
    const float radius = def.physics.wheels.empty() ? 0.55f : def.physics.wheels[0].radius;
    const float cabZ = v.length * 0.5f - 1.5f;
    const float cabTop = 1.3f + v.cabHeight;
    GameObject* root = w.CreateGameObject(def.name, parent);
    // The origin sits at axle height, so the tyres stand on the plinth.
    const Vector3 rest{0, radius, 0};
    root->transform().SetLocalPosition(rest);

    GameObject* sound = w.CreateGameObject("Sound", root);
    sound->transform().SetLocalPosition({0, 1.0f, cabZ});
    sound->AddComponentWith<AudioSource>([&](AudioSource& s) {
        s.clip = engine;
        s.loop = true;
        s.playOnAwake = true;
        s.volume = 0.35f;
        s.spatialBlend = 0.5f;
        s.minDistance = 4;
        s.maxDistance = 60;
    });
    // A wisp of idle smoke from the first stack (or the pipe under the chassis).
    const std::shared_ptr<const VehicleModel> built = TruckModel(def);
    GameObject* exhaust = w.CreateGameObject("Exhaust", sound);
    const Vector3 outlet = built->exhausts.empty() ? Vector3{v.width * 0.5f - 0.2f, cabTop + 0.3f, cabZ - 1.25f}
                                                   : built->exhausts.front();
    exhaust->transform().SetLocalPosition(outlet - Vector3{0, 1.0f, cabZ});
    if (!built->exhaustDirections.empty())
        exhaust->transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up, built->exhaustDirections.front()));
    exhaust->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        LookOfExhaust(p);
        p.rateOverTime = 3;
    });
    GameObject* look = w.CreateGameObject("LookPoint", sound);
    look->transform().SetLocalPosition({0, 0.7f, 0.2f - cabZ});

    GameObject* model = w.CreateGameObject("Model", root);
    AddTruckLook(w, model, def);
    AddTruckWheelLooks(w, model, def);
    TweenAnimation* lift = model->AddComponentWith<TweenAnimation>([](TweenAnimation& t) {
        t.property = TweenProperty::LocalRotation;
        t.from = Vector3::zero;
        t.to = {-2.5f, 0, 0};
        t.duration = 0.3f;
        t.loops = 2;
        t.loopType = LoopType::Yoyo;
        t.ease = Ease::OutQuad;
        t.autoPlay = false;
    });
    TweenAnimation* roll = root->AddComponentWith<TweenAnimation>([&](TweenAnimation& t) {
        t.property = TweenProperty::LocalPosition;
        t.from = rest;
        t.to = rest + Vector3{0, 0, kRollDistance};
        t.duration = kPlaySeconds;
        t.ease = Ease::InQuad;
        t.autoPlay = false;
    });
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Play";
    clip->length = kPlaySeconds;
    clip->loop = false;
    clip->events.push_back(AnimationEvent{0, "RollForward", [roll = Ref<TweenAnimation>(roll),
                                                            lift = Ref<TweenAnimation>(lift)] {
                                              if (TweenAnimation* t = roll.get()) t->Restart();
                                              if (TweenAnimation* t = lift.get()) t->Restart();
                                          }});
    root->AddComponentWith<Animation>([&](Animation& a) {
        a.playAutomatically = false;
        a.SetDefaultClip(clip);
    });
    if (def.videosToUnlock > 0)
        root->AddComponentWith<WatchVideoToUnlockCar>([&](WatchVideoToUnlockCar& m) { m.countToUnlock = def.videosToUnlock; });
    return root;
}

}  // namespace

Showroom BuildShowroom(World& w, const std::vector<VehicleDef>& vehicles) {
    Showroom out;
    // Hidden from the start: nothing of it wakes before the vehicle selection opens.
    GameObject* env = w.CreateGameObject("Env");
    env->SetActive(false);
    out.Env = env;
    Hall(w, env);

    AudioClipRef engine;
    if (const ClipLibrary* clips = w.FindService<ClipLibrary>()) engine = clips->Get(ClipLibrary::EngineLoop);
    GameObject* stand = w.CreateGameObject("Vehicles", env);
    stand->transform().SetLocalPosition({0, kPlinthTop, 0});
    // Nose toward the camera's side of the hall.
    stand->transform().SetLocalEulerAngles({0, 180, 0});
    for (const VehicleDef& def : vehicles) {
        GameObject* v = ShowroomVehicle(w, stand, def, engine);
        // One vehicle stands on the plinth at a time.
        v->SetActive(out.vehicles.empty());
        out.vehicles.push_back(v);
    }

    GameObject* trailers = w.CreateGameObject("Trailers", env);
    GameObject* tanker = w.CreateGameObject("Tanker", trailers);
    tanker->transform().SetLocalPosition({-14, 0.55f, 6});
    tanker->transform().SetLocalEulerAngles({0, 150, 0});
    AddTankerLook(w, tanker);
    AddTankerWheelLooks(w, tanker);
    out.trailers.push_back(tanker);

    // The camera on its pivot over the plinth; the drag turns the pivot.
    GameObject* pivot = w.CreateGameObject("CameraPivot", env);
    pivot->transform().SetLocalPosition(kPivot);
    pivot->transform().SetLocalEulerAngles({0, 35, 0});
    GameObject* cam = w.CreateGameObject("ShowroomCamera", pivot);
    cam->tag = Tags::MainCamera;
    cam->transform().SetLocalPosition(kCameraRest);
    cam->transform().SetLocalRotation(Quaternion::LookRotation(-kCameraRest));
    cam->AddComponentWith<Camera>([](Camera& c) {
        c.fieldOfView = 42;
        c.farClipPlane = 400;
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = kHall;
    });
    cam->AddComponent<AudioListener>();
    out.orbit = cam->AddComponentWith<ShowroomCameraRotator>([&](ShowroomCameraRotator& r) { r.pivot = pivot; });
    // The Play move's look and dolly wait switched off.
    cam->AddComponentWith<LookAtConstraint>([](LookAtConstraint& c) { c.SetEnabled(false); });
    cam->AddComponentWith<TweenAnimation>([](TweenAnimation& t) {
        t.property = TweenProperty::LocalPosition;
        t.from = kCameraRest;
        t.to = kCameraDolly;
        t.duration = kPlaySeconds;
        t.ease = Ease::OutQuad;
        t.SetEnabled(false);
    });
    out.camera = cam;

    // The Play move views the truck from its side as it pulls away.
    out.camPosHolder = w.CreateGameObject("camPosHolder", env);
    out.camPosHolder->transform().SetLocalPosition(kPivot);
    out.camPosHolder->transform().SetLocalEulerAngles({4, -80, 0});  // the sunlit side
    out.constraintSource = w.CreateGameObject("constraintSource", env);
    out.constraintSource->transform().SetLocalPosition({0, kPlinthTop + 1.6f, 0});
    return out;
}

}  // namespace menu_screens
