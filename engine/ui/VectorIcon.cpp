#include "engine/ui/VectorIcon.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace {

using Kind = IconPart::Kind;

const Color kDark{0.08f, 0.09f, 0.11f, 1};
const Color kCoinGold{1.0f, 0.80f, 0.16f, 1};
const Color kCoinRim{0.82f, 0.55f, 0.06f, 1};
const Color kCoinShine{1.0f, 0.93f, 0.55f, 1};

IconPart Convex(std::vector<Vector2> pts, Color c = Color::white, bool tinted = true) {
    IconPart p;
    p.kind = Kind::Convex;
    p.points = std::move(pts);
    p.color = c;
    p.tinted = tinted;
    return p;
}

IconPart Box(float x0, float y0, float x1, float y1, Color c = Color::white, bool tinted = true) {
    return Convex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, tinted);
}

IconPart Disc(Vector2 centre, float r, Color c = Color::white, bool tinted = true) {
    IconPart p;
    p.kind = Kind::Disc;
    p.points = {centre};
    p.radius = r;
    p.color = c;
    p.tinted = tinted;
    return p;
}

IconPart Ring(Vector2 centre, float r, float thickness, Color c = Color::white, bool tinted = true) {
    IconPart p = Disc(centre, r, c, tinted);
    p.kind = Kind::Ring;
    p.thickness = thickness;
    return p;
}

IconPart Line(std::vector<Vector2> pts, float thickness, bool closed = false, Color c = Color::white,
              bool tinted = true) {
    IconPart p;
    p.kind = Kind::Line;
    p.points = std::move(pts);
    p.thickness = thickness;
    p.closed = closed;
    p.color = c;
    p.tinted = tinted;
    return p;
}

