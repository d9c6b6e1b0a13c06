/*
 * Holds a table of named parameters and a clock for the current state. Setters reach the table
 * through Slot, which makes missing entries, while getters use Find, which does not. The state
 * changes only through Play and ApplyDefaults, and both restart the clock that Update advances; no
 * parameter value moves it.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Animator::Awake() {
    // ApplyDefaults clears the table, so it is skipped when parameters were already set before
    // Awake.
    if (params_.empty()) ApplyDefaults();
}

void Animator::Update() {
    // A NaN added once would stay in stateTime_ for good, so unusable speeds count as 0.
    const float s = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
    stateTime_ += static_cast<double>(time().deltaTime()) * s;
}

Animator::Param& Animator::Slot(std::string_view name, AnimatorParameterType type) {
    // An existing entry is left as it is, its type included: `type` matters only on creation. Each
    // kind of value has its own field, so SetFloat on a Bool leaves what GetBool reads unchanged.
    auto [it, made] = params_.try_emplace(std::string(name), Param{type});
    return it->second;
}

const Animator::Param* Animator::Find(std::string_view name) const {
    const auto it = params_.find(std::string(name));
    return it != params_.end() ? &it->second : nullptr;
}

void Animator::SetBool(std::string_view name, bool value) { Slot(name, AnimatorParameterType::Bool).b = value; }
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name);
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) { Slot(name, AnimatorParameterType::Int).i = value; }
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name);
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Slot(name, AnimatorParameterType::Float).f = std::isfinite(value) ? value : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name);
    return p ? p->f : 0.0f;
}
// A trigger shares the field of a bool, so GetBool reads it, and it stays set until something
// resets it.
void Animator::SetTrigger(std::string_view name) { Slot(name, AnimatorParameterType::Trigger).b = true; }
void Animator::ResetTrigger(std::string_view name) { Slot(name, AnimatorParameterType::Trigger).b = false; }
bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

void Animator::ApplyDefaults() {
    params_.clear();
    state_.clear();
    stateTime_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        // When a controller declares a name twice, the later declaration wins.
        params_[p.name] = v;
    }
    if (!controller_->states.empty()) state_ = controller_->states.front().name;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    ApplyDefaults();
}

void Animator::Play(std::string_view stateName) {
    const std::string s(stateName);
    // Without a controller any name is accepted. A refused name leaves both the state and its
    // clock untouched.
    if (controller_ && !controller_->FindState(s)) {
        Log::Warning("Animator on '" + name() + "': controller '" + controller_->name + "' has no state '" + s + "'");
        return;
    }
    state_ = s;
    stateTime_ = 0;
}
