#pragma once
// The screen post-processing switch on a camera (or its object): while
// enabled on an active object, the front end applies `profile` to what that
// camera draws. Without a profile it draws nothing extra.

#include "engine/core/Component.h"
#include "sdk/postfx/PostProcessProfile.h"

class PostProcessingEffect : public Component {
public:
    PostProcessProfileRef profile;
    /// 0..1 blend of the profile over the plain picture.
    float weight = 1;

    /// Applied now: enabled on an active object with a profile.
    bool applied() const { return isActiveAndEnabled() && profile != nullptr; }
};
