#pragma once
// What the UI renderer's drawing files share (UiRenderer*.cpp only): the colour conversion,
// the font sizes and what a widget inherits from its parents while its tree is drawn.

#include <imgui.h>

#include <vector>

#include "app/desktop/UiRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/render/Color.h"

struct VectorIcon;

namespace uidraw {

/// Size the fonts are baked at (pixels); texts scale from it.
constexpr float kBakedFontSize = 32;
/// Headlines (titles of 48 px and more) draw from a bigger bake, so they stay sharp.
constexpr float kBakedHeadlineSize = 96;
constexpr float kHeadlineFrom = 48;

inline ImU32 ToImColor(Color c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b),
                                                 Mathf::Clamp01(c.a * alpha)));
}

/// Draws `icon` fitted square and centred in p0..p1 (screen pixels); tinted parts take `tint`.
void DrawIcon(ImDrawList* dl, const VectorIcon& icon, ImVec2 p0, ImVec2 p1, Color tint, float alpha);
/// Fills a fan (hub first, then its edge in order) with plain triangles: anti-aliased edges
/// between its own triangles would show as seams on see-through colours.
void DrawFan(ImDrawList* dl, const std::vector<ImVec2>& fan, ImU32 col);

}  // namespace uidraw

/// What a widget inherits from its parents while the tree is drawn.
struct UiRenderer::Visit {
    Rect rect;         // canvas units, bottom-left origin
    float alpha = 1;
    ImVec4 clip;       // screen pixels
    bool interactable = true;
    // The scroll view whose content may be below, and its rectangle.
    const ScrollRect* scroll = nullptr;
    Rect scrollViewport;
    // The scroll view whose content this widget is in (focusing scrolls to it), its viewport
    // and content as drawn.
    ScrollRect* within = nullptr;
    Rect withinViewport, withinContent;
    // The innermost screen this widget is drawn in.
    const UiScreen* screen = nullptr;
};
