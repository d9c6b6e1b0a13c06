#pragma once
// What the renderer draws at each graphics quality level (QualitySettings,
// 0 "Very Low" to 5 "Ultra"; the menu's low, medium and high are 0, 2 and 5).
// Low keeps the prototype's cost (no shadows, no highlights, near land);
// from medium up the sun casts a shadow map, the sky has clouds, water
// ripples and effects are drawn; higher levels draw further, finer and with
// softer shadows.

#include <array>

struct RenderQuality {
    /// Soft blob shadows under wheeled bodies (where there is no shadow map).
    bool blobShadows = true;
    /// Highlights on shiny materials (off: every surface dull).
    bool specular = true;
    /// Crossed spokes on the plain wheels, so their spin shows.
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
    /// Texels along a side of the sun's shadow map; 0: no shadow map.
    int shadowMapSize = 1024;
    /// Filter taps per shadowed pixel, each a hardware 2×2 depth compare (1 or 4).
    int shadowTaps = 1;
    /// Half the side of the square around the camera's view near the truck that casts
    /// and receives the sun's shadows (m).
    float shadowRange = 40;
    /// Things smaller than this on screen (their bounding radius over their distance, about
    /// half the field of view's tangent per 1000 pixels) are not drawn: far coins, posts and
    /// details cost as much to shade per vertex as near ones. 0: all drawn.
    float smallestDrawn = 0.004f;
    /// Share of the thinned scenery copies drawn (the leading part of each list), 0..1.
    float sceneryDensity = 0.6f;
    /// Every lit surface receives the shadow map's shadows; false: only the ground under each
    /// vehicle does (a patch drawn over it), which costs a software rasteriser far fewer lookups.
    bool shadowOnEverything = false;
    /// Level pieces cast sun shadows (vehicles always do when there is a map): the more
    /// casters, the more of the screen pays for the shadow lookup.
    bool pieceShadows = false;
    /// Scenery copies cast sun shadows.
    bool sceneryShadows = false;
    /// Patches of thinned scenery further than this (m) draw a share of their copies falling
    /// with distance (this over the distance, at least 30%); 0: all at every distance.
    float sceneryThinFrom = 50;
    /// Scenery copies further than this (m) are not drawn, besides their own draw distance;
    /// 0: no limit of the quality's.
    float sceneryDistance = 180;
    /// Particle effects (dust, smoke, splashes, confetti).
    bool particles = true;
    /// Layers of drifting clouds in the sky (0 a clear sky, 1 or 2).
    int cloudLayers = 1;
    /// Moving ripples and a fresnel tint on water.
    bool ripples = true;
    /// Haze that blends the far land into the sky's horizon colour: the distance (m) at
    /// which half the colour is haze; 0: none.
    float hazeDistance = 900;
    /// A cheap reflection of the sky on glossy paint and chrome.
    bool skyReflection = false;
};

/// The table of levels 0..5; levels outside are clamped into it.
RenderQuality RenderQualityFor(int level);
