#include "app/desktop/UiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "app/desktop/Renderer.h"
#include "app/desktop/UiLayout.h"
#include "app/desktop/Window.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "sdk/minimap/MapItem.h"
#include "engine/render/LineRenderer.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/MediationService.h"

namespace {

/// Size the fonts are baked at (pixels); texts scale from it.
constexpr float kBakedFontSize = 32;

ImU32 ToImColor(Color c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b),
                                                 Mathf::Clamp01(c.a * alpha)));
}

/// Latin-1 and the punctuation block (dashes, curly quotes, the ellipsis) that game texts use.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};

/// Headlines (titles of 48 px and more) draw from a bigger bake, so they stay sharp.
constexpr float kBakedHeadlineSize = 96;
constexpr float kHeadlineFrom = 48;
const ImWchar kHeadlineGlyphs[] = {0x0020, 0x00FF, 0};

ImFont* LoadFont(ImGuiIO& io, const char* path, float size = kBakedFontSize, const ImWchar* glyphs = kGlyphs) {
    if (!std::filesystem::exists(path)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path, size, nullptr, glyphs);
}

/// Radial fills start at the bottom (0), right (1), top (2) or left (3); angles are
/// screen radians, y down, so "up" is -π/2.
float RadialStart(int origin) {
    switch (origin & 3) {
        case 0: return Mathf::PI * 0.5f;
        case 1: return 0.0f;
        case 2: return -Mathf::PI * 0.5f;
        default: return Mathf::PI;
    }
}

}  // namespace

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

