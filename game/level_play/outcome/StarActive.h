#pragma once
// A star picture of a result screen that disappears 0.5 s (game time) after
// the screen opens and is shown again when the screen closes. The hide is
// scheduled on opening only: one still pending from an earlier opening lands.

#include "engine/core/Core.h"

class StarActive : public Component {
public:
    Ref<GameObject> Star;

    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& missing) const override;
};
