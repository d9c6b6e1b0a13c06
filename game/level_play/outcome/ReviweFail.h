#pragma once
// The video revive offer: its bar empties at 0.13 per second of game time
// (about 7.7 s); when it is empty the offer is withdrawn and the level fails.

#include "engine/core/Core.h"

class Image;
class Text;

class ReviweFail : public Component {
public:
    /// Fill per second of game time that the bar loses.
    static constexpr float kDrainPerSecond = 0.13f;

    Ref<Image> fillngBar;
    /// "You lose chance to Continue Level.", shown when the bar is empty.
    Ref<Text> textLose;
    /// The watch-video button.
    Ref<GameObject> buttonVieo;
    Ref<GameObject> FailPanel;
    /// The bar ran out and the level failed.
    bool isComplete = false;

    void OnEnable() override;
    void Update() override;
    /// All four: without the bar the offer never runs out and the level never fails.
    void Validate(std::vector<std::string>& missing) const override;
};
