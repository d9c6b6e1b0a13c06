#pragma once
// DesktopSession: one run of the desktop front end around a world — SDL,
// the window, the renderer and screens drawing in frame step 5, input before
// each frame, sound after it.
//
// Open fails with noDisplay set when SDL finds no display to open a window
// on (the caller then runs headless); sound that cannot start is logged and
// the game goes on silent.
//
// Input goes two ways. While a screen with something to focus is open (or an
// advert or the mediation debugger), the arrows, Return, Esc, the d-pad and
// pad A/B move the focus and press its buttons (NavInput, FocusNavigation);
// otherwise they drive and press the shortcuts as before (InputBackend,
// ScreenShortcuts). Web addresses the game opens go to the desktop's URL
// handler (UrlLauncher), unless CRUDEHAUL_NO_URL_OPEN is set.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/desktop/AudioBackend.h"
#include "app/desktop/InputBackend.h"
#include "app/desktop/NavInput.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/UrlLauncher.h"
#include "app/desktop/Window.h"
#include "engine/core/World.h"

struct DesktopSettings {
    WindowSettings window;
    /// Open an SDL audio device (tests and benchmarks may go without).
    bool sound = true;
};

class DesktopSession {
public:
    /// The session, or null with `error` (and `noDisplay` when there is no display at all).
    static std::unique_ptr<DesktopSession> Open(const DesktopSettings& settings, std::string& error,
                                                bool& noDisplay);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// Starts drawing, reading input and playing sound for `world` (once, before its first frame).
    /// The world may end before or after the session; one that runs on without it is Detached first.
    void Attach(World& world);
    /// Stops drawing `world` (its systems are taken out of its loop).
    void Detach();
    /// Handles pending window events and runs one frame of the world, drawn into the
    /// back buffer (Present shows it). False once the player closed the window, or when
    /// the game asked to quit during the frame before (the frame is then not run);
    /// quitRequested() tells the two apart.
    bool Frame();
    /// The last Frame ended the run because the game asked to quit (world.Quit(), the
    /// exit dialog's "Yes"), not because the window was closed.
    bool quitRequested() const { return quit_; }
    /// Draws the world again as it stands, into the back buffer (before a screenshot
    /// when the last frame was already shown).
    void Redraw();
    /// Writes the back buffer as a PNG; false and `error` naming the file on failure.
    bool Screenshot(const std::string& path, std::string& error);
    /// Shows the back buffer.
    void Present() { window_->Swap(); }

    Window& window() { return *window_; }
    UiRenderer& screens() { return *ui_; }
    DesktopRenderer& renderer() { return *renderer_; }
    /// Null when the game runs silent.
    AudioBackend* audio() { return audio_.get(); }

private:
    DesktopSession() = default;
    void PumpEvents();
    /// A navigation command for the screens; the old shortcut when no screen takes it.
    void Navigate(NavCommand command);

    bool sdlStarted_ = false;
    std::unique_ptr<Window> window_;
    std::unique_ptr<DesktopRenderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<InputBackend> input_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<UrlLauncher> urls_;
    NavInput nav_;
    World* world_ = nullptr;
    bool closed_ = false;
    bool quit_ = false;
};