/// Points on a circle from `from` to `to` degrees, clockwise on screen from the right (y down).
std::vector<Vector2> ArcPoints(Vector2 c, float r, float from, float to, int steps) {
    std::vector<Vector2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

/// A five-pointed star's outline, tip up: outer and inner corners in turn.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

/// A filled star as convex pieces: the inner pentagon and a triangle per tip.
void AddStar(std::vector<IconPart>& parts, Vector2 c, float outer, float inner, Color col = Color::white,
             bool tinted = true) {
    const std::vector<Vector2> s = StarPoints(c, outer, inner);
    const size_t first = parts.size();
    parts.push_back(Convex({s[1], s[3], s[5], s[7], s[9]}, col, tinted));
    for (int i = 0; i < 10; i += 2) parts.push_back(Convex({s[(i + 9) % 10], s[i], s[i + 1]}, col, tinted));
    for (size_t i = first; i < parts.size(); ++i) parts[i].joined = true;
    parts.push_back(Line(s, outer * 0.04f, true, col, tinted));
}

/// An arrowhead at `tip` pointing along the unit direction `d`.
IconPart Arrowhead(Vector2 tip, Vector2 d, float length, float width) {
    const Vector2 n{-d.y, d.x};
    const Vector2 back{tip.x - d.x * length, tip.y - d.y * length};
    return Convex({tip, {back.x + n.x * width, back.y + n.y * width}, {back.x - n.x * width, back.y - n.y * width}});
}

void AddCoin(std::vector<IconPart>& parts) {
    parts.push_back(Disc({0.5f, 0.5f}, 0.47f, kCoinRim, false));
    parts.push_back(Disc({0.5f, 0.5f}, 0.40f, kCoinGold, false));
    parts.push_back(Ring({0.5f, 0.5f}, 0.31f, 0.04f, kCoinRim, false));
    AddStar(parts, {0.5f, 0.52f}, 0.2f, 0.085f, kCoinRim, false);
    parts.push_back(Line(ArcPoints({0.5f, 0.5f}, 0.36f, 200, 250, 6), 0.04f, false, kCoinShine, false));
}

std::vector<VectorIcon> MakeIcons() {
    std::vector<VectorIcon> icons;
    const auto add = [&icons](std::string_view name, std::vector<IconPart> parts) {
        icons.push_back(VectorIcon{name, std::move(parts)});
    };

    add("icon-pause", {Box(0.26f, 0.18f, 0.42f, 0.82f), Box(0.58f, 0.18f, 0.74f, 0.82f)});
    add("icon-play", {Convex({{0.24f, 0.12f}, {0.86f, 0.5f}, {0.24f, 0.88f}})});
    // The chosen one of a row: a tick on a dark round, so it reads on any button face.
    add("icon-check",
        {Disc({0.5f, 0.5f}, 0.48f, kDark, false), Line({{0.26f, 0.52f}, {0.43f, 0.69f}, {0.75f, 0.33f}}, 0.13f)});

    {
        // A horn's bell and mouthpiece, with two sound waves.
        std::vector<IconPart> p;
        p.push_back(Box(0.08f, 0.42f, 0.26f, 0.58f));
        p.push_back(Convex({{0.26f, 0.42f}, {0.58f, 0.18f}, {0.58f, 0.82f}, {0.26f, 0.58f}}));
        p.push_back(Line(ArcPoints({0.58f, 0.5f}, 0.16f, -45, 45, 8), 0.07f));
        p.push_back(Line(ArcPoints({0.58f, 0.5f}, 0.31f, -45, 45, 10), 0.07f));
        add("icon-horn", std::move(p));
    }
    {
        // A camera body with its viewfinder hump and a dark lens.
        std::vector<IconPart> p;
        p.push_back(Convex({{0.34f, 0.32f}, {0.40f, 0.20f}, {0.62f, 0.20f}, {0.68f, 0.32f}}));
        p.push_back(Box(0.08f, 0.30f, 0.92f, 0.82f));
        p.push_back(Disc({0.5f, 0.56f}, 0.2f, kDark, false));
        p.push_back(Ring({0.5f, 0.56f}, 0.13f, 0.06f));
        p.push_back(Box(0.74f, 0.38f, 0.84f, 0.44f, kDark, false));
        add("icon-camera", std::move(p));
    }
    {
        // Turn the truck back upright: an open circle with its arrowhead.
        std::vector<IconPart> p;
        const Vector2 c{0.5f, 0.52f};
        p.push_back(Line(ArcPoints(c, 0.3f, -50, 220, 24), 0.1f));
        // The arrowhead carries on round the circle past the arc's end (angles grow clockwise, y down).
        const float a = 220 * Mathf::Deg2Rad;
        const Vector2 end{c.x + std::cos(a) * 0.3f, c.y + std::sin(a) * 0.3f};
        const Vector2 d{-std::sin(a), std::cos(a)};
        p.push_back(Arrowhead({end.x + d.x * 0.14f, end.y + d.y * 0.14f}, d, 0.22f, 0.15f));
        add("icon-reset", std::move(p));
    }
    {
        // Back at a point of the road: a map pin with a dark eye.
        std::vector<IconPart> p;
        p.push_back(Disc({0.5f, 0.38f}, 0.27f));
        p.push_back(Convex({{0.27f, 0.5f}, {0.73f, 0.5f}, {0.5f, 0.92f}}));
        p.push_back(Disc({0.5f, 0.38f}, 0.11f, kDark, false));
        add("icon-respawn", std::move(p));
    }
    {
        // A drop of oil, with a shine.
        std::vector<IconPart> p;
        p.push_back(Disc({0.5f, 0.62f}, 0.26f));
        p.push_back(Convex({{0.5f, 0.08f}, {0.74f, 0.52f}, {0.26f, 0.52f}}));
        p.push_back(Line(ArcPoints({0.5f, 0.62f}, 0.16f, 110, 170, 6), 0.06f, false, Color{0, 0, 0, 0.35f}));
        add("icon-fill", std::move(p));
    }
    {
        std::vector<IconPart> p;
        AddCoin(p);
        add("icon-coin", std::move(p));
    }
    {
        std::vector<IconPart> p;
        AddStar(p, {0.5f, 0.54f}, 0.48f, 0.2f);
        add("icon-star", std::move(p));
    }
    add("icon-star-outline", {Line(StarPoints({0.5f, 0.54f}, 0.45f, 0.19f), 0.06f, true)});

    {
        // The next gate: a diamond with a dark edge and a light heart.
        std::vector<IconPart> p;
        const std::vector<Vector2> d{{0.5f, 0.04f}, {0.96f, 0.5f}, {0.5f, 0.96f}, {0.04f, 0.5f}};
        p.push_back(Convex(d));
        p.push_back(Line(d, 0.08f, true, kDark, false));
        p.push_back(Disc({0.5f, 0.5f}, 0.13f, Color::white, false));
        add("map-checkpoint", std::move(p));
    }
    {
        // The finish: a chequered flag on a pole.
        std::vector<IconPart> p;
        p.push_back(Box(0.16f, 0.06f, 0.26f, 0.96f, kDark, false));
        p.push_back(Box(0.24f, 0.08f, 0.9f, 0.56f));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0) {
                    const float x = 0.24f + 0.165f * static_cast<float>(col);
                    const float y = 0.08f + 0.16f * static_cast<float>(row);
                    p.push_back(Box(x, y, x + 0.165f, y + 0.16f, kDark, false));
                }
        p.push_back(Line({{0.24f, 0.08f}, {0.9f, 0.08f}, {0.9f, 0.56f}, {0.24f, 0.56f}}, 0.05f, true, kDark, false));
        add("map-destination", std::move(p));
    }
    {
        // A refinery: a round badge with a white drop.
        std::vector<IconPart> p;
        p.push_back(Disc({0.5f, 0.5f}, 0.46f));
        p.push_back(Ring({0.5f, 0.5f}, 0.44f, 0.07f, kDark, false));
        p.push_back(Disc({0.5f, 0.6f}, 0.17f, Color::white, false));
        p.push_back(Convex({{0.5f, 0.2f}, {0.66f, 0.53f}, {0.34f, 0.53f}}, Color::white, false));
        add("map-station", std::move(p));
    }
    {
        std::vector<IconPart> p;
        p.push_back(Disc({0.5f, 0.5f}, 0.46f, kDark, false));
        AddCoin(p);
        add("map-coin", std::move(p));
    }
    {
        // A padlock: a steel shackle over a body in the image's colour, with its keyhole.
        const Color steel{0.62f, 0.65f, 0.7f, 1};
        std::vector<IconPart> p;
        std::vector<Vector2> shackle{{0.29f, 0.5f}};
        for (Vector2 q : ArcPoints({0.5f, 0.34f}, 0.21f, 180, 360, 16)) shackle.push_back(q);
        shackle.push_back({0.71f, 0.5f});
        p.push_back(Line(shackle, 0.09f, false, steel, false));
        p.push_back(Box(0.14f, 0.46f, 0.86f, 0.95f));
        p.push_back(Disc({0.5f, 0.64f}, 0.075f, kDark, false));
        p.push_back(Box(0.47f, 0.66f, 0.53f, 0.82f, kDark, false));
        add("icon-lock", std::move(p));
    }
    {
        // A warning sign: a rounded triangle with a dark mark.
        std::vector<IconPart> p;
        const std::vector<Vector2> t{{0.5f, 0.08f}, {0.95f, 0.88f}, {0.05f, 0.88f}};
        p.push_back(Convex(t));
        p.push_back(Line(t, 0.08f, true));
        p.push_back(Box(0.455f, 0.34f, 0.545f, 0.64f, kDark, false));
        p.push_back(Disc({0.5f, 0.75f}, 0.055f, kDark, false));
        add("icon-warning", std::move(p));
    }
    {
        // A clock face, its hands at two.
        std::vector<IconPart> p;
        p.push_back(Disc({0.5f, 0.5f}, 0.46f));
        p.push_back(Ring({0.5f, 0.5f}, 0.4f, 0.07f, kDark, false));
        p.push_back(Line({{0.5f, 0.22f}, {0.5f, 0.5f}, {0.7f, 0.6f}}, 0.08f, false, kDark, false));
        add("icon-clock", std::move(p));
    }
    add("icon-wheel", {Disc({0.5f, 0.5f}, 0.5f, Color{0.05f, 0.05f, 0.06f, 1}, false),
                       Ring({0.5f, 0.5f}, 0.42f, 0.05f, Color{0.18f, 0.18f, 0.2f, 1}, false),
                       Disc({0.5f, 0.5f}, 0.26f, Color{0.62f, 0.65f, 0.7f, 1}),
                       Disc({0.5f, 0.5f}, 0.09f, Color{0.25f, 0.27f, 0.3f, 1}, false)});
    add(kRingIcon, {Ring({0.5f, 0.5f}, 0.4f, 0.2f)});
    return icons;
}

}  // namespace

const std::vector<VectorIcon>& VectorIcons() {
    static const std::vector<VectorIcon> icons = MakeIcons();
    return icons;
}

const VectorIcon* FindVectorIcon(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const VectorIcon& icon : VectorIcons())
        if (icon.name == name) return &icon;
    return nullptr;
}
