// The UI renderer's mini-maps: the map camera's picture in the scene's map image (or a
// corner of the screen), the route and the map items over it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/desktop/Renderer.h"
#include "app/desktop/UiDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/VectorIcon.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/minimap/MiniMap.h"

using uidraw::ToImColor;

void UiRenderer::DrawMiniMaps(World& world) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    world.Each<MiniMap>([&](const MiniMap* map) {
        if (!map->isActiveAndEnabled() || map->mapSize <= 0) return;
        const Camera* cam = map->mapCamera.get();
        const GLuint texture = cam && cam->targetTexture ? renderer_.TextureOf(cam->targetTexture.get()) : 0;
        // The scene's own map image when it shows the map camera's texture; else a corner of the screen.
        ImVec2 p0, p1;
        bool placed = false;
        if (cam && cam->targetTexture)
            for (const auto& [name, r] : textureRects_)
                if (name == cam->targetTexture->name) {
                    p0 = ImVec2(r.x, r.y);
                    p1 = ImVec2(r.x + r.width, r.y + r.height);
                    placed = true;
                }
        if (!placed) {
            const float side = std::min(map->mapSize * scale_, io.DisplaySize.y * 0.3f);
            const float margin = 16 * scale_;
            p0 = ImVec2(io.DisplaySize.x - side - margin, margin);
            p1 = ImVec2(io.DisplaySize.x - margin, margin + side);
            dl->AddRectFilled(p0, p1, IM_COL32(20, 26, 22, 190), 10 * scale_);
            if (texture)
                dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), p0, p1,
                                    ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE, 10 * scale_);
            dl->AddRect(p0, p1, IM_COL32(255, 255, 255, 150), 10 * scale_, 0, 2 * scale_);
        }
        const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
        const float k = (p1.x - p0.x) / map->mapSize;
        const auto toScreen = [&](Vector2 m) { return ImVec2(c.x + m.x * k, c.y - m.y * k); };
        dl->PushClipRect(p0, p1, true);
        const std::vector<Vector2>& route = map->routePoints();
        if (route.size() >= 2) {
            std::vector<ImVec2> pts;
            pts.reserve(route.size());
            for (Vector2 p : route) pts.push_back(toScreen(p));
            const LineRenderer* line = map->route.get();
            const Color rc = line ? line->startColor : Color{1.0f, 0.85f, 0.2f, 1};
            // A dark casing under the line keeps it readable over sand and snow alike.
            dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), IM_COL32(10, 12, 14, 170), 0, 6.5f * scale_);
            dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), ToImColor(rc, 1), 0, 3.5f * scale_);
        }
        // Markers first, then the arrows (the player's) over them: the player stays on top.
        const std::vector<MapItemView>& items = map->visibleItems();
        for (const bool arrows : {false, true})
            for (const MapItemView& item : items) {
                if (!item.item || item.item->rotateWithObject != arrows) continue;
                ImVec2 p = toScreen(item.position);
                // Pinned to the edge: a little smaller, it says "that way", and wholly inside the map.
                const float r = std::max(item.item->rotateWithObject ? 3.0f : 6.0f * scale_,
                                         item.item->size * k * 0.5f * (item.clamped ? 0.8f : 1.0f));
                if (item.clamped) {
                    p.x = std::clamp(p.x, p0.x + r + 2, p1.x - r - 2);
                    p.y = std::clamp(p.y, p0.y + r + 2, p1.y - r - 2);
                }
                const ImU32 col = ToImColor(item.item->color, 1);
                if (item.item->rotateWithObject) {
                    // An arrow pointing along the heading, clockwise from map-up, with a dark edge.
                    const float a = item.rotation * Mathf::Deg2Rad;
                    const auto turn = [&](float x, float y) {
                        return ImVec2(p.x + x * std::cos(a) - y * std::sin(a),
                                      p.y + x * std::sin(a) + y * std::cos(a));
                    };
                    const ImVec2 tip = turn(0, -r * 1.2f), right = turn(r * 0.85f, r * 0.95f),
                                 notch = turn(0, r * 0.45f), left = turn(-r * 0.85f, r * 0.95f);
                    // A light halo round a dark edge: it stands out from a route line of its own colour.
                    const ImVec2 edge[] = {tip, right, notch, left};
                    dl->AddPolyline(edge, 4, IM_COL32(255, 255, 255, 230), ImDrawFlags_Closed, 5.0f * scale_);
                    dl->AddTriangleFilled(tip, right, notch, col);
                    dl->AddTriangleFilled(tip, notch, left, col);
                    dl->AddPolyline(edge, 4, IM_COL32(10, 12, 14, 230), ImDrawFlags_Closed, 1.5f * scale_);
                } else if (const VectorIcon* icon = FindVectorIcon(item.item->icon)) {
                    uidraw::DrawIcon(dl, *icon, ImVec2(p.x - r, p.y - r), ImVec2(p.x + r, p.y + r), item.item->color,
                                     1);
                } else {
                    dl->AddCircleFilled(p, r, col);
                    dl->AddCircle(p, r, IM_COL32(0, 0, 0, 160), 0, 1.5f);
                }
            }
        dl->PopClipRect();
    });
}
