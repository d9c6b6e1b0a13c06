#include "app/desktop/RenderQuality.h"

#include <algorithm>

RenderQuality RenderQualityFor(int level) {
    //                      shadows specular spokes  sun    draw m  fade m  coarse m  map frames
    static const std::array<RenderQuality, 6> kLevels = {{
        {false, false, false, false, 220, 60, 50, 8},    // 0 Very Low
        {false, false, true, true, 320, 80, 80, 6},      // 1 Low
        {true, true, true, true, 0, 0, 120, 3},          // 2 Medium: the game's own look
        {true, true, true, true, 0, 0, 180, 2},          // 3 High
        {true, true, true, true, 1500, 0, 260, 2},       // 4 Very High
        {true, true, true, true, 2000, 0, 400, 1},       // 5 Ultra
    }};
    return kLevels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}
