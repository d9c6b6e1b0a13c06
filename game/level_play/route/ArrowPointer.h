#pragma once
// An arrow that keeps turning toward the level's enemy vehicle, or toward the
// evidence in investigation levels. It picks its target 2 s into the level,
// once the level content has spawned its enemies.

#include "engine/core/Core.h"

class ArrowPointer : public Component {
public:
    /// What the arrow looks at; picked 2 s (game time) after the first frame.
    Ref<GameObject> enemy;
    /// Look for the object tagged "Proof" rather than "Enemy".
    bool isInvestigatedLevel = false;

    /// Seconds of game time before the target is looked up.
    static constexpr float kFindDelay = 2.0f;

    void Start() override;
    void FixedUpdate() override;

private:
    void FindEnemy();
};
