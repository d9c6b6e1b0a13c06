/*
 * Emits particles at a steady rate and derives their place, size and colour on demand. Update
 * scales the frame time and passes it to Advance, which moves the clock, drops expired particles
 * and turns the rate into whole births for Emit. The age_ clock is shared by births and all later
 * readings and is not reset by Play or Stop, so ages stay right across restarts.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

constexpr float kGravity = 9.81f;  // m/s², straight down in world space

// The SplitMix64 mixer: neighbouring inputs give unrelated outputs, so Emit can feed it a plain
// counter.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

/// Four numbers in [0, 1) from one hash.
struct Draws {
    float v[4];
    explicit Draws(uint64_t h) {
        // Each number takes its own 16 bits of the hash; the largest is 65535 / 65536, so 1 is
        // never reached.
        for (int i = 0; i < 4; ++i) v[i] = static_cast<float>((h >> (16 * i)) & 0xFFFF) / 65536.0f;
    }
};

uint64_t NameHash(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

}  // namespace

template <class F>
void ParticleSystem::Each(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; child systems are left to their own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, true); }  // children get their own OnDisable

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Resuming keeps cycle_ and owed_, so emission goes on where it was held. A system already
        // playing is left alone, so repeated calls do not restart its cycle.
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.cycle_ = 0;
        p.owed_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    Each(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.cycle_ = 0;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Only a playing system becomes paused. A stopped one stays stopped, so a later Play
        // starts it from the beginning instead of resuming.
        if (p.playing_) p.paused_ = true;
        p.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Births over the cap are dropped, not saved for later.
    if (count <= 0 || particleCount() >= maxParticles) return;
    const Transform& t = transform();
    // The seed is the same on each call; emitted_ makes the births differ. It is not reset by Play
    // or Stop, so a second burst scatters differently from the first.
    const uint64_t seed = SplitMix(NameHash(gameObject().name) ^ (static_cast<uint64_t>(randomSeed) << 32));
    const float cone = Mathf::Clamp(std::isfinite(coneAngle) ? coneAngle : 0.0f, 0.0f, 180.0f) * Mathf::Deg2Rad;
    const float radius = std::isfinite(shapeRadius) ? std::max(0.0f, shapeRadius) : 0.0f;
    const float speed = std::isfinite(startSpeed) ? startSpeed : 0.0f;
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        const uint64_t h = SplitMix(seed + emitted_);
        const Draws d(h);
        // Direction and offset use up all four draws, so the colour takes its draw from a second
        // hash.
        const Draws more(SplitMix(h));
        ++emitted_;
        // Evenly over the cap of the sphere within the cone, and over the disc's area.
        const float cosTheta = 1.0f - d.v[0] * (1.0f - std::cos(cone));
        // Rounding can push the difference just below 0, where the root would be NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = d.v[1] * 2.0f * Mathf::PI;
        const Vector3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        // The root evens out the area: a draw of 0.25 gives half the radius, and that inner disc
        // holds a quarter of the area.
        const float r = radius * std::sqrt(d.v[2]);
        const float psi = d.v[3] * 2.0f * Mathf::PI;
        const Vector3 offset{r * std::cos(psi), 0, r * std::sin(psi)};
        Particle p;
        p.birth = age_;
        p.color = palette.empty() ? startColor
                                  : palette[static_cast<size_t>(more.v[0] * static_cast<float>(palette.size())) %
                                            palette.size()];
        // PositionOf reads worldSpace again later, so changing it while particles are out makes
        // their stored values be read in the wrong space.
        if (worldSpace) {
            p.position = t.TransformPoint(offset);
            p.velocity = t.TransformDirection(dir) * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

float ParticleSystem::LifeShare(const Particle& p) const {
    // A lifetime of 0 or less would divide badly here; Advance removes such particles on its next
    // step.
    const float life = startLifetime > 0 ? startLifetime : 1.0f;
    return Mathf::Clamp01(AgeOf(p) / life);
}

Vector3 ParticleSystem::PositionOf(const Particle& p) const {
    const float a = AgeOf(p);
    const Vector3 moved = p.position + p.velocity * a;
    const Vector3 world = worldSpace ? moved : transform().TransformPoint(moved);
    const float g = std::isfinite(gravityModifier) ? gravityModifier : 0.0f;
    // Added after the transform, so the fall stays vertical in the world however the object is
    // turned. With g = 1 and an age of 2 s the drop is 19.62 m.
    return world + Vector3{0, -0.5f * kGravity * g * a * a, 0};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float end = std::isfinite(endSizeFactor) ? std::max(0.0f, endSizeFactor) : 1.0f;
    return std::max(0.0f, startSize) * Mathf::Lerp(1.0f, end, LifeShare(p));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.color;
    const float end = std::isfinite(endAlpha) ? Mathf::Clamp01(endAlpha) : 0.0f;
    c.a *= Mathf::Lerp(1.0f, end, LifeShare(p));
    return c;
}

void ParticleSystem::Update() {
    // Holding the whole clock freezes the particles in place. A stopped system still advances, so
    // those already out age and expire.
    if (paused_) return;
    const Time& t = Component::time();
    const double dt = static_cast<double>(useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) *
                      (std::isfinite(simulationSpeed) ? std::max(0.0f, simulationSpeed) : 0.0f);
    Advance(dt);
}

void ParticleSystem::Advance(double dt) {
    age_ += dt;
    const double life = std::max(0.0f, startLifetime);
    // Done before emitting, so expired particles free their room under maxParticles for this
    // step's births.
    std::erase_if(particles_, [&](const Particle& p) { return age_ - p.birth >= life; });
    if (!playing_) return;

    double emitFor = dt;
    cycle_ += dt;
    // The slack closes the cycle on the expected frame when summed float steps fall a hair short.
    if (cycle_ >= duration - 1e-6) {
        if (loop && duration > 0) {
            // Keeps the overshoot: with a duration of 5, a cycle_ of 5.02 becomes 0.02, and
            // emission covers the full step.
            cycle_ = std::fmod(cycle_, static_cast<double>(duration));
        } else {
            // With a duration of 5 and a step of 0.02 that reaches 5.01, only 0.01 s still emits.
            // Emit does not check playing_, so these last births happen.
            emitFor -= cycle_ - duration;  // emit only up to the end of the cycle
            playing_ = false;
            cycle_ = 0;
        }
    }
    // The fraction carries over: at 10 per second and steps of 0.016 s each adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    owed_ += std::max(0.0, emitFor) * std::max(0.0f, rateOverTime);
    const int whole = static_cast<int>(owed_);
    owed_ -= whole;
    Emit(whole);
}
