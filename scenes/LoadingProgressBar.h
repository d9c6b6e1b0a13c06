#pragma once
// The loading screen's bar: follows the scene loader's progress each frame
// (real time, so it moves while the game is paused), and its "Loading N%"
// text when the screen has one.

#include <string>

#include "engine/core/Core.h"

class Image;
class SceneLoader;
class Text;

class LoadingProgressBar : public Component {
public:
    Ref<SceneLoader> loader;
    /// A Filled image; its fill is the loader's progress, 0..1.
    Ref<Image> bar;
    /// Optional: shows PercentText of the progress.
    Ref<Text> percentText;

    void OnEnable() override;
    void Update() override;

    /// "Loading " + the percentage (0 to 100, rounded) + "%".
    static std::string PercentText(float progress);
};
