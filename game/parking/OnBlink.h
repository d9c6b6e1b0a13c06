#pragma once
// Flashes one object red and white, on game time, by the "_Color" of the
// material of the first mesh renderer in it or its children: red delayOn s
// after Blink, white delayOff s later, red again delayOn s after that, and so
// on until the blinker is destroyed. A new Blink moves the cycle to the new
// object. One per scene; the hurdles reach it through Instance.

#include "engine/core/Core.h"

class OnBlink : public Component {
public:
    /// The scene's blinker (last one wins, set when it is created).
    static inline Ref<OnBlink> Instance;

    /// Wait before each red step (s, game time).
    float delayOn = 0.25f;
    /// Wait before each white step (s, game time).
    float delayOff = 0.5f;
    /// The object being flashed.
    Ref<GameObject> BlinkObject;

    void Awake() override;

    /// Flashes `blinkObject` from now on, in place of any object flashed before.
    void Blink(GameObject* blinkObject);

private:
    void On();
    void Off();
    void Paint(bool red);
};