UiRenderer::~UiRenderer() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::Init(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ours lives in ImGui windows
    io.LogFilename = nullptr;
    regular_ = LoadFont(io, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    bold_ = LoadFont(io, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!regular_) {
        ImFontConfig cfg;
        cfg.SizePixels = kBakedFontSize;
        regular_ = io.Fonts->AddFontDefault(&cfg);
    }
    if (!bold_) bold_ = regular_;
    headline_ = LoadFont(io, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", kBakedHeadlineSize,
                         kHeadlineGlyphs);
    if (!headline_) headline_ = bold_;
    if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.glContext())) {
        error = "Dear ImGui: the SDL back end did not start";
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui: the OpenGL back end did not start";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    if (!ready_) return;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Our own record of the pointer: it holds without window focus (virtual displays) and
    // keeps a press and release that land between two frames.
    switch (event.type) {
        case SDL_MOUSEMOTION:
            pointerX_ = static_cast<float>(event.motion.x);
            pointerY_ = static_cast<float>(event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointerX_ = static_cast<float>(event.button.x);
            pointerY_ = static_cast<float>(event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pointerDown_ = true;
                pointerWentDown_ = true;
            } else {
                pointerDown_ = false;
                pointerWentUp_ = true;
            }
            break;
        case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(event.wheel.y); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerX_ = pointerY_ = -1;
            break;
        default: break;
    }
}

bool UiRenderer::WidgetAt(float x, float y) const {
    if (modal_) return true;  // an advert or the debugger covers the whole screen
    for (const Hit& h : hits_)
        if (x >= h.rect.x && x < h.rect.x + h.rect.width && y >= h.rect.y && y < h.rect.y + h.rect.height)
            return true;
    return false;
}

void UiRenderer::OnSceneUnloaded(World& /*world*/) {
    pressedButton_.reset();
    pressedSlider_.reset();
    pressedScroll_.reset();
    pressing_ = false;
    hits_.clear();
}

void UiRenderer::Draw(World& world) {
    if (!ready_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const Screen& screen = world.Service<Screen>();
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works in window points; on high-DPI screens the drawable has more pixels.
    const float pointsW = io.DisplaySize.x > 0 ? io.DisplaySize.x : static_cast<float>(screen.width);
    const float pointsH = io.DisplaySize.y > 0 ? io.DisplaySize.y : static_cast<float>(screen.height);
    scale_ = CanvasScale(static_cast<int>(pointsW), static_cast<int>(pointsH));
    canvasHeight_ = pointsH / scale_;
    hits_.clear();
    textureRects_.clear();

    // A shown advert covers the whole screen and takes every press, as on a phone; the
    // mediation debugger sits over the screens likewise. The focus waits under them.
    AdsServices* ads = world.FindService<AdsServices>();
    modal_ = ads && (ads->overlay().showing() || ads->mediation().mediationDebuggerShown());
    if (ads && ads->overlay().showing()) {
        DrawAdvert(ads->overlay(), pointsW, pointsH);
    } else if (ads && ads->mediation().mediationDebuggerShown()) {
        DrawScreens(world, pointsW, pointsH, false);
        DrawMediationDebugger(ads->mediation(), pointsW, pointsH);
    } else {
        DrawScreens(world, pointsW, pointsH, true);
    }
    if (const Toast* toast = world.FindService<Toast>()) DrawToast(*toast, pointsW, pointsH);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawScreens(World& world, float pointsW, float pointsH, bool interactive) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || c->renderMode == RenderMode::WorldSpace) continue;
        // A canvas inside another draws as part of that one's tree.
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    focusable_.clear();
    openScreen_ = nullptr;
    for (Canvas* c : canvases) {
        c->scaleFactor = scale_;
        Visit root;
        root.rect = Rect{0, 0, pointsW / scale_, canvasHeight_};
        root.clip = ImVec4(0, 0, pointsW, pointsH);
        DrawCanvasTree(c->gameObject(), root);
    }
    DrawMiniMaps(world);
    DrawLabels(world);
    if (!interactive) {
        // Under the debugger: drawn, but neither pressed nor focused.
        hits_.clear();
        return;
    }
    // The open screen's own widgets take the focus; those of screens under it do not.
    std::vector<FocusItem> items;
    for (auto& [screen, item] : focusable_)
        if (screen && screen == openScreen_) items.push_back(std::move(item));
    focusable_.clear();
    focus_.Update(openScreen_, std::move(items));
    DrawFocus();
    HandlePointer();
}

void UiRenderer::DrawFocus() {
    const FocusItem* f = focus_.focused();
    if (!f) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float pad = 4 * scale_;
    const ImVec2 a(f->rect.x - pad, f->rect.y - pad);
    const ImVec2 b(f->rect.x + f->rect.width + pad, f->rect.y + f->rect.height + pad);
    const float rounding = std::min(10.0f * scale_, std::min(b.x - a.x, b.y - a.y) * 0.3f);
    // A dark edge round a bright ring: it shows on light and dark buttons alike.
    dl->AddRect(a, b, IM_COL32(20, 16, 0, 200), rounding, 0, 7 * scale_);
    dl->AddRect(a, b, IM_COL32(255, 222, 40, 255), rounding, 0, 4 * scale_);
}

bool UiRenderer::Covered(World& world) const {
    AdsServices* ads = world.FindService<AdsServices>();
    return ads && (ads->overlay().showing() || ads->mediation().mediationDebuggerShown());
}

bool UiRenderer::TakesNavigation(World& world) const { return Covered(world) || focus_.active(); }

bool UiRenderer::Navigate(World& world, NavCommand command) {
    if (AdsServices* ads = world.FindService<AdsServices>()) {
        // The advert's close button answers Esc and Return once it works; arrows do nothing.
        if (ads->overlay().showing())
            return (command == NavCommand::Back || command == NavCommand::Press) && ads->overlay().Close();
        if (ads->mediation().mediationDebuggerShown()) {
            if (command != NavCommand::Back && command != NavCommand::Press) return false;
            ads->mediation().CloseMediationDebugger();
            return true;
        }
    }
    if (const auto dir = DirectionOf(command)) return focus_.Move(*dir);
    if (command == NavCommand::Press) return focus_.Press();
    return focus_.Back();
}

void UiRenderer::DrawAdvert(AdOverlay& overlay, float pointsW, float pointsH) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(pointsW, pointsH), IM_COL32(18, 22, 30, 255));
    const AdOverlayInfo& info = overlay.info();
    const std::string title = "Advert" + (info.networkName.empty() ? std::string() : " - " + info.networkName);
    const float big = ImGui::GetFontSize() * 2.0f;
    const ImVec2 titleSize = ImGui::GetFont()->CalcTextSizeA(big, FLT_MAX, 0, title.c_str());
    dl->AddText(ImGui::GetFont(), big, ImVec2((pointsW - titleSize.x) * 0.5f, pointsH * 0.4f),
                IM_COL32(235, 235, 235, 255), title.c_str());
    const int left = static_cast<int>(std::ceil(overlay.secondsLeft()));
    const std::string count = left > 0 ? std::to_string(left) + " s" : "done";
    const ImVec2 countSize = ImGui::CalcTextSize(count.c_str());
    dl->AddText(ImVec2((pointsW - countSize.x) * 0.5f, pointsH * 0.4f + big * 1.5f), IM_COL32(200, 200, 200, 255),
                count.c_str());

    // The close button, top right: greyed with its countdown until it works.
    const float size = 44.0f;
    const ImVec2 a(pointsW - size - 16, 16), b(pointsW - 16, 16 + size);
    const bool enabled = overlay.closeEnabled();
    dl->AddRectFilled(a, b, enabled ? IM_COL32(240, 240, 240, 255) : IM_COL32(90, 90, 90, 255), 6);
    const std::string mark = enabled ? "X" : std::to_string(static_cast<int>(std::ceil(overlay.secondsUntilClose())));
    const ImVec2 markSize = ImGui::CalcTextSize(mark.c_str());
    dl->AddText(ImVec2(a.x + (size - markSize.x) * 0.5f, a.y + (size - markSize.y) * 0.5f), IM_COL32(20, 20, 20, 255),
                mark.c_str());

    std::exchange(pointerWentDown_, false);
    const bool released = std::exchange(pointerWentUp_, false);
    wheel_ = 0;
    if (!released) return;
    const bool onClose = pointerX_ >= a.x && pointerX_ <= b.x && pointerY_ >= a.y && pointerY_ <= b.y;
    if (onClose) overlay.Close();
    else overlay.Click();
}

