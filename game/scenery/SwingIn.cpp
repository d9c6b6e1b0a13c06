/*
 * Replays a turn from an offset back to the rest rotation, which Awake records before OnEnable
 * first changes it.
 */
#include "game/scenery/SwingIn.h"

#include <algorithm>

void SwingIn::Awake() { rest_ = transform().localRotation(); }

void SwingIn::OnEnable() {
    elapsed_ = 0;
    transform().SetLocalRotation(rest_ * Quaternion::Euler(fromEuler));
}

void SwingIn::Update() {
    if (elapsed_ >= seconds) return;
    elapsed_ += time().deltaTime();
    const float t = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
    // Cubic ease-out: halfway through the time, 1 - 0.125 = 0.875 of the turn is done.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    transform().SetLocalRotation(Quaternion::Slerp(rest_ * Quaternion::Euler(fromEuler), rest_, eased));
}
