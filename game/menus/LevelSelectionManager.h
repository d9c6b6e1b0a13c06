#pragma once
// The minimal level list: stores a level and loads build index 2 directly.

#include "engine/core/Core.h"

class LevelSelectionManager : public Component {
public:
    static constexpr int kGameplayBuildIndex = 2;

    void SetLevelValue(int lValue);
    void LoadGamePlay();
};
