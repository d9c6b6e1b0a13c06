#pragma once
// A headless world stepping physics once per frame, with small builders for
// the objects the physics tests need and a log of contact callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

struct ContactEvent {
    uint64_t step;
    std::string who;   // the receiving object
    std::string what;  // Enter, Stay, Exit, Collision
    std::string other; // the other collider's object
    bool operator==(const ContactEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ContactEvent& e) {
    return os << "{" << e.step << " " << e.who << "." << e.what << "(" << e.other << ")}";
}

/// Notes every trigger and collision callback with the physics step it came in.
class ContactLog : public Component {
public:
    std::vector<ContactEvent>* events = nullptr;
    std::vector<Collision>* collisions = nullptr;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("Collision", *c.collider);
        if (collisions) collisions->push_back(c);
    }

private:
    void Note(const char* what, Collider& other) {
        if (events)
            events->push_back({world().Service<PhysicsWorld>().stepCount(), gameObject().name, what,
                               other.gameObject().name});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(w.Service<PhysicsWorld>()) { w.simulatedClock()->SetFrameStep(0.02); }

    GameObject* Object(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(name, parent);
        go->transform().SetPosition(pos);
        return go;
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        return go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(size);
            b.SetIsTrigger(trigger);
        });
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        return go->AddComponentWith<SphereCollider>([&](SphereCollider& s) {
            s.SetRadius(radius);
            s.SetIsTrigger(trigger);
        });
    }
    Rigidbody* Body(GameObject* go, float mass = 1.0f, bool gravity = true, bool kinematic = false) {
        return go->AddComponentWith<Rigidbody>([&](Rigidbody& r) {
            r.SetMass(mass);
            r.SetUseGravity(gravity);
            r.SetIsKinematic(kinematic);
        });
    }
    ContactLog* Listen(GameObject* go) {
        return go->AddComponentWith<ContactLog>([&](ContactLog& l) {
            l.events = &events;
            l.collisions = &collisions;
        });
    }
    /// A terrain of n × n samples over `extent` metres square, heights from f(x, z) in metres.
    template <class F>
    TerrainCollider* Terrain(Vector3 origin, int n, float extent, float maxHeight, F heightAt) {
        GameObject* go = Object("Ground", origin);
        go->layer = LayerMask::NameToLayer("Ground");
        std::vector<float> heights;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float fx = extent * static_cast<float>(x) / static_cast<float>(n - 1);
                const float fz = extent * static_cast<float>(z) / static_cast<float>(n - 1);
                heights.push_back(heightAt(fx, fz) / maxHeight);
            }
        return go->AddComponentWith<TerrainCollider>(
            [&](TerrainCollider& t) { t.SetHeights(n, n, heights, {extent, maxHeight, extent}); });
    }
    /// A floating 0.5 m ball with a listener.
    GameObject* Ball(Vector3 pos, Vector3 velocity = Vector3::zero) {
        GameObject* b = Object("Ball", pos);
        Sphere(b, 0.5f);
        Body(b, 1.0f, false)->SetVelocity(velocity);
        Listen(b);
        return b;
    }
    /// A 2 m trigger box at the origin with a listener.
    GameObject* Volume() {
        GameObject* v = Object("Volume", Vector3::zero);
        Box(v, {2, 2, 2}, true);
        Listen(v);
        return v;
    }
    /// Events for one receiver, in order.
    std::vector<ContactEvent> For(const std::string& who) const {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : events)
            if (e.who == who) out.push_back(e);
        return out;
    }
    /// Runs frames until the physics has taken `steps` steps in total.
    void StepTo(uint64_t steps) {
        while (physics.stepCount() < steps) w.Step();
    }

    // The logs outlive the world: its teardown still reports trigger exits.
    std::vector<ContactEvent> events;
    std::vector<Collision> collisions;
    World w;
    PhysicsWorld& physics;
};