void UiRenderer::DrawMediationDebugger(MediationService& mediation, float pointsW, float pointsH) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(pointsW, pointsH), IM_COL32(0, 0, 0, 150));
    const float k = scale_;
    const ImVec2 a(std::max(20.0f, (pointsW - 900 * k) * 0.5f), std::max(20.0f, (pointsH - 560 * k) * 0.5f));
    const ImVec2 b(pointsW - a.x, pointsH - a.y);
    dl->AddRectFilled(a, b, IM_COL32(28, 32, 40, 255), 12 * k);
    dl->AddRect(a, b, IM_COL32(120, 130, 150, 255), 12 * k, 0, 2 * k);

    ImFont* title = bold_ ? bold_ : ImGui::GetFont();
    const float big = 30 * k, text = 20 * k, pad = 24 * k;
    dl->AddText(title, big, ImVec2(a.x + pad, a.y + pad), IM_COL32(240, 240, 240, 255), "Mediation Debugger");
    const std::string status = mediation.IsInitialized() ? "SDK initialised" : "SDK not initialised";
    dl->AddText(regular_, text, ImVec2(a.x + pad, a.y + pad + big * 1.2f),
                mediation.IsInitialized() ? IM_COL32(120, 220, 130, 255) : IM_COL32(240, 170, 80, 255),
                status.c_str());

    // The close button, top right; Esc, Return, pad B and A press it too.
    const float cw = 120 * k, ch = 48 * k;
    const ImVec2 c0(b.x - pad - cw, a.y + pad), c1(b.x - pad, a.y + pad + ch);
    dl->AddRectFilled(c0, c1, IM_COL32(230, 230, 230, 255), 8 * k);
    const ImVec2 closeSize = regular_->CalcTextSizeA(text, FLT_MAX, 0, "Close");
    dl->AddText(regular_, text, ImVec2((c0.x + c1.x - closeSize.x) * 0.5f, (c0.y + c1.y - closeSize.y) * 0.5f),
                IM_COL32(20, 20, 20, 255), "Close");
    dl->AddRect(ImVec2(c0.x - 4 * k, c0.y - 4 * k), ImVec2(c1.x + 4 * k, c1.y + 4 * k), IM_COL32(255, 222, 40, 255),
                10 * k, 0, 4 * k);

    // One row per ad unit: its format, its unit id and what it is doing.
    // Room for a placeholder unit id ("ENTER_BANNER_AD_UNIT_ID_HERE") before the state.
    const float col1 = a.x + pad, col2 = a.x + pad + 170 * k, col3 = a.x + pad + 560 * k;
    float y = a.y + pad + big * 1.2f + text * 2.2f;
    const float rowH = text * 1.6f;
    dl->AddText(title, text, ImVec2(col1, y), IM_COL32(170, 180, 200, 255), "Format");
    dl->AddText(title, text, ImVec2(col2, y), IM_COL32(170, 180, 200, 255), "Ad unit");
    dl->AddText(title, text, ImVec2(col3, y), IM_COL32(170, 180, 200, 255), "State");
    y += rowH;
    const std::vector<MediationDebuggerRow> rows = mediation.DebuggerRows();
    if (rows.empty()) dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(200, 200, 200, 255), "No ad units asked for yet.");
    size_t shown = 0;
    for (const MediationDebuggerRow& r : rows) {
        if (y + rowH * 2 > b.y - pad && shown + 1 < rows.size()) break;
        const ImU32 stateColor = r.state == "ready" || r.state == "loaded, hidden" || r.state == "shown"
                                     ? IM_COL32(120, 220, 130, 255)
                                 : r.state == "load failed" ? IM_COL32(240, 110, 100, 255)
                                                            : IM_COL32(235, 210, 110, 255);
        dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(230, 230, 230, 255), AdFormatText(r.kind));
        dl->AddText(regular_, text, ImVec2(col2, y), IM_COL32(230, 230, 230, 255), r.adUnitId.c_str());
        dl->AddText(regular_, text, ImVec2(col3, y), stateColor, r.state.c_str());
        y += rowH;
        ++shown;
    }
    if (shown < rows.size()) {
        const std::string more = "and " + std::to_string(rows.size() - shown) + " more";
        dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(170, 180, 200, 255), more.c_str());
    }

    // It takes every press: the close button closes it, the rest goes nowhere.
    std::exchange(pointerWentDown_, false);
    const bool released = std::exchange(pointerWentUp_, false);
    wheel_ = 0;
    pressing_ = false;
    pressedButton_.reset();
    pressedSlider_.reset();
    pressedScroll_.reset();
    if (released && pointerX_ >= c0.x && pointerX_ <= c1.x && pointerY_ >= c0.y && pointerY_ <= c1.y)
        mediation.CloseMediationDebugger();
}

