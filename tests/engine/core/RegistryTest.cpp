// World::Each reads a registry the world keeps as components come and go; it must give what
// FindObjectsOfType gives, in the same order, whatever happened to the world since.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace {

class Shape : public Component {};
class Round : public Shape {};
class Other : public Component {};

/// A shape that makes another shape on the first object while it is walked over.
class Breeder : public Shape {
public:
    GameObject* into = nullptr;
};

std::vector<Shape*> Walked(World& w) {
    std::vector<Shape*> out;
    w.Each<Shape>([&out](Shape* s) { out.push_back(s); });
    return out;
}

std::vector<std::string> Names(const std::vector<Shape*>& shapes) {
    std::vector<std::string> out;
    for (const Shape* s : shapes) out.push_back(s->gameObject().name);
    return out;
}

struct RegistryTest : ::testing::Test {
    World world{WorldSettings{std::make_unique<SimulatedClock>(), 1}};
    /// The registry and the scan agree.
    void ExpectSameAsScan() {
        EXPECT_EQ(Walked(world), world.FindObjectsOfType<Shape>()) << ::testing::PrintToString(Names(Walked(world)));
    }
};

}  // namespace

TEST_F(RegistryTest, FollowsTheWorldAsComponentsAndObjectsComeAndGo) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    GameObject* c = world.CreateGameObject("c", b);
    b->AddComponent<Shape>();
    world.Each<Shape>([](Shape*) {});  // the registry starts from a scan of what is there
    ExpectSameAsScan();

    // Added later, to older objects as to newer: the order is the objects', then the components'.
    c->AddComponent<Round>();
    a->AddComponent<Shape>();
    Shape* second = b->AddComponent<Shape>();
    a->AddComponent<Other>();
    EXPECT_EQ(Names(Walked(world)), (std::vector<std::string>{"a", "b", "b", "c"}));
    ExpectSameAsScan();

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        // A disabled component still counts, as with the scan: readers check isActiveAndEnabled.
        {"disabled", [&] { second->SetEnabled(false); }, {"a", "b", "b", "c"}},
        {"parent off", [&] { b->SetActive(false); }, {"a"}},
        {"parent on", [&] { b->SetActive(true); }, {"a", "b", "b", "c"}},
        {"child off", [&] { c->SetActive(false); }, {"a", "b", "b"}},
        {"component destroyed", [&] { world.Destroy(second); }, {"a", "b"}},
        {"child on, object destroyed", [&] { c->SetActive(true); world.Destroy(a); }, {"b", "c"}},
        {"parent destroyed", [&] { world.Destroy(b); }, {}},
    };
    for (const Step& s : steps) {
        s.change();
        ExpectSameAsScan();
        world.Step();  // destroys take effect, the dead are freed
        EXPECT_EQ(Names(Walked(world)), s.expected) << s.what;
        ExpectSameAsScan();
    }
    // A new object after all that goes last.
    world.CreateGameObject("d")->AddComponent<Round>();
    EXPECT_EQ(Names(Walked(world)), (std::vector<std::string>{"d"}));

    // A registry started once the world knows which classes go where still hears of them.
    world.Each<Other>([](Other*) {});
    GameObject* e = world.CreateGameObject("e");
    Other* other = e->AddComponent<Other>();
    e->AddComponent<Round>();
    std::vector<Other*> others;
    world.Each<Other>([&others](Other* o) { others.push_back(o); });
    EXPECT_EQ(others, std::vector<Other*>{other});
    EXPECT_EQ(Names(Walked(world)), (std::vector<std::string>{"d", "e"}));
}

TEST_F(RegistryTest, ComponentsAddedDuringAWalkWaitForTheNextOne) {
    GameObject* first = world.CreateGameObject("first");
    GameObject* last = world.CreateGameObject("last");
    Breeder* breeder = last->AddComponent<Breeder>();
    breeder->into = first;
    int seen = 0;
    world.Each<Shape>([&](Shape* s) {
        ++seen;
        // A nested walk of the same type and a new shape on an object before this one.
        world.Each<Shape>([](Shape*) {});
        if (auto* b = dynamic_cast<Breeder*>(s)) b->into->AddComponent<Round>();
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Names(Walked(world)), (std::vector<std::string>{"first", "last"}));
    ExpectSameAsScan();
}

TEST_F(RegistryTest, ASceneSwitchLeavesOnlyThePersistentObjectsComponents) {
    GameObject* kept = world.CreateGameObject("kept");
    kept->AddComponent<Shape>();
    world.DontDestroyOnLoad(kept);
    world.CreateGameObject("gone")->AddComponent<Shape>();
    ExpectSameAsScan();
    world.RequestSceneSwitch("next", [](World& w) { w.CreateGameObject("built")->AddComponent<Round>(); });
    world.Step();
    EXPECT_EQ(Names(Walked(world)), (std::vector<std::string>{"kept", "built"}));
    ExpectSameAsScan();
}
