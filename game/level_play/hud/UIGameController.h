#pragma once
// Companion of the gameplay screen: an information panel shown on enable
// while the first-run hints are on ("tutorial" 1), and the height slider and
// boost buttons of the player's flying vehicle.

#include "engine/core/Core.h"

class HelicopterController;
class Slider;

class UIGameController : public Component {
public:
    /// The live instance (last one wins, lives with its scene).
    static inline Ref<UIGameController> runtime;

    /// The information panel.
    Ref<GameObject> InfoPanel;
    /// The height slider (0 sinks, 0.5 hovers, 1 climbs).
    Ref<Slider> slider;

    void Awake() override;
    void OnEnable() override;

    void ShowInfo();
    void ShowInfoPanel(bool isShow);
    /// Hides the panel and lets time run.
    void HideInfo();
    /// As HideInfo, and the hints stay off ("tutorial" 0).
    void HideInfoDontSeeAgain();
    /// The slider moved: the flying vehicle's engine force follows it.
    void Controll_Height();
    /// Boost button pressed / released.
    void Boostups();
    void BoostDown();

private:
    /// The flight component of the player vehicle; any in the scene when the vehicle has none.
    HelicopterController* Helicopter() const;
};