void UiRenderer::DrawToast(const Toast& toast, float pointsW, float pointsH) {
    const ToastMessage* m = toast.Current();
    if (!m) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(m->text.c_str());
    const ImVec2 pad(18, 10);
    const ImVec2 a((pointsW - size.x) * 0.5f - pad.x, pointsH * 0.82f - pad.y);
    const ImVec2 b(a.x + size.x + 2 * pad.x, a.y + size.y + 2 * pad.y);
    dl->AddRectFilled(a, b, IM_COL32(30, 30, 30, 220), size.y);
    dl->AddText(ImVec2(a.x + pad.x, a.y + pad.y), IM_COL32(255, 255, 255, 255), m->text.c_str());
}

void UiRenderer::DrawCanvasTree(GameObject& object, const Visit& parent) {
    if (!object.activeInHierarchy()) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    Visit v = parent;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        v.rect = LayoutRect(*rt, parent.rect);
        const Vector3 s = object.transform().localScale();
        if (s.x != 1 || s.y != 1) v.rect = ScaleAboutPivot(v.rect, rt->pivot, {s.x, s.y});
    }
    // A scroll view's content sits where its scroll position puts it.
    if (parent.scroll && parent.scroll->content.get() &&
        parent.scroll->content.get() == object.GetComponent<RectTransform>()) {
        const Vector2 off = ScrollOffset(parent.scrollViewport, v.rect, parent.scroll->normalizedPosition(),
                                         parent.scroll->horizontal, parent.scroll->vertical);
        v.rect.x += off.x;
        v.rect.y += off.y;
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
        v.alpha *= Mathf::Clamp01(g->alpha);
        if (!g->interactable || !g->blocksRaycasts) v.interactable = false;
    }

    const auto toScreen = [&](const Rect& r) {
        return ImVec4(r.x * scale_, (canvasHeight_ - r.y - r.height) * scale_, (r.x + r.width) * scale_,
                      (canvasHeight_ - r.y) * scale_);
    };
    const ImVec4 box = toScreen(v.rect);
    const ImVec2 p0(box.x, box.y), p1(box.z, box.w);
    const float w = p1.x - p0.x, h = p1.y - p0.y;
    dl->PushClipRect(ImVec2(v.clip.x, v.clip.y), ImVec2(v.clip.z, v.clip.w), true);

    Button* button = object.GetComponent<Button>();
    Slider* slider = object.GetComponent<Slider>();
    if (const Image* img = object.GetComponent<Image>(); img && img->enabled() && !slider) {
        const ImU32 col = ToImColor(img->color, v.alpha);
        const float rounding = std::min(8.0f * scale_, std::min(w, h) * 0.25f);
        GLuint texture = 0;
        if (img->sprite) texture = renderer_.TextureNamed(img->sprite->texture);
        if (texture) textureRects_.emplace_back(img->sprite->texture, Rect{p0.x, p0.y, w, h});
        if (img->type == ImageType::Filled &&
            (img->fillMethod == FillMethod::Horizontal || img->fillMethod == FillMethod::Vertical)) {
            const ImVec4 f = toScreen(FillRect(v.rect, img->fillMethod, img->fillOrigin, img->fillAmount()));
            dl->AddRectFilled(ImVec2(f.x, f.y), ImVec2(f.z, f.w), col, rounding);
        } else if (img->type == ImageType::Filled) {
            // Radial fills as a pie from the origin side, clipped to the image.
            const float sweepOf = img->fillMethod == FillMethod::Radial90 ? 0.5f * Mathf::PI
                                  : img->fillMethod == FillMethod::Radial180 ? Mathf::PI : 2.0f * Mathf::PI;
            const float sweep = sweepOf * img->fillAmount();
            const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
            const float r = std::sqrt(w * w + h * h) * 0.5f;
            const float a0 = RadialStart(img->fillOrigin);
            const float dir = img->fillClockwise ? 1.0f : -1.0f;
            const int steps = std::max(1, static_cast<int>(sweep / (Mathf::PI / 32.0f)));
            dl->PushClipRect(p0, p1, true);
            for (int i = 0; i < steps && sweep > 0; ++i) {
                const float t0 = a0 + dir * sweep * static_cast<float>(i) / static_cast<float>(steps);
                const float t1 = a0 + dir * sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
                dl->AddTriangleFilled(c, ImVec2(c.x + std::cos(t0) * r, c.y + std::sin(t0) * r),
                                      ImVec2(c.x + std::cos(t1) * r, c.y + std::sin(t1) * r), col);
            }
            dl->PopClipRect();
        } else if (texture) {
            // Render textures are drawn bottom-up: flip them.
            dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), p0, p1, ImVec2(0, 1),
                                ImVec2(1, 0), col, rounding);
        } else if ((col >> IM_COL32_A_SHIFT) != 0) {
            dl->AddRectFilled(p0, p1, col, rounding);
        }
        if (img->raycastTarget && !button) PushHit(Hit{Rect{p0.x, p0.y, w, h}, nullptr, nullptr, nullptr}, v.clip);
    }

    if (button) {
        const bool can = v.interactable && button->IsInteractable();
        const ImVec2 m(pointerX_, pointerY_);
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
        if (reversed) t = 1 - t;
        const float thick = std::max(4.0f, (vertical ? w : h) * 0.35f);
        const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
        const ImU32 track = ToImColor(Color{0.1f, 0.1f, 0.12f, 0.75f}, v.alpha);
        const ImU32 fill = ToImColor(Color{0.98f, 0.70f, 0.12f, can ? 1.0f : 0.5f}, v.alpha);
        ImVec2 handle;
        if (vertical) {
            dl->AddRectFilled(ImVec2(c.x - thick * 0.5f, p0.y), ImVec2(c.x + thick * 0.5f, p1.y), track, thick * 0.5f);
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
        ImFont* font = bold ? (size >= kHeadlineFrom ? headline_ : bold_) : regular_;
        const char* begin = text->text.c_str();
        const char* end = begin + text->text.size();
        const float wrap = std::max(1.0f, w);
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
        const int a = static_cast<int>(text->alignment);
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
        child.clip = ImVec4(std::max(v.clip.x, p0.x), std::max(v.clip.y, p0.y), std::min(v.clip.z, p1.x),
                            std::min(v.clip.w, p1.y));
        PushHit(Hit{Rect{p0.x, p0.y, w, h}, nullptr, nullptr, scroll}, v.clip);
    }
    if (scroll && scroll->enabled()) {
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
    if (v.within) {
        item.scroll = v.within;
        item.viewport = v.withinViewport;
        item.content = v.withinContent;
        item.canvasRect = v.rect;
    }
    focusable_.emplace_back(v.screen, std::move(item));
}

void UiRenderer::DrawMiniMaps(World& world) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    for (const MiniMap* map : world.FindObjectsOfType<MiniMap>()) {
        if (!map->isActiveAndEnabled() || map->mapSize <= 0) continue;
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
            dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), ToImColor(rc, 1), 0, 3.5f * scale_);
        }
        for (const MapItemView& item : map->visibleItems()) {
            if (!item.item) continue;
            const ImVec2 p = toScreen(item.position);
            const float r = std::max(3.0f, item.item->size * k * 0.5f);
            const ImU32 col = ToImColor(item.item->color, 1);
            if (item.item->rotateWithObject) {
                // An arrow pointing along the heading, clockwise from map-up.
                const float a = item.rotation * Mathf::Deg2Rad;
                const auto turn = [&](float x, float y) {
                    return ImVec2(p.x + x * std::cos(a) - y * std::sin(a), p.y + x * std::sin(a) + y * std::cos(a));
                };
                dl->AddTriangleFilled(turn(0, -r * 1.2f), turn(r * 0.8f, r * 0.9f), turn(-r * 0.8f, r * 0.9f), col);
            } else {
                dl->AddCircleFilled(p, r, col);
                dl->AddCircle(p, r, IM_COL32(0, 0, 0, 160), 0, 1.5f);
            }
        }
        dl->PopClipRect();
    }
}

