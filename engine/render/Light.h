#pragma once
// A light for the front end to draw with; scenery scripts fade and switch it.

#include "engine/core/Component.h"
#include "engine/render/Color.h"

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Point;
    /// Brightness multiplier, 0 and up (1 is the usual sun).
    float intensity = 1;
    Color color = Color::white;
    /// Metres reached by point and spot lights.
    float range = 10;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    /// Layers lit.
    uint32_t cullingMask = 0xFFFFFFFFu;
};
