#pragma once
// The loading screen's bar: follows the scene loader's progress each frame
// (real time, so it moves while the game is paused).

#include "engine/core/Core.h"

class Image;
class SceneLoader;

class LoadingProgressBar : public Component {
public:
    Ref<SceneLoader> loader;
    /// A Filled image; its fill is the loader's progress, 0..1.
    Ref<Image> bar;

    void OnEnable() override;
    void Update() override;
};
