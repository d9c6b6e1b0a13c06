// Particles as the front end draws them: born on the emitter's disc, leaving
// in its cone at their speed, falling, growing and fading in closed form, and
// scattered the same way every run without touching the game's random source.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

namespace {

// Makes a placed emitter that stays idle until a test calls Emit or Play. The setup runs after the
// shared speed of 4 and lifetime of 2 are set, so it can override them. It is a plain function
// pointer, so the lambda passed in cannot capture; values that vary by case are set on the
// returned component instead.
ParticleSystem* Emitter(World& w, Vector3 at, Quaternion turn, void (*setup)(ParticleSystem&)) {
    GameObject* go = w.CreateGameObject("dust");
    go->transform().SetPositionAndRotation(at, turn);
    return go->AddComponentWith<ParticleSystem>([setup](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startSpeed = 4;
        p.startLifetime = 2;
        setup(p);
    });
}

TEST(ParticleStateTest, BirthsLieOnTheDiscAndLeaveWithinTheConeAboutTheEmittersUp) {
    struct Case {
        float cone, radius;
        Quaternion turn;
    };
    // The cases run from a straight jet (0) to every direction (180). The turned emitters matter:
    // Euler(0, 0, 90) lays the up axis on its side, so a cone built about the world's up would
    // fail.
    for (const Case c : {Case{0, 0, Quaternion::identity}, Case{25, 0.5f, Quaternion::Euler(0, 0, 90)},
                         Case{90, 2, Quaternion::Euler(40, 10, 0)}, Case{180, 0, Quaternion::identity}}) {
        SCOPED_TRACE(c.cone);
        World w;
        const Vector3 at{10, 2, -3};
        ParticleSystem* ps = Emitter(w, at, c.turn, [](ParticleSystem&) {});
        ps->coneAngle = c.cone;
        ps->shapeRadius = c.radius;
        ps->Emit(200);
        ASSERT_EQ(ps->particleCount(), 200);
        const Vector3 up = c.turn * Vector3::up;
        float widest = 0;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            // The scatter changes only the direction; the speed stays at the start speed.
            EXPECT_NEAR(p.velocity.magnitude(), 4, 1e-3f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp.
            const float angle = std::acos(std::clamp(Vector3::Dot(p.velocity.normalized(), up), -1.0f, 1.0f));
            // The cone angle is measured from the axis, so 25 allows 25 degrees to each side.
            EXPECT_LE(angle * Mathf::Rad2Deg, c.cone + 0.05f);
            widest = std::max(widest, angle * Mathf::Rad2Deg);
            const Vector3 off = p.position - at;
            // An offset with no part along the up axis lies in the disc's plane. With a radius of
            // 0, each birth is at the emitter itself.
            EXPECT_NEAR(Vector3::Dot(off, up), 0, 1e-4f) << "on the emitter's disc";
            EXPECT_LE(off.magnitude(), c.radius + 1e-4f);
        }
        if (c.cone > 0) {
            EXPECT_GT(widest, c.cone * 0.8f) << "the whole cone is used, not only its axis";
        }
    }
}

TEST(ParticleStateTest, FallsGrowsAndFadesOverItsLifeAndTakesThePalettesColours) {
    World w;
    ParticleSystem* ps = Emitter(w, {0, 5, 0}, Quaternion::identity, [](ParticleSystem& p) {
        p.coneAngle = 0;
        p.gravityModifier = 1;
        p.startSize = 0.5f;
        p.endSizeFactor = 3;
        p.startColor = Color{1, 1, 1, 0.8f};
        p.endAlpha = 0.25f;
    });
    ps->Emit(1);
    w.RunFor(1.0);
    ASSERT_EQ(ps->particleCount(), 1);
    const ParticleSystem::Particle& p = ps->particles().front();
    const float t = ps->AgeOf(p);
    // The margin is a little over one frame of 1/60 s, so the checks below use the real age t
    // instead of assuming 1 s.
    EXPECT_NEAR(t, 1.0f, 0.02f);
    // Up at 4 m/s, pulled down at 9.81 m/s².
    EXPECT_NEAR(ps->PositionOf(p).y, 5 + 4 * t - 0.5f * 9.81f * t * t, 1e-3f);
    // Halfway through the 2 s lifetime the factor is 2, which gives a size of about 1; the alpha
    // below is about 0.8 * 0.625 = 0.5.
    EXPECT_NEAR(ps->SizeOf(p), 0.5f * Mathf::Lerp(1, 3, t / 2), 1e-3f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.8f * Mathf::Lerp(1, 0.25f, t / 2), 1e-3f);
    // This brings the total to 2.1 s, past the lifetime of 2 s. The reference p must not be read
    // after it.
    w.RunFor(1.1);
    EXPECT_EQ(ps->particleCount(), 0) << "gone after its lifetime";

    const std::vector<Color> palette = {Color::red, Color::green, Color::blue};
    ps->palette = palette;
    // With 60 births over three colours, missing one by chance is next to impossible.
    ps->Emit(60);
    std::set<int> used;
    for (const ParticleSystem::Particle& q : ps->particles()) {
        // Stays -1 unless the colour equals a palette entry exactly, so a blend of two entries
        // would fail.
        int k = -1;
        for (size_t i = 0; i < palette.size(); ++i)
            if (q.color == palette[i]) k = static_cast<int>(i);
        ASSERT_GE(k, 0) << "a colour of the palette";
        used.insert(k);
    }
    EXPECT_EQ(used.size(), palette.size());
}

TEST(ParticleStateTest, LocalParticlesMoveWithTheEmitterWorldOnesStayBehind) {
    World w;
    // Both emitters have a start speed of 0, so a change in position can come only from moving the
    // emitter.
    ParticleSystem* local = Emitter(w, {0, 0, 0}, Quaternion::identity, [](ParticleSystem& p) {
        p.worldSpace = false;
        p.startSpeed = 0;
    });
    ParticleSystem* world = Emitter(w, {0, 0, 0}, Quaternion::identity, [](ParticleSystem& p) { p.startSpeed = 0; });
    local->Emit(1);
    world->Emit(1);
    local->transform().SetPosition({7, 0, 0});
    world->transform().SetPosition({7, 0, 0});
    // No frame runs between the move and this read: a local particle's position is worked out from
    // the emitter's transform when asked for.
    EXPECT_NEAR(local->PositionOf(local->particles().front()).x, 7, 1e-4f);
    EXPECT_NEAR(world->PositionOf(world->particles().front()).x, 0, 1e-4f);
}

TEST(ParticleStateTest, SameSeedScattersAlikeAndLeavesTheGamesRandomSourceAlone) {
    // Runs one effect in a fresh World whose game source is seeded with 7, and returns where the
    // particles are and the next number that source gives.
    auto births = [](uint32_t seed, bool drawFirst) {
        World w(WorldSettings{std::make_unique<SimulatedClock>(), 7});
        ParticleSystem* ps = Emitter(w, {1, 2, 3}, Quaternion::identity, [](ParticleSystem& p) {
            p.coneAngle = 60;
            p.shapeRadius = 1;
            p.rateOverTime = 50;
        });
        ps->randomSeed = seed;
        // Moves the game's source on by one draw, so an effect that took its scatter from there
        // would come out different.
        if (drawFirst) (void)w.random().Range(0, 1000);
        ps->Play();
        w.RunFor(0.5);
        std::vector<float> out;
        for (const ParticleSystem::Particle& p : ps->particles())
            out.insert(out.end(), {p.position.x, p.position.z, p.velocity.x, p.velocity.y});
        const int next = w.random().Range(0, 1 << 30);
        return std::pair{out, next};
    };
    const auto [a, nextA] = births(3, false);
    const auto [b, nextB] = births(3, true);
    const auto [c, nextC] = births(4, false);
    // Two empty lists would compare equal, so the run must first be shown to have made particles.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << "the game's draws do not move the effect";
    EXPECT_NE(a, c) << "another seed, another scatter";
    World fresh(WorldSettings{std::make_unique<SimulatedClock>(), 7});
    // A new World with the same seed gives its first draw here. It matches only if the effect's
    // run left the source at its start.
    EXPECT_EQ(nextA, fresh.random().Range(0, 1 << 30)) << "the effect drew nothing from the game's source";
}

}  // namespace
