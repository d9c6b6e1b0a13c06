#include "game/scenery/Spinner.h"

#include <cmath>

void Spinner::Update() {
    const float dt = time().deltaTime();
    if (!(dt > 0)) return;
    // Kept as an angle, not accumulated into the rotation, so hours of play do not drift it off upright.
    angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
    transform().SetLocalRotation(Quaternion::Euler(0, angle_, 0));
}
