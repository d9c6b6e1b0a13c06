/*
 * Holds six quality presets and returns the one for a level. The table is built once, on the first
 * call, by a lambda that fills a static const array; later calls only index it, and the returned
 * reference stays valid while the program runs.
 */
#include "app/desktop/RenderQuality.h"

#include <algorithm>

RenderQuality RenderQualityFor(int level) {
    static const std::array<RenderQuality, 6> kLevels = [] {
        std::array<RenderQuality, 6> q;
        // 0 Very Low: the prototype's cost, nothing a software rasteriser pays much for.
        q[0] = RenderQuality{false, false, false, false, 220, 60, 50, 8};
        // The braces above fill members by position, so their order must follow RenderQuality's;
        // these lines set others by name.
        q[0].shadowMapSize = 0;
        q[0].smallestDrawn = 0.008f;
        q[0].sceneryDensity = 0.25f;
        q[0].sceneryDistance = 110;
        q[0].sceneryThinFrom = 30;
        q[0].particles = false;
        q[0].cloudLayers = 0;
        q[0].ripples = false;
        q[0].hazeDistance = 0;
        // 1 Low: blob shadows and the sun.
        q[1] = RenderQuality{true, false, true, true, 320, 80, 80, 6};
        q[1].shadowMapSize = 0;
        q[1].smallestDrawn = 0.006f;
        q[1].sceneryDensity = 0.4f;
        q[1].sceneryDistance = 140;
        q[1].sceneryThinFrom = 40;
        q[1].cloudLayers = 0;
        q[1].ripples = false;
        q[1].hazeDistance = 0;
        // 2 Medium: the game's own look.
        q[2] = RenderQuality{};
        // Land beyond 450 m fades into the haze: the far hills' vertices were a third of the frame.
        q[2].coarseTerrainDistance = 80;
        q[2].drawDistance = 450;
        q[2].fadeLength = 120;
        // 3 High.
        q[3] = RenderQuality{};
        // Starts from the defaults, not from Medium, so Medium's draw distance of 450 does not
        // carry over. Very High copies this preset and Ultra copies Very High, so a change here
        // reaches both unless they set the same member.
        q[3].coarseTerrainDistance = 180;
        q[3].smallestDrawn = 0.003f;
        q[3].textureRedrawFrames = 2;
        q[3].shadowRange = 50;
        q[3].sceneryDensity = 0.8f;
        q[3].sceneryDistance = 240;
        q[3].sceneryThinFrom = 70;
        q[3].skyReflection = true;
        q[3].pieceShadows = true;
        q[3].shadowOnEverything = true;
        // 4 Very High.
        q[4] = q[3];
        q[4].drawDistance = 1500;
        q[4].coarseTerrainDistance = 260;
        q[4].smallestDrawn = 0.002f;
        q[4].shadowMapSize = 2048;
        q[4].shadowTaps = 4;
        q[4].sceneryDensity = 1;
        q[4].sceneryDistance = 320;
        q[4].sceneryThinFrom = 90;
        q[4].sceneryShadows = true;
        q[4].cloudLayers = 2;
        // 5 Ultra.
        q[5] = q[4];
        q[5].drawDistance = 2000;
        q[5].coarseTerrainDistance = 400;
        q[5].shadowRange = 60;
        q[5].sceneryDistance = 400;
        q[5].sceneryThinFrom = 110;
        // Must run after the copies and sizes are settled: blob shadows stay only where the shadow
        // map size is 0, so Very High's 2048 turns them off.
        for (RenderQuality& r : q) r.blobShadows = r.blobShadows && r.shadowMapSize == 0;
        return q;
    }();
    // A level out of range takes the nearest preset: -1 gives 0 and 9 gives 5.
    return kLevels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}
