#pragma once
// Hides its own object `time` seconds (game time) after its first frame.

#include "engine/core/Core.h"

class LoadingScript : public Component {
public:
    /// Seconds until the object hides itself.
    float time = 0;

    void Start() override;
    /// Deactivates the object.
    void False();
};
