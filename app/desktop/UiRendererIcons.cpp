// The UI renderer's vector drawing: the game's icons part by part, and the fans radial fills make.
#include <algorithm>
#include <vector>

#include "app/desktop/UiDraw.h"
#include "engine/ui/VectorIcon.h"

namespace uidraw {

// Icon points are fractions of the square's side with y down. A box 100 by 60 gives a side of 60
// starting 20 px in from the left. Parts draw in list order, later ones over earlier ones.
void DrawIcon(ImDrawList* dl, const VectorIcon& icon, ImVec2 p0, ImVec2 p1, Color tint, float alpha) {
    const float side = std::min(p1.x - p0.x, p1.y - p0.y);
    if (side <= 0) return;
    const ImVec2 o((p0.x + p1.x - side) * 0.5f, (p0.y + p1.y - side) * 0.5f);
    const auto at = [&](Vector2 u) { return ImVec2(o.x + u.x * side, o.y + u.y * side); };
    std::vector<ImVec2> pts;
    for (const IconPart& part : icon.parts) {
        Color c = part.color;
        if (part.tinted) c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        const ImU32 col = ToImColor(c, alpha);
        // Tested after conversion to 8 bits, so an alpha that rounds to 0 is skipped too.
        if ((col >> IM_COL32_A_SHIFT) == 0 || part.points.empty()) continue;
        pts.clear();
        for (Vector2 u : part.points) pts.push_back(at(u));
        // Enough segments for a smooth edge at the size drawn, few for small markers.
        const int segments = std::clamp(static_cast<int>(part.radius * side * 0.6f), 10, 48);
        switch (part.kind) {
            case IconPart::Kind::Convex: {
                const ImDrawListFlags flags = dl->Flags;
                // Joined parts share edges with their neighbours; smoothing each edge would let
                // the background show through along the joint.
                if (part.joined) dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
                dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
                dl->Flags = flags;
                break;
            }
            // The first point is the centre. A radius of 0.5 at 64 px gets 19 segments.
            case IconPart::Kind::Disc: dl->AddCircleFilled(pts[0], part.radius * side, col, segments); break;
            case IconPart::Kind::Ring:
                // At least one pixel, so outlines survive at marker size.
                dl->AddCircle(pts[0], part.radius * side, col, segments, std::max(1.0f, part.thickness * side));
                break;
            case IconPart::Kind::Line:
                dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), col,
                                part.closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                std::max(1.0f, part.thickness * side));
                break;
        }
    }
}

// Fewer than three points make no triangle, so FillFan's empty result draws nothing. The list's
// flags are put back, as later shapes share them.
void DrawFan(ImDrawList* dl, const std::vector<ImVec2>& fan, ImU32 col) {
    if (fan.size() < 3 || (col >> IM_COL32_A_SHIFT) == 0) return;
    const ImDrawListFlags flags = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (size_t i = 1; i + 1 < fan.size(); ++i) dl->AddTriangleFilled(fan[0], fan[i], fan[i + 1], col);
    dl->Flags = flags;
}

}  // namespace uidraw
