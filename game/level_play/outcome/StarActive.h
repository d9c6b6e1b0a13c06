#pragma once
// A star picture of a result screen that disappears 0.5 s (game time) after
// the screen opens and is back the next time it opens.

#include "engine/core/Core.h"

class StarActive : public Component {
public:
    Ref<GameObject> Star;

    void OnEnable() override;
    void OnDisable() override;
};
