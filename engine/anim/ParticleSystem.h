#pragma once
// ParticleSystem: when an effect emits and where its particles are, for the
// front end to draw. Each particle keeps only what it was born with (time,
// place, velocity, colour); where it is, how big and how opaque at any moment
// follows from those in closed form, so nothing is stepped per particle.
// Births scatter by a hash of the system's seed and the particle's number,
// never the game's shared random source: a run with effects plays the same
// as one without.
//
// Runs on game time (unless useUnscaledTime). A system that does not loop
// stops emitting after `duration` seconds and from then on reads as not
// playing, while the particles already out live out their lifetime
// (isAlive()). Play, Stop, Pause and Clear act on child systems too unless
// asked not to, as effects are built from several. Switching the effect off
// (disabling it or its object) stops it and clears its particles, so an
// effect switched on again with playOnAwake starts afresh (the coin burst).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

class ParticleSystem : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Seconds of one emission cycle.
    float duration = 5;
    bool loop = true;
    /// Starts each time the component is enabled on an active object.
    bool playOnAwake = true;
    /// Particles per second while emitting.
    float rateOverTime = 10;
    /// Seconds each particle lives.
    float startLifetime = 5;
    /// Metres per second at birth.
    float startSpeed = 5;
    /// Metres.
    float startSize = 1;
    Color startColor = Color::white;
    /// Alive particles never exceed this.
    int maxParticles = 1000;
    /// Half-angle of the cone particles leave in, about the object's up (+Y), in degrees:
    /// 0 straight up, 90 a half-sphere, 180 every way.
    float coneAngle = 25;
    /// Radius of the disc about the object's origin that particles start on (m).
    float shapeRadius = 0;
    /// Share of gravity pulling the particles (1 falls like a body; negative rises, as smoke).
    float gravityModifier = 0;
    /// Size at the end of a particle's life, as a multiple of startSize.
    float endSizeFactor = 1;
    /// Opacity at the end of a particle's life, as a multiple of startColor's.
    float endAlpha = 0;
    /// When not empty, each particle takes one of these at birth (confetti) instead of startColor.
    std::vector<Color> palette;
    /// True: particles stay where they were born as the emitter moves (dust, smoke); false: they
    /// move with it.
    bool worldSpace = true;
    /// Scatters the births; systems with the same seed and object name scatter alike.
    uint32_t randomSeed = 0;
    /// Rate multiplier of the simulation.
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    /// Stops emitting; the particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    /// Removes every particle; playing goes on.
    void Clear(bool withChildren = true);
    /// Adds `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particleCount() == 0; }
    bool isEmitting() const { return playing_ && !paused_; }
    /// Playing, paused, or with particles still out.
    bool isAlive() const { return playing_ || paused_ || particleCount() > 0; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(cycle_); }

    /// One particle as it was born.
    struct Particle {
        double birth = 0;   // the system's age clock at birth (s)
        Vector3 position;   // world space when worldSpace, else the object's space (m)
        Vector3 velocity;   // same space (m/s)
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds the particle has lived.
    float AgeOf(const Particle& p) const { return static_cast<float>(age_ - p.birth); }
    /// Where the particle is now, in world space (m).
    Vector3 PositionOf(const Particle& p) const;
    /// Its size now (m): startSize growing to endSizeFactor times it over the lifetime.
    float SizeOf(const Particle& p) const;
    /// Its colour now: the birth colour fading to endAlpha of its opacity over the lifetime.
    Color ColorOf(const Particle& p) const;

private:
    template <class F> void Each(bool withChildren, F&& f);
    void Advance(double dt);
    float LifeShare(const Particle& p) const;
    std::vector<Particle> particles_;
    uint64_t emitted_ = 0;        // particles ever born: the hash's counter
    double age_ = 0;              // seconds simulated since the first Play
    double cycle_ = 0;
    double owed_ = 0;             // fraction of a particle still to emit
    bool playing_ = false;
    bool paused_ = false;
};
