/*
 * Holds a list of weighted sources and turns the object toward their average position. LateUpdate
 * calls Apply while the constraint is active; Apply can also be called directly and does not check
 * that flag itself. Sources refer to game objects and are resolved again on each Apply, so one
 * that goes away simply stops counting.
 */
#include "sdk/constraints/LookAtConstraint.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

ConstraintSource::ConstraintSource(Transform* t, float w) : sourceObject(t ? &t->gameObject() : nullptr), weight(w) {}

// An object already being destroyed counts as gone, even while the reference still resolves.
Transform* ConstraintSource::sourceTransform() const {
    GameObject* g = sourceObject.get();
    return g && !g->destroying() ? &g->transform() : nullptr;
}

int LookAtConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) {
        Log::Warning("LookAtConstraint on '" + name() + "': RemoveSource index " + std::to_string(index) +
                     " is outside 0.." + std::to_string(sourceCount() - 1));
        return;
    }
    // Later sources move down by one, so indices kept from AddSource may no longer match.
    sources_.erase(sources_.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    return index >= 0 && index < sourceCount() ? sources_[static_cast<size_t>(index)] : ConstraintSource{};
}

void LookAtConstraint::SetSource(int index, ConstraintSource source) {
    if (index < 0 || index >= sourceCount()) {
        Log::Warning("LookAtConstraint on '" + name() + "': SetSource index " + std::to_string(index) +
                     " is outside 0.." + std::to_string(sourceCount() - 1));
        return;
    }
    sources_[static_cast<size_t>(index)] = std::move(source);
}

void LookAtConstraint::LateUpdate() {
    if (constraintActive) Apply();
}

bool LookAtConstraint::Apply() {
    Vector3 sum;
    float total = 0;
    for (const ConstraintSource& s : sources_) {
        const Transform* t = s.sourceTransform();
        // Written as a negation so that a NaN weight is skipped too.
        if (!t || !(s.weight > 0)) continue;
        sum += t->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return false;
    // Weights need not add up to 1: x = 0 with weight 1 and x = 10 with weight 3 give 30 / 4 =
    // 7.5.
    const Vector3 target = sum / total;
    const Vector3 dir = target - transform().position();
    if (dir.sqrMagnitude() < 1e-12f) return false;  // standing on the target: no direction to face

    Vector3 up = Vector3::up;
    if (useUpObject)
        if (GameObject* u = worldUpObject.get()) up = u->transform().up();
    Quaternion look = Quaternion::LookRotation(dir, up);
    // Multiplying on the right turns about the look's own axes, so forward here is the look
    // direction. The offset follows and acts in the rolled frame.
    if (roll != 0) look = look * Quaternion::AngleAxis(roll, Vector3::forward);
    look = look * Quaternion::Euler(rotationOffset);
    // A NaN or infinite weight becomes 0, which keeps the current rotation; Apply still returns
    // true then.
    const float w = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, w));
    return true;
}
