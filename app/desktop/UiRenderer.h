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

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

union SDL_Event;
class AdOverlay;
class Toast;
class Window;
class DesktopRenderer;
struct ImFont;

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

    /// One place the pointer can press, in screen pixels from the top-left corner.
    struct Hit {
        Rect rect;
        Button* button = nullptr;
        Slider* slider = nullptr;
        ScrollRect* scroll = nullptr;
    };

private:
    struct Visit;
    /// The game's canvases, mini-maps and labels, and presses on them.
    void DrawScreens(World& world, float pointsW, float pointsH);
    /// A shown advert over everything: countdown, close button (top right), taps.
    void DrawAdvert(AdOverlay& overlay, float pointsW, float pointsH);
    /// The short message at the bottom of the screen, if one is up.
    void DrawToast(const Toast& toast, float pointsW, float pointsH);
    void DrawCanvasTree(GameObject& object, const Visit& parent);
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
