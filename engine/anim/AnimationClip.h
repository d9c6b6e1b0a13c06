#pragma once
// A legacy animation clip: its length, whether it loops, and the events it
// raises at set times (scene bindings such as the end of an introduction).

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AnimationEvent {
    /// Seconds from the clip's start.
    float time = 0;
    /// The scene binding's name, for logs and the editor.
    std::string functionName;
    std::function<void()> callback;
};

struct AnimationClip {
    std::string name;
    /// Seconds.
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

using AnimationClipRef = std::shared_ptr<AnimationClip>;
