#pragma once
// The five-second countdown of a continue offer on a fail panel, on game time.
// When it runs out the offer is withdrawn, and a second later the panel's other
// buttons and its advert area appear and time stops. Once run out in a scene
// the offer stays withdrawn, even if the panel is shown again.

#include "engine/core/Core.h"

class Image;
class Text;

class FailContinueTimer : public Component {
public:
    /// Length of the offer (s).
    static constexpr float kOfferTime = 5;

    /// Seconds left to accept the offer.
    float timeforcontinue = kOfferTime;
    /// Shows timeforcontinue ÷ 5.
    Ref<Image> FillerBar;
    /// Shows the seconds left, rounded to the nearest whole (halves to even).
    Ref<Text> CounterText;
    /// Switched on when the offer runs out.
    Ref<Text> Missedtext;
    /// The continue button.
    Ref<GameObject> Button_;
    /// The offer's picture.
    Ref<GameObject> MainImage;
    /// The advert area shown after the offer runs out.
    Ref<GameObject> Native;
    /// The panel's other buttons, shown after the offer runs out.
    Ref<GameObject> buttons;
    /// The offer has run out.
    bool isEnd = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    /// The countdown's texts, bar and buttons (the picture and the advert area are left to the scene).
    void Validate(std::vector<std::string>& missing) const override;

    /// Scheduled 1 s after the offer runs out: picture off, advert area and buttons on, time stopped.
    void OffIt();
};
