/*
 * Runs one UI frame on Dear ImGui and turns pointer and navigation input into widget actions.
 * ProcessEvent gathers pointer changes between frames; Draw then rebuilds the press areas in hits_
 * and the focus candidates while the canvases are drawn, and HandlePointer settles the gathered
 * input against those fresh areas. WidgetAt, asked between frames, answers from the areas of the
 * last frame. An advert or the mediation debugger takes precedence over the screens in drawing,
 * pointer and navigation alike. Init must succeed first, as drawing and events do nothing before
 * it.
 */
#include "app/desktop/UiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "app/desktop/UiDraw.h"
#include "app/desktop/UiLayout.h"
#include "app/desktop/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScreen.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/MediationService.h"
#include "sdk/ads/Toast.h"

using uidraw::kBakedFontSize;
using uidraw::kBakedHeadlineSize;

namespace {

/// Latin-1 and the punctuation block (dashes, curly quotes, the ellipsis) that game texts use.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};
// Both tables are pairs of first and last code point ended by 0. ImGui keeps the pointer until it
// builds the atlas, so they must outlive Init. A glyph at 96 px takes about nine times the atlas
// area of one at 32, which makes each range added here costly.
const ImWchar kHeadlineGlyphs[] = {0x0020, 0x00FF, 0};

ImFont* LoadFont(ImGuiIO& io, const char* path, float size = kBakedFontSize, const ImWchar* glyphs = kGlyphs) {
    // ImGui asserts on a font file it cannot open, so a missing one is caught here and null lets
    // Init choose a substitute.
    if (!std::filesystem::exists(path)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path, size, nullptr, glyphs);
}

}  // namespace

// ready_ is set only when all of Init worked; a failed Init has already undone its own steps. The
// back ends go before the context they are attached to.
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
    // Bold falls back to regular and headline to bold, so after this chain drawing code finds a
    // font in all three pointers.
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
        // Undo in reverse order of starting: the SDL back end is up by now, the OpenGL one is not.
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
            // The two went-flags stay set until HandlePointer reads them, so a quick press and
            // release within one frame both count, though pointerDown_ is already false again.
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pointerDown_ = true;
                pointerWentDown_ = true;
            } else {
                pointerDown_ = false;
                pointerWentUp_ = true;
            }
            break;
        // Adds up, as several wheel events can arrive before the next frame.
        case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(event.wheel.y); break;
        case SDL_WINDOWEVENT:
            // The root clip starts at 0, so -1 lies outside the screen and a pointer that has left
            // hovers over nothing.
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

// hits_ holds plain pointers to widgets of the old scene, so it must not outlive them. Dropping
// the press keeps a button held across the change from finishing as a click in the next scene.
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
    // Both back ends must start their frame first: the SDL one fills in the DisplaySize read
    // below.
    ImGui::NewFrame();

    const Screen& screen = world.Service<Screen>();
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works in window points; on high-DPI screens the drawable has more pixels.
    const float pointsW = io.DisplaySize.x > 0 ? io.DisplaySize.x : static_cast<float>(screen.width);
    const float pointsH = io.DisplaySize.y > 0 ? io.DisplaySize.y : static_cast<float>(screen.height);
    // The scale is taken in window points, the unit SDL reports the pointer in, so press areas and
    // pointer agree. A window of 1600 by 900 points gives 1.25 and a canvas height of 720.
    scale_ = CanvasScale(static_cast<int>(pointsW), static_cast<int>(pointsH));
    canvasHeight_ = pointsH / scale_;
    hits_.clear();
    textureRects_.clear();

    // A shown advert covers the whole screen and takes every press, as on a phone; the
    // mediation debugger sits over the screens likewise. The focus waits under them.
    AdsServices* ads = world.FindService<AdsServices>();
    // Kept for WidgetAt, which is asked between frames and has no world to look in.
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
    world.Each<Canvas>([&canvases](Canvas* c) {
        if (!c->isActiveAndEnabled() || c->renderMode == RenderMode::WorldSpace) return;
        // A canvas inside another draws as part of that one's tree.
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) return;
        canvases.push_back(c);
    });
    // Being stable, the sort leaves canvases of equal sortingOrder in the order Each visited them,
    // so they do not swap from frame to frame while that order holds.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Both are filled again as the trees are drawn, so they must be reset before the loop.
    focusable_.clear();
    openScreen_ = nullptr;
    for (Canvas* c : canvases) {
        c->scaleFactor = scale_;
        Visit root;
        // The canvas is at least 1280 by 720 units at ordinary window sizes, and longer on the
        // side with room to spare: 2560 by 1080 points scale by 1.5 to about 1707 by 720.
        root.rect = Rect{0, 0, pointsW / scale_, canvasHeight_};
        root.clip = ImVec4(0, 0, pointsW, pointsH);
        DrawCanvasTree(c->gameObject(), root);
    }
    DrawMiniMaps(world);
    DrawLabels(world);
    if (!interactive) {
        // Under the debugger: drawn, but neither pressed nor focused.
        hits_.clear();
        // Leaving before focus_.Update keeps the focus on its widget for when the debugger closes.
        return;
    }
    // The open screen's own widgets take the focus; those of screens under it do not.
    std::vector<FocusItem> items;
    for (auto& [screen, item] : focusable_)
        if (screen && screen == openScreen_) items.push_back(std::move(item));
    focusable_.clear();
    // Also called with no screen or an empty list, so the navigator learns that there is nothing
    // left to focus.
    focus_.Update(openScreen_, std::move(items));
    DrawFocus();
    HandlePointer();
}

