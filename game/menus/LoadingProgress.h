#pragma once
// A loading bar that counts itself up: `multiplaxer` percent per second of
// frame time, shown on `slider` (0..1) and as whole percent in
// ShowLoadingAmount; past 100 it switches its own object off. Enabling it
// sets the time scale to 1 and starts from 0.

#include "engine/core/Core.h"

class Slider;
class Text;

class LoadingProgress : public Component {
public:
    Ref<Slider> slider;
    /// Percent, 0 to just past 100.
    float loadingProgress = 0;
    Ref<Text> ShowLoadingAmount;
    /// Percent added per second.
    int multiplaxer = 1;

    void OnEnable() override;
    void Update() override;
};
