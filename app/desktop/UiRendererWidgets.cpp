// The UI renderer's widget trees: each canvas drawn depth first (images, fills, sliders,
// texts, scroll views), with the places they can be pressed and the widgets they can focus.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/Renderer.h"
#include "app/desktop/UiDraw.h"
#include "app/desktop/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VectorIcon.h"

using uidraw::kHeadlineFrom;
using uidraw::ToImColor;

// Draws one object and then its children, so children land on top of their parent and later
// siblings on top of earlier ones. The Visit is copied at each level: clip, alpha, screen and
// scroll state changed here reach the subtree but not the siblings. An inactive object cuts off
// its whole subtree. Hits and focusable widgets are gathered on the way, in the order of drawing.
void UiRenderer::DrawCanvasTree(GameObject& object, const Visit& parent) {
    if (!object.activeInHierarchy()) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    Visit v = parent;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        // Layout works in canvas units with y up. An object without a RectTransform keeps its
        // parent's rectangle, so children under a plain grouping object are still placed.
        v.rect = LayoutRect(*rt, parent.rect);
        const Vector3 s = object.transform().localScale();
        // Children are laid out inside the scaled rectangle and so follow the scale, but font
        // sizes below depend on scale_ alone.
        if (s.x != 1 || s.y != 1) v.rect = ScaleAboutPivot(v.rect, rt->pivot, {s.x, s.y});
    }
    // A scroll view's content sits where its scroll position puts it.
    if (parent.scroll && parent.scroll->content.get() &&
        parent.scroll->content.get() == object.GetComponent<RectTransform>()) {
        // The offset needs the content's laid-out rectangle and must be added before anything is
        // drawn or any child placed, so that the whole content moves together.
        const Vector2 off = ScrollOffset(parent.scrollViewport, v.rect, parent.scroll->normalizedPosition(),
                                         parent.scroll->horizontal, parent.scroll->vertical);
        v.rect.x += off.x;
        v.rect.y += off.y;
        // The content has been found, so its descendants need not look for it again. From here on
        // they carry the scroll view in `within` instead, with the viewport and the already moved
        // content rectangle, which AddFocusable passes on.
        v.scroll = nullptr;
        v.within = const_cast<ScrollRect*>(parent.scroll);
        v.withinViewport = parent.scrollViewport;
        v.withinContent = v.rect;
    }
    if (UiScreen* screen = object.GetComponent<UiScreen>(); screen && screen->enabled()) {
        v.screen = screen;
        openScreen_ = screen;  // the last one drawn is on top
    }
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Interactable can only be switched
        // off on the way down, so an inner group cannot bring back what an outer one disabled.
        v.alpha *= Mathf::Clamp01(g->alpha);
        if (!g->interactable || !g->blocksRaycasts) v.interactable = false;
    }

    const auto toScreen = [&](const Rect& r) {
        // Flips y, since a canvas rectangle starts at its bottom edge and the screen runs
        // downwards. With a canvas height of 1000 and a scale of 0.5, y 100 and height 200 become
        // a top of 350 and a bottom of 450.
        return ImVec4(r.x * scale_, (canvasHeight_ - r.y - r.height) * scale_, (r.x + r.width) * scale_,
                      (canvasHeight_ - r.y) * scale_);
    };
    const ImVec4 box = toScreen(v.rect);
    const ImVec2 p0(box.x, box.y), p1(box.z, box.w);
    const float w = p1.x - p0.x, h = p1.y - p0.y;
    // Popped again before the children are visited; each child pushes the clip from its own Visit.
    dl->PushClipRect(ImVec2(v.clip.x, v.clip.y), ImVec2(v.clip.z, v.clip.w), true);

    Button* button = object.GetComponent<Button>();
    Slider* slider = object.GetComponent<Slider>();
    // An object with a slider skips its image, because the slider block below paints its own track
    // and fill.
    if (const Image* img = object.GetComponent<Image>(); img && img->enabled() && !slider) {
        const ImU32 col = ToImColor(img->color, v.alpha);
        // Bands across the whole screen (letterbox bars, backdrops) end square at its edges.
        const bool band = p0.x <= 0.5f && p1.x >= ImGui::GetIO().DisplaySize.x - 0.5f;
        // The radius never exceeds a quarter of the shorter side: at scale 1 a panel 20 high gets
        // 5 rather than 8.
        const float rounding = band ? 0.0f : std::min(8.0f * scale_, std::min(w, h) * 0.25f);
        GLuint texture = 0;
        if (img->sprite) texture = renderer_.TextureNamed(img->sprite->texture);
        // DrawMiniMaps finds its place by this texture name, so the rectangle is stored in screen
        // pixels and must be recorded before the mini-maps are drawn.
        if (texture) textureRects_.emplace_back(img->sprite->texture, Rect{p0.x, p0.y, w, h});
        // A sprite naming one of our icons draws it; an unknown name draws the plain panel.
        const VectorIcon* icon = img->sprite && !texture ? FindVectorIcon(img->sprite->name) : nullptr;
        const bool bar = img->fillMethod == FillMethod::Horizontal || img->fillMethod == FillMethod::Vertical;
        if (img->type == ImageType::Filled && icon && icon->name == kRingIcon &&
            img->fillMethod == FillMethod::Radial360) {
            // A progress ring: a dark track, and the arc the fill sweeps about its centre.
            const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
            // The stroke is centred on r, so r is drawn in by half the thickness to keep the ring
            // inside the box. A side of 100 gives a thickness of 20 and r = 40, covering radii 30
            // to 50.
            const float side = std::min(w, h);
            const float thickness = side * 0.2f;
            const float r = side * 0.5f - thickness * 0.5f;
            dl->AddCircleFilled(c, r + thickness * 0.5f, ToImColor(Color{0.08f, 0.09f, 0.11f, 0.6f}, v.alpha), 48);
            dl->AddCircle(c, r, ToImColor(Color{1, 1, 1, 0.18f}, v.alpha), 48, thickness);
            if (img->fillAmount() > 0) {
                // The sweep's angles are the canvas's (y up); the screen's run the other way.
                const FillSweep sweep = RadialFillSweep(v.rect, img->fillMethod, img->fillOrigin,
                                                        img->fillClockwise, img->fillAmount());
                const float a0 = -sweep.from, a1 = -sweep.to;
                const ImVec2 hub = ImVec2(sweep.hub.x * scale_, (canvasHeight_ - sweep.hub.y) * scale_);
                // Negating the angles can swap their order, hence the min and max. The arc gets
                // about ten segments per radian and at least eight: half a turn gets 31.
                dl->PathArcTo(hub, r, std::min(a0, a1), std::max(a0, a1),
                              std::max(8, static_cast<int>(std::fabs(a1 - a0) * 10)));
                dl->PathStroke(col, 0, thickness);
            }
        } else if (img->type == ImageType::Filled && bar) {
            const ImVec4 f = toScreen(FillRect(v.rect, img->fillMethod, img->fillOrigin, img->fillAmount()));
            if (icon) {
                // A bar of icons (a rating) shows the icons up to the fill.
                dl->PushClipRect(ImVec2(f.x, f.y), ImVec2(f.z, f.w), true);
                // The icon is drawn at its full size and cut by the clip, so a partial fill hides
                // part of it instead of squeezing it.
                uidraw::DrawIcon(dl, *icon, p0, p1, img->color, v.alpha);
                dl->PopClipRect();
            } else if (f.z > f.x && f.w > f.y) {
                dl->AddRectFilled(ImVec2(f.x, f.y), ImVec2(f.z, f.w), col, rounding);
            }
        } else if (img->type == ImageType::Filled) {
            // Radial fills show the part of the image their sweep has passed.
            std::vector<ImVec2> fan;
            for (Vector2 q : FillFan(v.rect, img->fillMethod, img->fillOrigin, img->fillClockwise, img->fillAmount()))
                fan.emplace_back(q.x * scale_, (canvasHeight_ - q.y) * scale_);
            uidraw::DrawFan(dl, fan, col);
        } else if (texture) {
            // Render textures are drawn bottom-up: flip them.
            dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), p0, p1, ImVec2(0, 1),
                                ImVec2(1, 0), col, rounding);
        } else if (icon) {
            uidraw::DrawIcon(dl, *icon, p0, p1, img->color, v.alpha);
        } else if ((col >> IM_COL32_A_SHIFT) != 0) {
            // A fully transparent image draws nothing here but can still take presses through the
            // hit below.
            dl->AddRectFilled(p0, p1, col, rounding);
        }
        // A hit without a target still occupies its place in the list, so a panel can cover what
        // lies under it. An object with a button leaves this to the button's own hit.
        if (img->raycastTarget && !button) PushHit(Hit{Rect{p0.x, p0.y, w, h}, nullptr, nullptr, nullptr}, v.clip);
    }

    if (button) {
        // Both the groups above and the button itself must allow it. `can` then decides the grey
        // veil, the hit's target and whether the button can take focus.
        const bool can = v.interactable && button->IsInteractable();
        const ImVec2 m(pointerX_, pointerY_);
        // The right and bottom edges are left out, so two buttons that share an edge are not both
        // highlighted.
        const bool over = m.x >= p0.x && m.x < p1.x && m.y >= p0.y && m.y < p1.y;
        const float rounding = std::min(8.0f * scale_, std::min(w, h) * 0.25f);
        if (!object.GetComponent<Image>())  // a bare button still needs a face
            dl->AddRectFilled(p0, p1, ToImColor(Color{0.22f, 0.24f, 0.28f, 0.9f}, v.alpha), rounding);
        if (!can) {
            dl->AddRectFilled(p0, p1, ToImColor(Color{0.25f, 0.25f, 0.25f, 0.45f}, v.alpha), rounding);
        } else if (over) {
            const bool held = pressing_ && pressedButton_.get() == button;
            dl->AddRectFilled(p0, p1, held ? IM_COL32(0, 0, 0, 60) : IM_COL32(255, 255, 255, 40), rounding);
        }
        // A disabled button still records its area, only with no button to press.
        PushHit(Hit{Rect{p0.x, p0.y, w, h}, can ? button : nullptr, nullptr, nullptr}, v.clip);
        if (can) AddFocusable(v, Rect{p0.x, p0.y, w, h}, button, nullptr);
    }

    if (slider && slider->enabled()) {
        const bool can = v.interactable && slider->IsInteractable();
        const bool vertical =
            slider->direction == SliderDirection::BottomToTop || slider->direction == SliderDirection::TopToBottom;
        const bool reversed =
            slider->direction == SliderDirection::RightToLeft || slider->direction == SliderDirection::TopToBottom;
        float t = slider->normalizedValue();
        // From here t is measured from the left or from the bottom, whatever the direction. A
        // right-to-left slider at 0.25 gets t = 0.75: the handle sits three quarters across and
        // the fill runs from there to the right edge.
        if (reversed) t = 1 - t;
        const float thick = std::max(4.0f, (vertical ? w : h) * 0.35f);
        const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
        const ImU32 track = ToImColor(Color{0.1f, 0.1f, 0.12f, 0.75f}, v.alpha);
        const ImU32 fill = ToImColor(Color{0.98f, 0.70f, 0.12f, can ? 1.0f : 0.5f}, v.alpha);
        ImVec2 handle;
        if (vertical) {
            dl->AddRectFilled(ImVec2(c.x - thick * 0.5f, p0.y), ImVec2(c.x + thick * 0.5f, p1.y), track, thick * 0.5f);
            // Screen y grows downwards, so a larger t moves the handle up from the bottom edge.
            const float y = p1.y - h * t;
            dl->AddRectFilled(ImVec2(c.x - thick * 0.5f, reversed ? p0.y : y),
                              ImVec2(c.x + thick * 0.5f, reversed ? y : p1.y), fill, thick * 0.5f);
            handle = ImVec2(c.x, y);
        } else {
            dl->AddRectFilled(ImVec2(p0.x, c.y - thick * 0.5f), ImVec2(p1.x, c.y + thick * 0.5f), track, thick * 0.5f);
            const float x = p0.x + w * t;
            dl->AddRectFilled(ImVec2(reversed ? x : p0.x, c.y - thick * 0.5f),
                              ImVec2(reversed ? p1.x : x, c.y + thick * 0.5f), fill, thick * 0.5f);
            handle = ImVec2(x, c.y);
        }
        dl->AddCircleFilled(handle, thick * 1.1f, ToImColor(Color::white, v.alpha));
        PushHit(Hit{Rect{p0.x, p0.y, w, h}, nullptr, can ? slider : nullptr, nullptr}, v.clip);
        if (can) AddFocusable(v, Rect{p0.x, p0.y, w, h}, nullptr, slider);
    }

    if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
        const bool bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
        const float size = static_cast<float>(std::max(1, text->fontSize)) * scale_;
        // The headline font is chosen by the size in pixels after scaling, so the same bold text
        // may change font with the window's scale. Text that is not bold stays with the regular
        // font at any size.
        ImFont* font = bold ? (size >= kHeadlineFrom ? headline_ : bold_) : regular_;
        const char* begin = text->text.c_str();
        const char* end = begin + text->text.size();
        // Kept at 1 or more because ImGui takes a wrap width of 0 as no wrapping at all.
        const float wrap = std::max(1.0f, w);
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
        const int a = static_cast<int>(text->alignment);
        // The same three by three grid as in DrawLabels: 7 gives column 1 and row 2, centred along
        // the bottom.
        const int col = a % 3, row = a / 3;
        const float x = col == 0 ? p0.x : col == 1 ? (p0.x + p1.x - ts.x) * 0.5f : p1.x - ts.x;
        const float y = row == 0 ? p0.y : row == 1 ? (p0.y + p1.y - ts.y) * 0.5f : p1.y - ts.y;
        dl->AddText(font, size, ImVec2(x, y), ToImColor(text->color, v.alpha), begin, end, wrap);
    }
    dl->PopClipRect();

    // Children: a scroll view clips them to itself and moves its content.
    Visit child = v;
    ScrollRect* scroll = object.GetComponent<ScrollRect>();
    if (scroll && scroll->enabled()) {
        // Intersected with the clip already in force, so a scroll view inside another cannot show
        // outside the outer one.
        child.clip = ImVec4(std::max(v.clip.x, p0.x), std::max(v.clip.y, p0.y), std::min(v.clip.z, p1.x),
                            std::min(v.clip.w, p1.y));
        // Recorded before the children, so the hits of the rows inside come later in the list than
        // the view that holds them. It uses the outer clip, as the view itself is not cut by its
        // own viewport.
        PushHit(Hit{Rect{p0.x, p0.y, w, h}, nullptr, nullptr, scroll}, v.clip);
    }
    if (scroll && scroll->enabled()) {
        // Passed down until the object whose RectTransform is the view's content takes it up,
        // which may be deeper than a direct child. The viewport stays in canvas units, like the
        // content it is compared with.
        child.scroll = scroll;
        child.scrollViewport = v.rect;
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) DrawCanvasTree(t.GetChild(i)->gameObject(), child);
}

