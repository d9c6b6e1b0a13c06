/*
 * Checks who is called when an event is raised and in what order, as subscribers join, leave or
 * are destroyed. Handlers add to a shared list or a counter, and the tests compare that after each
 * raise. A member handler is removed by its object and method, a lambda by the id that Subscribe
 * returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace {
struct Listener {
    std::vector<std::string>* seen;
    std::string id;
    void OnAttach() { seen->push_back(id); }
};
}  // namespace

TEST(EventTest, MemberSubscribersJoinAndLeaveByTheSamePair) {
    Event<> ev;
    std::vector<std::string> seen;
    Listener a{&seen, "a"}, b{&seen, "b"};
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Subscribe(&a, &Listener::OnAttach);
    ev.Subscribe(&b, &Listener::OnAttach);
    EXPECT_TRUE(ev.HasSubscribers());
    ev.Invoke();
    ev.Unsubscribe(&a, &Listener::OnAttach);
    ev.Unsubscribe(&a, &Listener::OnAttach);  // leaving twice is harmless
    ev.Invoke();
    ev.Unsubscribe(&b, &Listener::OnAttach);
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Invoke();
    // The first raise reaches both, the second only b, the third nobody.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(EventTest, ADestroyedComponentThatNeverLeftIsNotCalled) {
    struct Listener : Component {
        int calls = 0;
        void OnAttach() { ++calls; }
    };
    static Event<> onAttach;
    World w;
    Listener* l = w.CreateGameObject("l")->AddComponent<Listener>();
    onAttach.Subscribe(l, &Listener::OnAttach);
    onAttach.Invoke();
    EXPECT_EQ(l->calls, 1);
    w.Destroy(l);
    w.Step();
    onAttach.Invoke();  // would call freed memory without the guard
    // The event is static and outlives this World, so it is emptied before the test ends.
    onAttach.Clear();
}

TEST(EventTest, JoiningDuringARaiseWaitsForTheNextAndLeavingTakesEffectAtOnce) {
    Event<bool> ev;
    std::vector<std::string> seen;
    int late = 0, second = 0;
    ev.Subscribe([&](bool flag) {
        seen.push_back(flag ? "first:on" : "first:off");
        if (late == 0) late = ev.Subscribe([&](bool) { seen.push_back("late"); });
        // The id is already set when the first raise starts, so this handler removes "second"
        // before its turn comes and it never runs.
        if (second) ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](bool) { seen.push_back("second"); });
    ev.Invoke(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"first:on"}));
    ev.Invoke(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"first:on", "first:off", "late"}));
    EXPECT_EQ(ev.SubscriberCount(), 2);
}