void UiRenderer::DrawFocus() {
    const FocusItem* f = focus_.focused();
    if (!f) return;
    // The foreground list lies above ImGui's windows and background list.
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float pad = 4 * scale_;
    const ImVec2 a(f->rect.x - pad, f->rect.y - pad);
    const ImVec2 b(f->rect.x + f->rect.width + pad, f->rect.y + f->rect.height + pad);
    // The cap keeps small widgets from getting a ring that is nearly a circle: 20 px high gives a
    // radius of 6, not 10, at scale 1.
    const float rounding = std::min(10.0f * scale_, std::min(b.x - a.x, b.y - a.y) * 0.3f);
    // A dark edge round a bright ring: it shows on light and dark buttons alike.
    dl->AddRect(a, b, IM_COL32(20, 16, 0, 200), rounding, 0, 7 * scale_);
    // Four units over the seven of the dark line leave 1.5 dark on either side.
    dl->AddRect(a, b, IM_COL32(255, 222, 40, 255), rounding, 0, 4 * scale_);
}

// Asks the services afresh, where modal_ holds the answer as of the last frame drawn.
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
    // Directions go first, then Press; whatever remains is treated as Back.
    if (const auto dir = DirectionOf(command)) return focus_.Move(*dir);
    if (command == NavCommand::Press) return focus_.Press();
    return focus_.Back();
}

void UiRenderer::HandlePointer() {
    const ImVec2 m(pointerX_, pointerY_);
    const auto inside = [&](const Rect& r) {
        return m.x >= r.x && m.x < r.x + r.width && m.y >= r.y && m.y < r.y + r.height;
    };
    const Hit* top = nullptr;
    // Later hits were drawn on top, so searching from the end finds the one the player sees.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (inside(it->rect)) {
            top = &*it;
            break;
        }
    // Searched apart from top, because a button inside a scroll view covers it yet the wheel must
    // still scroll the view.
    const Hit* scrollUnder = nullptr;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->scroll && inside(it->rect)) {
            scrollUnder = &*it;
            break;
        }
    // Read and cleared in one step, so each press, release and wheel turn acts in one frame only.
    const bool wentDown = std::exchange(pointerWentDown_, false);
    const bool wentUp = std::exchange(pointerWentUp_, false);
    const float wheel = std::exchange(wheel_, 0.0f);

    if (wentDown) {
        pressing_ = top != nullptr;
        pressedButton_ = top ? top->button : nullptr;
        pressedSlider_ = top ? top->slider : nullptr;
        const bool onControl = top && (top->button || top->slider);
        // A press on a button or slider does not also drag the view behind it.
        pressedScroll_ = !onControl && scrollUnder ? scrollUnder->scroll : nullptr;
        pressedRect_ = top ? top->rect : Rect{};
        if (pressedScroll_.get()) pressedRect_ = scrollUnder->rect;
        lastDragX_ = m.x;
        lastDragY_ = m.y;
    }
    // wentUp lets the last movement count when the button came up before this frame.
    if (pressing_ && (pointerDown_ || wentUp)) {
        if (Slider* s = pressedSlider_.get()) {
            const Rect& r = pressedRect_;
            const bool vertical =
                s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
            // Screen y grows downwards, so a vertical slider is measured from its bottom edge. For
            // a track from y 100 to 300 with the pointer at 150, t is 0.75, or 0.25 after the flip
            // for TopToBottom.
            float t = vertical ? (r.y + r.height - m.y) / std::max(1.0f, r.height) : (m.x - r.x) / std::max(1.0f, r.width);
            if (s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom) t = 1 - t;
            s->Drag(s->minValue() + Mathf::Clamp01(t) * (s->maxValue() - s->minValue()));
        }
        if (ScrollRect* sr = pressedScroll_.get()) {
            // The content follows the pointer: dragging right lowers the horizontal position,
            // dragging down raises the vertical one, where 1 is the top. A drag of 40 px in a view
            // 400 high changes it by 0.1, whatever the content's length.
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
            // The focus moves first, so b is not touched again after its click has run.
            focus_.FocusOn(b);
            b->Press();
        }
        // Unlike a button, a slider takes the focus wherever the pointer came up.
        if (Slider* sl = pressedSlider_.get()) focus_.FocusOn(sl);
        pressing_ = false;
        pressedButton_.reset();
        pressedSlider_.reset();
        pressedScroll_.reset();
    }
    if (wheel != 0 && scrollUnder) {
        ScrollRect* sr = scrollUnder->scroll;
        // One wheel step moves a tenth of the range. A view that scrolls both ways takes the wheel
        // vertically only.
        if (sr->vertical) sr->SetVerticalNormalizedPosition(sr->verticalNormalizedPosition() + wheel * 0.1f);
        else if (sr->horizontal) sr->SetHorizontalNormalizedPosition(sr->horizontalNormalizedPosition() - wheel * 0.1f);
    }
}
