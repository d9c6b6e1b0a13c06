#pragma once
// Animator: named parameters (float, int, bool, trigger) and the current
// state of a state machine, for the front end to pose models with.
//
// Parameters the controller does not declare are made on first set, quietly:
// scene content and code name parameters independently, and a model without
// that parameter simply does not react. Reading a parameter never set gives
// 0 / false. Swapping the controller resets every parameter to the new
// controller's defaults and starts its first state. A disabled Animator keeps
// its parameters but its state time stands still (the character freezes).

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

class Animator : public Component {
public:
    void Awake() override;
    void Update() override;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True when the parameter was declared or set.
    bool HasParameter(std::string_view name) const;

    const AnimatorControllerRef& runtimeAnimatorController() const { return controller_; }
    /// Swaps the state machine: parameters back to its defaults, its first state from the start.
    void SetRuntimeAnimatorController(AnimatorControllerRef controller);

    /// Playback rate multiplier (1 normal, 0 frozen; negative read as 0).
    float speed = 1;

    /// Jumps to `stateName` from its start. With a controller, a state it lacks is refused (logged).
    void Play(std::string_view stateName);
    const std::string& currentStateName() const { return state_; }
    /// Seconds spent in the current state (game time × speed).
    float currentStateTime() const { return static_cast<float>(stateTime_); }

private:
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Param& Slot(std::string_view name, AnimatorParameterType type);
    const Param* Find(std::string_view name) const;
    void ApplyDefaults();

    AnimatorControllerRef controller_;
    std::unordered_map<std::string, Param> params_;
    std::string state_;
    double stateTime_ = 0;
};
