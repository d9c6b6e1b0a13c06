#pragma once
// Shows an effect when asked (the destination's finish effect).

#include "engine/core/Core.h"

class EnableEffect : public Component {
public:
    Ref<GameObject> Effect;

    void EnableFinsihEffect();
};
