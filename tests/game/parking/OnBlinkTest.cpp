/*
 * Checks the component that flashes an object red, by sampling the colour of the object's material
 * at chosen game times. RedAt() steps the world in frames of 0.02 s up to a time and reads the
 * colour there, so the times given to it within a test have to rise. The samples follow a cycle of
 * 0.25 s waiting and 0.5 s red.
 */
#include "game/parking/OnBlink.h"

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

class OnBlinkTest : public ::testing::Test {
protected:
    OnBlinkTest() {
        w.simulatedClock()->SetFrameStep(0.02);
        blinker = w.CreateGameObject("Blinker")->AddComponent<OnBlink>();
    }
    /// An object whose child is drawn with a white material of its own.
    GameObject* Paintable(const char* name) {
        GameObject* go = w.CreateGameObject(name);
        w.CreateGameObject(std::string(name) + "Collider", go);  // the first child draws nothing
        GameObject* mesh = w.CreateGameObject(std::string(name) + "Mesh", go);
        MeshRenderer* r = mesh->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(name);
        m->SetColor("_Color", Color::white);
        r->SetSharedMaterial(m);
        return go;
    }
    static bool Red(GameObject* obj) {
        return obj->GetComponentInChildren<MeshRenderer>()->material()->GetColor("_Color") == Color::red;
    }
    /// Runs to game time `t` (s since the Blink call at 0) and tells whether `obj` is red then.
    bool RedAt(GameObject* obj, float t) {
        // The small slack absorbs rounding in the summed 0.02 steps, which could otherwise add a
        // frame.
        while (elapsed < t - 1e-4f) {
            w.Step();
            elapsed += 0.02f;
        }
        return Red(obj);
    }

    World w;
    OnBlink* blinker = nullptr;
    // Advanced by RedAt() alone. After a direct RunFor() it lags behind the world, so such a test
    // reads the colour with Red() from then on.
    float elapsed = 0;
};

TEST_F(OnBlinkTest, PublishesItselfWhenCreated) { EXPECT_EQ(OnBlink::Instance.get(), blinker); }

TEST_F(OnBlinkTest, FlashesRedAfterAQuarterSecondThenWhiteHalfASecondLaterOnGameTime) {
    GameObject* hurdle = Paintable("Hurdle");
    blinker->Blink(hurdle);
    EXPECT_EQ(blinker->BlinkObject.get(), hurdle);
    EXPECT_FALSE(RedAt(hurdle, 0.2f));
    EXPECT_TRUE(RedAt(hurdle, 0.3f));
    EXPECT_TRUE(RedAt(hurdle, 0.7f));
    EXPECT_FALSE(RedAt(hurdle, 0.8f));
    EXPECT_FALSE(RedAt(hurdle, 0.98f));
    // Red from 0.25 s, white from 0.75 s and red again from about 1.0 s.
    EXPECT_TRUE(RedAt(hurdle, 1.06f));
    w.time().SetTimeScale(0);
    w.RunFor(2);
    EXPECT_TRUE(Red(hurdle)) << "game time stands still";
    w.time().SetTimeScale(1);
    w.RunFor(0.5);
    EXPECT_FALSE(Red(hurdle));
}

TEST_F(OnBlinkTest, ANewBlinkMovesTheCycleToTheNewObject) {
    GameObject* first = Paintable("First");
    GameObject* second = Paintable("Second");
    blinker->Blink(first);
    ASSERT_TRUE(RedAt(first, 0.4f));
    // The new cycle starts at 0.4 s, so red is due at 0.65 s and white at 1.15 s; the samples lie
    // on either side of both.
    blinker->Blink(second);
    EXPECT_FALSE(RedAt(second, 0.6f));
    EXPECT_TRUE(RedAt(second, 0.7f));
    EXPECT_FALSE(RedAt(second, 1.2f));
    // The first object keeps the colour it had and is not flashed again.
    for (float t = 1.2f; t < 4; t += 0.1f) EXPECT_TRUE(RedAt(first, t));
}

TEST_F(OnBlinkTest, DestroyingTheBlinkerStopsTheCycle) {
    GameObject* hurdle = Paintable("Hurdle");
    blinker->Blink(hurdle);
    ASSERT_TRUE(RedAt(hurdle, 0.3f));
    // Destroyed while the hurdle is red: it then stays red instead of turning white at 0.75 s.
    w.Destroy(&blinker->gameObject());
    for (float t = 0.4f; t < 3; t += 0.1f) EXPECT_TRUE(RedAt(hurdle, t));
    EXPECT_FALSE(OnBlink::Instance);
}

}  // namespace
