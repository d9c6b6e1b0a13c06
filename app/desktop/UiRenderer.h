#pragma once
// UiRenderer: draws every active Canvas with Dear ImGui after the world, and
// turns clicks, drags and the wheel into widget operations.
//
// Canvases draw in rising sortingOrder, each widget tree depth first, so
// children cover their parents. A 1280×720 layout is scaled to fit the window
// (Canvas::scaleFactor is set here). Images draw as tinted, rounded panels
// (filled ones show only their fill; an image whose sprite names a camera's
// render texture shows that texture), texts in their box and alignment,
// sliders as a track with a handle, scroll views clip and scroll their
// content. A button is pressed when the pointer goes down and up on it while
// it is interactable; a graphic that catches presses blocks widgets behind
// it. The immediate-mode labels (Gui) and the mini-map draw last.
//
// The keyboard and the pad reach the same widgets through the focus (see
// FocusNavigation.h): the open screen's focused widget wears a bright ring,
// and Navigate carries out the player's moves, presses and backs. A shown
// advert or the mediation debugger takes them first (their close button).

#include <string>
#include <vector>

#include "app/desktop/FocusNavigation.h"
#include "app/desktop/NavInput.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

union SDL_Event;
class AdOverlay;
class MediationService;
class Toast;
class Window;
class DesktopRenderer;
struct ImFont;
struct ImVec4;

class UiRenderer : public WorldSystem {
public:
    UiRenderer(Window& window, DesktopRenderer& renderer) : window_(window), renderer_(renderer) {}
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Makes the ImGui context and its SDL and OpenGL back ends; false and `error` when they fail.
    bool Init(std::string& error);
    /// Hands a window event to ImGui (pointer, wheel, text).
    void ProcessEvent(const SDL_Event& event);
    void Draw(World& world) override;
    void OnSceneUnloaded(World& world) override;

    /// A widget drawn last frame catches presses at window point (x, y) (its clicks are not the game's).
    bool WidgetAt(float x, float y) const;

    /// The navigation keys belong to the screens now (as drawn last frame): an advert or the
    /// mediation debugger is up, or the open screen has a widget to focus.
    bool TakesNavigation(World& world) const;
    /// An advert or the mediation debugger is over the screens.
    bool Covered(World& world) const;
    /// Carries out a navigation command on what is shown; false when nothing took it.
    bool Navigate(World& world, NavCommand command);
    /// The focus on the open screen, as of the last frame drawn.
    const FocusNavigator& focus() const { return focus_; }

    /// One place the pointer can press, in screen pixels from the top-left corner.
    struct Hit {
        Rect rect;
        Button* button = nullptr;
        Slider* slider = nullptr;
        ScrollRect* scroll = nullptr;
    };

private:
    struct Visit;
    /// The game's canvases, mini-maps and labels, and (when `interactive`) presses and focus on them.
    void DrawScreens(World& world, float pointsW, float pointsH, bool interactive);
    /// A shown advert over everything: countdown, close button (top right), taps.
    void DrawAdvert(AdOverlay& overlay, float pointsW, float pointsH);
    /// The short message at the bottom of the screen, if one is up.
    void DrawToast(const Toast& toast, float pointsW, float pointsH);
    /// The mediation SDK's debugging screen over everything: its units and their states, a close button.
    void DrawMediationDebugger(MediationService& mediation, float pointsW, float pointsH);
    void DrawCanvasTree(GameObject& object, const Visit& parent);
    /// Keeps the part of a widget's rectangle inside `clip` (screen pixels) as a place to press.
    void PushHit(Hit hit, const ImVec4& clip);
    void AddFocusable(const Visit& v, const Rect& screenRect, Button* button, Slider* slider);
    /// The ring around the focused widget.
    void DrawFocus();
    void DrawMiniMaps(World& world);
    void DrawLabels(World& world);
    void HandlePointer();

    Window& window_;
    DesktopRenderer& renderer_;
    bool ready_ = false;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    /// Bold baked large, for headlines.
    ImFont* headline_ = nullptr;
    float scale_ = 1;
    float canvasHeight_ = 720;
    std::vector<Hit> hits_;
    // Widgets that could take the focus this frame, with the innermost screen they are drawn in.
    std::vector<std::pair<const UiScreen*, FocusItem>> focusable_;
    // The last active screen drawn this frame (the one on top).
    UiScreen* openScreen_ = nullptr;
    FocusNavigator focus_;
    // An advert or the debugger covered everything last frame.
    bool modal_ = false;
    // Images showing a camera's render texture this frame, by texture name (screen pixels).
    std::vector<std::pair<std::string, Rect>> textureRects_;
    // The widget the pointer went down on, kept until it comes up (empty once destroyed).
    Ref<Button> pressedButton_;
    Ref<Slider> pressedSlider_;
    Ref<ScrollRect> pressedScroll_;
    Rect pressedRect_;
    bool pressing_ = false;
    float lastDragY_ = 0, lastDragX_ = 0;
    // The pointer as SDL's events report it (window points), gathered between frames.
    float pointerX_ = -1, pointerY_ = -1;
    bool pointerDown_ = false, pointerWentDown_ = false, pointerWentUp_ = false;
    float wheel_ = 0;
};
