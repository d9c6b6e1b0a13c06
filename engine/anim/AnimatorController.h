#pragma once
// The state machine an Animator runs: its states and its declared parameters
// with their default values. Shared by every Animator that uses it.

#include <memory>
#include <string>
#include <vector>

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    /// Default of a Bool; triggers always start unset.
    bool defaultBool = false;
};

struct AnimatorState {
    std::string name;
    /// Seconds of one pass of the state's motion.
    float length = 1;
    bool loop = true;
};

struct AnimatorController {
    std::string name;
    /// The first state is where the Animator starts.
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;

    const AnimatorState* FindState(const std::string& stateName) const {
        for (const auto& s : states)
            if (s.name == stateName) return &s;
        return nullptr;
    }
};

using AnimatorControllerRef = std::shared_ptr<AnimatorController>;
