#pragma once
// The simpler way to get level content: a copy of one level template, chosen
// by "LEVEL", made at the first frame.

#include <vector>

#include "engine/core/Core.h"

class LevelSpawningManager : public Component {
public:
    /// Level templates, index = level number - 1.
    std::vector<PrefabRef> levels;
    /// The copy made at the first frame, if any.
    Ref<GameObject> spawnedLevel;

    void Start() override;
};
