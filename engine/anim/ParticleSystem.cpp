#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

template <class F>
void ParticleSystem::Each(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, true); }  // children get their own OnDisable

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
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
        if (clear) p.births_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
        p.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.births_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) births_.push_back(age_);
}

void ParticleSystem::Update() {
    if (paused_) return;
    const Time& t = Component::time();
    const double dt = static_cast<double>(useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) *
                      (std::isfinite(simulationSpeed) ? std::max(0.0f, simulationSpeed) : 0.0f);
    Advance(dt);
}

void ParticleSystem::Advance(double dt) {
    age_ += dt;
    const double life = std::max(0.0f, startLifetime);
    std::erase_if(births_, [&](double b) { return age_ - b >= life; });
    if (!playing_) return;

    double emitFor = dt;
    cycle_ += dt;
    if (cycle_ >= duration - 1e-6) {
        if (loop && duration > 0) {
            cycle_ = std::fmod(cycle_, static_cast<double>(duration));
        } else {
            emitFor -= cycle_ - duration;  // emit only up to the end of the cycle
            playing_ = false;
            cycle_ = 0;
        }
    }
    owed_ += std::max(0.0, emitFor) * std::max(0.0f, rateOverTime);
    const int whole = static_cast<int>(owed_);
    owed_ -= whole;
    Emit(whole);
}
