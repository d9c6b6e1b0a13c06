#pragma once
// A curve of keys with tangents, evaluated by cubic Hermite segments; before
// the first key and after the last it holds the end values.

#include <vector>

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slope arriving at the key (value per second).
    float inTangent = 0;
    /// Slope leaving the key.
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};
