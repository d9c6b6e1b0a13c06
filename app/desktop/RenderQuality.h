#pragma once
// What the renderer draws at each graphics quality level (QualitySettings,
// 0 "Very Low" to 5 "Ultra"; the menu's low, medium and high are 0, 2 and 5).
// Medium is the game's own look; lower levels drop what a software
// rasteriser pays most for (shadows, highlights, far land, the mini-map's
// redraws), higher ones draw further and in more detail.

#include <array>

struct RenderQuality {
    /// Soft blob shadows under wheeled bodies.
    bool blobShadows = true;
    /// Highlights on shiny materials (off: every surface dull).
    bool specular = true;
    /// Crossed spokes on the drawn wheels, so their spin shows.
    bool wheelSpokes = true;
    /// The sun's disc and glow in the sky.
    bool sunGlow = true;
    /// Nothing further than this (m) is drawn; the last fadeLength of it fades into the
    /// fog colour, so the edge does not show. 0: as far as each camera sees.
    float drawDistance = 0;
    float fadeLength = 0;
    /// Terrain blocks further than this (m) draw at half detail.
    float coarseTerrainDistance = 120;
    /// A camera drawing into a texture (the mini-map) redraws every this many frames.
    int textureRedrawFrames = 3;
};

/// The table of levels 0..5; levels outside are clamped into it.
RenderQuality RenderQualityFor(int level);
