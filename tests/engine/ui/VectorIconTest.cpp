/*
 * Icons are looked up by name through FindVectorIcon, and their parts are checked to be drawable
 * and to stay inside the unit square. Near-miss names must give null, and a walk over the whole
 * table then confirms that each entry is the one its own name finds.
 */
#include "engine/ui/VectorIcon.h"

#include <gtest/gtest.h>

#include <string>

TEST(VectorIconTest, EveryNameTheScreensAndMapsUseIsAnIconInsideItsBox) {
    for (const char* name : {"icon-pause", "icon-horn", "icon-camera", "icon-reset", "icon-respawn", "icon-fill",
                             "icon-coin", "icon-star", "icon-star-outline", "icon-play", "icon-check", "icon-lock",
                             "icon-wheel", "icon-warning", "icon-clock", "map-checkpoint", "map-destination", "map-station", "map-coin",
                             "ui-ring"}) {
        SCOPED_TRACE(name);
        const VectorIcon* icon = FindVectorIcon(name);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name, name);
        ASSERT_FALSE(icon->parts.empty());
        for (const IconPart& part : icon->parts) {
            ASSERT_FALSE(part.points.empty());
            // A convex shape needs three points to enclose an area and a line needs two; the
            // remaining kinds need just one point.
            const size_t least = part.kind == IconPart::Kind::Convex ? 3u : part.kind == IconPart::Kind::Line ? 2u : 1u;
            EXPECT_GE(part.points.size(), least);
            for (Vector2 p : part.points) {
                // Discs and rings reach out by their radius (and half their line) from their centre.
                const float reach = part.radius + part.thickness * 0.5f;
                // A point at 0.5 with radius 0.4 and thickness 0.2 reaches exactly 0 and 1, which
                // still passes; the small tolerance absorbs float rounding.
                EXPECT_GE(p.x - reach, -1e-3f);
                EXPECT_LE(p.x + reach, 1 + 1e-3f);
                EXPECT_GE(p.y - reach, -1e-3f);
                EXPECT_LE(p.y + reach, 1 + 1e-3f);
            }
        }
    }
}

TEST(VectorIconTest, NamesThatAreNoIconFindNothing) {
    // Matching is exact, so a different case, a trailing space or a bare prefix must miss.
    for (const char* name : {"", "icon-", "ICON-PAUSE", "icon-pause ", "Background", "map-unknown"})
        EXPECT_EQ(FindVectorIcon(name), nullptr) << '"' << name << '"';
    // Each name once: a lookup never depends on which copy comes first.
    for (const VectorIcon& a : VectorIcons()) EXPECT_EQ(FindVectorIcon(a.name), &a) << std::string(a.name);
}
