/*
 * Every change of value passes through Set, which fits it to the range, drops it if nothing
 * changed, and otherwise stores it before listeners run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

float Slider::Fit(float v) const {
    if (!std::isfinite(v)) v = value_;
    // The bounds may be in either order: with min 2 and max 1, a value of 0 becomes 1.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float fitted = Fit(v);
    if (fitted == value_) return;
    value_ = fitted;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    // A fractional bound could let Fit round past it: clamping to 3.6 and then rounding gives 4.
    min_ = whole_ ? Mathf::Round(v) : v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = whole_ ? Mathf::Round(v) : v;
    // Refits the current value: lowering max to 0.5 turns 0.8 into 0.5 and notifies listeners.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(min_, max_, value_); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

bool Slider::Drag(float v) {
    if (!IsInteractable()) return false;
    SetValue(v);
    return true;
}