void UiRenderer::DrawLabels(World& world) {
    const Gui* gui = world.FindService<Gui>();
    if (!gui) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const GuiLabel& l : gui->labels()) {
        const float size = static_cast<float>(l.style.fontSize > 0 ? l.style.fontSize : 14);
        const char* begin = l.text.c_str();
        const char* end = begin + l.text.size();
        const float wrap = l.rect.width > 0 ? l.rect.width : FLT_MAX;
        const ImVec2 ts = regular_->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
        const int a = static_cast<int>(l.style.alignment);
        const int col = a % 3, row = a / 3;
        const float x = col == 0 ? l.rect.x : col == 1 ? l.rect.x + (l.rect.width - ts.x) * 0.5f
                                                       : l.rect.x + l.rect.width - ts.x;
        const float y = row == 0 ? l.rect.y : row == 1 ? l.rect.y + (l.rect.height - ts.y) * 0.5f
                                                       : l.rect.y + l.rect.height - ts.y;
        dl->AddText(regular_, size, ImVec2(x, y), ToImColor(l.style.textColor, 1), begin, end,
                    l.rect.width > 0 ? l.rect.width : 0.0f);
    }
}

void UiRenderer::HandlePointer() {
    const ImVec2 m(pointerX_, pointerY_);
    const auto inside = [&](const Rect& r) {
        return m.x >= r.x && m.x < r.x + r.width && m.y >= r.y && m.y < r.y + r.height;
    };
    const Hit* top = nullptr;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (inside(it->rect)) {
            top = &*it;
            break;
        }
    const Hit* scrollUnder = nullptr;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->scroll && inside(it->rect)) {
            scrollUnder = &*it;
            break;
        }
    const bool wentDown = std::exchange(pointerWentDown_, false);
    const bool wentUp = std::exchange(pointerWentUp_, false);
    const float wheel = std::exchange(wheel_, 0.0f);

    if (wentDown) {
        pressing_ = top != nullptr;
        pressedButton_ = top ? top->button : nullptr;
        pressedSlider_ = top ? top->slider : nullptr;
        const bool onControl = top && (top->button || top->slider);
        pressedScroll_ = !onControl && scrollUnder ? scrollUnder->scroll : nullptr;
        pressedRect_ = top ? top->rect : Rect{};
        if (pressedScroll_.get()) pressedRect_ = scrollUnder->rect;
        lastDragX_ = m.x;
        lastDragY_ = m.y;
    }
    if (pressing_ && (pointerDown_ || wentUp)) {
        if (Slider* s = pressedSlider_.get()) {
            const Rect& r = pressedRect_;
            const bool vertical =
                s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
            float t = vertical ? (r.y + r.height - m.y) / std::max(1.0f, r.height) : (m.x - r.x) / std::max(1.0f, r.width);
            if (s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom) t = 1 - t;
            s->Drag(s->minValue() + Mathf::Clamp01(t) * (s->maxValue() - s->minValue()));
        }
        if (ScrollRect* sr = pressedScroll_.get()) {
            const float dx = m.x - lastDragX_, dy = m.y - lastDragY_;
            if (sr->horizontal && dx != 0)
                sr->SetHorizontalNormalizedPosition(sr->horizontalNormalizedPosition() -
                                                    dx / std::max(1.0f, pressedRect_.width));
            if (sr->vertical && dy != 0)
                sr->SetVerticalNormalizedPosition(sr->verticalNormalizedPosition() +
                                                  dy / std::max(1.0f, pressedRect_.height));
        }
        lastDragX_ = m.x;
        lastDragY_ = m.y;
    }
    if (wentUp && pressing_) {
        // Down and up on the same live, pressable button: that is a click.
        if (Button* b = pressedButton_.get(); b && top && top->button == b) {
            focus_.FocusOn(b);
            b->Press();
        }
        if (Slider* sl = pressedSlider_.get()) focus_.FocusOn(sl);
        pressing_ = false;
        pressedButton_.reset();
        pressedSlider_.reset();
        pressedScroll_.reset();
    }
    if (wheel != 0 && scrollUnder) {
        ScrollRect* sr = scrollUnder->scroll;
        if (sr->vertical) sr->SetVerticalNormalizedPosition(sr->verticalNormalizedPosition() + wheel * 0.1f);
        else if (sr->horizontal) sr->SetHorizontalNormalizedPosition(sr->horizontalNormalizedPosition() - wheel * 0.1f);
    }
}
