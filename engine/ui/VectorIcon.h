#pragma once
// The game's icons as vector shapes, looked up by sprite name: the driving
// buttons ("icon-pause", "icon-horn", "icon-camera", "icon-reset",
// "icon-respawn", "icon-fill"), coins and stars ("icon-coin", "icon-star",
// "icon-star-outline"), marks ("icon-play", "icon-check", "icon-lock",
// "icon-wheel", "icon-warning", "icon-clock"), the mini-map's markers ("map-checkpoint",
// "map-destination", "map-station", "map-coin") and the progress ring
// ("ui-ring"). No image files: the front end draws the parts in order.
//
// Points are in a unit box, (0, 0) top-left, y down; the box is fitted
// square into the widget. A name not listed here is no icon (the image
// draws as a plain panel).

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

struct IconPart {
    enum class Kind {
        /// A filled convex polygon through `points`.
        Convex,
        /// A filled disc of `radius` about points[0].
        Disc,
        /// A circle line of `radius` and `thickness` about points[0].
        Ring,
        /// A line of `thickness` through `points` (closed when `closed`).
        Line,
    };
    Kind kind = Kind::Convex;
    std::vector<Vector2> points;
    /// Unit-box lengths.
    float radius = 0, thickness = 0;
    bool closed = false;
    Color color = Color::white;
    /// Multiplied by the image's colour; untinted parts (a coin's gold, a marker's glyph) keep their own.
    bool tinted = true;
    /// One of several convex pieces of one shape (a star): drawn with hard edges, so the joins show
    /// no seams; the shape's outline line smooths its edge.
    bool joined = false;
};

struct VectorIcon {
    std::string_view name;
    std::vector<IconPart> parts;
};

/// The icon a sprite name draws, or null when the name is no icon of ours.
const VectorIcon* FindVectorIcon(std::string_view name);
/// Every icon, in a fixed order (for tests and previews).
const std::vector<VectorIcon>& VectorIcons();
/// The name of the progress ring a radial fill sweeps around.
inline constexpr std::string_view kRingIcon = "ui-ring";
