#pragma once
// A named set of screen effects the front end applies (colour grading, bloom,
// vignette). The engine keeps the settings; the front end draws them.

#include <memory>
#include <string>

struct PostProcessProfile {
    std::string name;
    /// 0 and up; 0 turns the effect off.
    float bloomIntensity = 0;
    /// 0..1.
    float vignetteIntensity = 0;
    /// -100..100.
    float saturation = 0;
    /// -100..100.
    float contrast = 0;
    /// Exposure in stops.
    float postExposure = 0;
};

using PostProcessProfileRef = std::shared_ptr<PostProcessProfile>;
