#pragma once
// A headless world with ground, the default truck and tankers built as the
// game builds them (the first tanker a child of the truck with its own
// Rigidbody), stepping physics once per 0.02 s frame.

#include <cmath>
#include <string>

#include "engine/prefs/ScopedPrefStore.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"
#include "tests/engine/physics/PhysicsFixture.h"

/// Counts the coupling's static events while it lives.
struct CouplingEvents {
    int attached = 0;
    int detached = 0;
    int attachId, detachId;
    CouplingEvents()
        : attachId(TrailerCoupling::OnTraileAttach.Subscribe([this] { ++attached; })),
          detachId(TrailerCoupling::OnTraileDeAttach.Subscribe([this] { ++detached; })) {}
    ~CouplingEvents() {
        TrailerCoupling::OnTraileAttach.Unsubscribe(attachId);
        TrailerCoupling::OnTraileDeAttach.Unsubscribe(detachId);
    }
    CouplingEvents(const CouplingEvents&) = delete;
    CouplingEvents& operator=(const CouplingEvents&) = delete;
};

inline VehicleInput Gas(float throttle = 1, float steer = 0) {
    VehicleInput in;
    in.throttle = throttle;
    in.steer = steer;
    return in;
}
inline VehicleInput Brake(float brake = 1, bool handbrake = false) {
    VehicleInput in;
    in.brake = brake;
    in.handbrake = handbrake;
    return in;
}

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Binds a memory preference store before the world is made and after it is gone.
struct WithPrefs {
    ScopedPrefStore prefs;
};

class VehicleWorldTest : protected WithPrefs, public PhysicsTest {
protected:
    static constexpr float kStep = 0.02f;

    /// Flat ground `extent` metres square centred on the origin, at height 0.
    TerrainCollider* FlatGround(float extent = 800) {
        return Terrain({-extent / 2, 0, -extent / 2}, 41, extent, 1, [](float, float) { return 0.0f; });
    }
    /// Ground 400 m square centred on the origin, flat up to z = `start`, then
    /// rising along +z at `degrees`.
    TerrainCollider* Slope(float degrees, float start) {
        const float rise = std::tan(degrees * Mathf::Deg2Rad);
        const float top = (200 - start) * rise;
        return Terrain({-200, 0, -200}, 201, 400, top, [=](float, float z) {
            const float wz = z - 200;
            return wz > start ? (wz - start) * rise : 0.0f;
        });
    }

    /// The default truck, standing at `position` heading `yaw` degrees, with a
    /// fifth wheel (TrailerCoupling). Not the player's unless asked.
    VehicleController* Truck(Vector3 position = {0, 0.6f, 0}, float yaw = 0, bool player = false) {
        GameObject* go = Object("Truck", position);
        go->layer = LayerMask::NameToLayer("Vehicle");
        go->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        go->AddComponent<Rigidbody>();
        BoxAt(go, {0, 0.9f, 0.2f}, {2.5f, 0.8f, 7.6f});  // frame rails
        BoxAt(go, {0, 1.9f, 2.3f}, {2.5f, 1.4f, 2.2f});  // cab
        VehicleController* vc =
            go->AddComponentWith<VehicleController>([&](VehicleController& v) { v.isPlayer = player; });
        go->AddComponent<TrailerCoupling>();
        return vc;
    }
    /// A default tanker under `parent` (or at the root), placed behind it; not coupled.
    Trailer* Tanker(const std::string& name, GameObject* parent) {
        GameObject* go = Object(name, Vector3::zero, parent);
        go->layer = LayerMask::NameToLayer("Vehicle");
        if (parent) go->transform().SetPositionAndRotation(parent->transform().TransformPoint({0, 0, -7}),
                                                           parent->transform().rotation());
        go->AddComponent<Rigidbody>();
        BoxAt(go, {0, 1.5f, -0.2f}, {2.5f, 2.0f, 9.6f});
        return go->AddComponent<Trailer>();
    }
    /// A truck with a tanker coupled to it.
    Trailer* Coupled(VehicleController* truck) {
        Trailer* t = Tanker("Tanker", &truck->gameObject());
        EXPECT_TRUE(Coupling(truck)->Attach(*t));
        return t;
    }
    static TrailerCoupling* Coupling(VehicleController* truck) { return truck->GetComponent<TrailerCoupling>(); }

    void Simulate(float seconds) { w.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }
    /// Runs with `input` on `truck` for `seconds`.
    void Drive(VehicleController* truck, const VehicleInput& input, float seconds) {
        truck->SetInput(input);
        Simulate(seconds);
    }

    /// Distance between a coupling's fifth wheel and its trailer's king pin (m).
    static float HitchGap(const TrailerCoupling& c, const Trailer& t) {
        const Transform& ct = c.transform();
        const Transform& tt = t.transform();
        const Vector3 fifth = ct.position() + ct.rotation() * c.attachPoint;
        const Vector3 pin = tt.position() + tt.rotation() * t.hitchPoint;
        return Vector3::Distance(fifth, pin);
    }
    /// Heading in degrees, positive turned to the right of +z.
    static float Heading(const Transform& t) {
        const Vector3 f = t.forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }

private:
    void BoxAt(GameObject* go, Vector3 center, Vector3 size) {
        go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetCenter(center);
            b.SetSize(size);
        });
    }
};
