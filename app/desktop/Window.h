#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, resizable, vsync
// when the driver offers it, F11 between windowed and desktop fullscreen.
// SDL's video subsystem must be started before Open.

#include <memory>
#include <string>
#include <utility>

struct SDL_Window;

struct WindowSettings {
    /// Pixels, the windowed size.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display's refresh on each swap (benchmarks turn it off).
    bool vsync = true;
    std::string title = "Crude Haul";
};

class Window {
public:
    /// The window with its context current, or null and `error` says why.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    /// Pixels of the drawable area (what GL draws into).
    std::pair<int, int> DrawableSize() const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void Swap();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};
