#pragma once
// An arrow that keeps turning toward the thief (the first object tagged "Enemy").

#include "engine/core/Core.h"

class ArrowThiefPointer : public Component {
public:
    /// Taken at the first frame: the first object tagged "Enemy".
    Ref<GameObject> enemy;

    void Start() override;
    void FixedUpdate() override;
};
