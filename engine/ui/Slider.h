#pragma once
// A slider between minValue and maxValue. The value is always within them
// (rounded when wholeNumbers); a change raises onValueChanged with the new
// value, a write of the same value raises nothing.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamped (and rounded with wholeNumbers); raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// value as 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    /// What a drag by the player does: SetValue, only while interactable.
    bool Drag(float v);

private:
    float Fit(float v) const;
    void Set(float v, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};