void UiRenderer::PushHit(Hit hit, const ImVec4& clip) {
    // Only the part that shows takes presses: a list's rows scrolled out of view are not under the pointer.
    const float x0 = std::max(hit.rect.x, clip.x), y0 = std::max(hit.rect.y, clip.y);
    const float x1 = std::min(hit.rect.x + hit.rect.width, clip.z), y1 = std::min(hit.rect.y + hit.rect.height, clip.w);
    // Drops a hit with no visible area, including one that merely touches the clip's edge. A row
    // from y 90 to 130 in a clip ending at 100 is kept with a height of 10.
    if (x1 <= x0 || y1 <= y0) return;
    hit.rect = Rect{x0, y0, x1 - x0, y1 - y0};
    hits_.push_back(hit);
}

void UiRenderer::AddFocusable(const Visit& v, const Rect& screenRect, Button* button, Slider* slider) {
    if (!v.screen) return;  // outside every screen: the driving controls
    FocusItem item;
    item.rect = screenRect;
    item.button = button;
    item.slider = slider;
    // The scroll view's rectangles and canvasRect are in canvas units, while item.rect is in
    // screen pixels; the two must not be mixed. Outside a scroll view these fields keep their
    // defaults.
    if (v.within) {
        item.scroll = v.within;
        item.viewport = v.withinViewport;
        item.content = v.withinContent;
        item.canvasRect = v.rect;
    }
    focusable_.emplace_back(v.screen, std::move(item));
}
