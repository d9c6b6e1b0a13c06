/*
 * Opens an SDL window with an OpenGL 3.3 core context and ties both to the life of one object.
 * Open goes from attributes to window to context to swap interval, and a failure to make the
 * window or the context fills error and returns null. The other methods then work on that window.
 */
#include "app/desktop/Window.h"

#include <SDL.h>

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // SDL reads these attributes when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync first (no stutter when a frame is late), plain vsync otherwise.
    if (settings.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    w->fullscreen_ = settings.fullscreen;
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

std::pair<int, int> Window::DrawableSize() const {
    int w = 0, h = 0;
    // In pixels, which on a high-DPI display can exceed the window's size.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SetFullscreen(bool on) {
    // The flag changes only when SDL reports success.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }
