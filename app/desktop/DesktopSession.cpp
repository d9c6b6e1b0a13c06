#include "app/desktop/DesktopSession.h"

#include <cstdlib>
#include <string>

#include "app/desktop/ScreenShortcuts.h"
#include "app/desktop/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Screen.h"

std::unique_ptr<DesktopSession> DesktopSession::Open(const DesktopSettings& settings, std::string& error,
                                                     bool& noDisplay) {
    noDisplay = false;
    std::unique_ptr<DesktopSession> s(new DesktopSession);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        noDisplay = true;
        SDL_Quit();
        return nullptr;
    }
    // With no display SDL falls back to drawing off screen: nobody would see the
    // window, so that counts as no display unless it was asked for by name (tests).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint or the environment variable
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display to open a window on";
        noDisplay = true;
        SDL_Quit();
        return nullptr;
    }
    s->sdlStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("desktop: no game controllers: ") + SDL_GetError());
    s->window_ = Window::Open(settings.window, error);
    if (!s->window_) return nullptr;
    s->renderer_ = std::make_unique<DesktopRenderer>(*s->window_);
    if (!s->renderer_->Init(error)) {
        error = "the renderer did not start: " + error;
        return nullptr;
    }
    s->ui_ = std::make_unique<UiRenderer>(*s->window_, *s->renderer_);
    if (!s->ui_->Init(error)) return nullptr;
    s->input_ = std::make_unique<InputBackend>();
    if (settings.sound) {
        // Without a sound card the real drivers fail; the dummy one keeps the game quiet but running.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Log::Warning(std::string("desktop: no sound: ") + SDL_GetError());
        }
        if (SDL_WasInit(SDL_INIT_AUDIO)) {
            std::string audioError;
            s->audio_ = AudioBackend::Open(audioError);
            if (!s->audio_) Log::Warning("desktop: " + audioError + "; playing silent");
        }
    }
    return s;
}

DesktopSession::~DesktopSession() {
    // The world may be gone already: it is not touched here (see Detach).
    audio_.reset();
    input_.reset();
    ui_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
}

void DesktopSession::Attach(World& world) {
    world_ = &world;
    quit_ = false;
    world.Service<Input>();
    world.AddSystem(renderer_.get());
    world.AddSystem(ui_.get());
    // Test runs under a virtual display set CRUDEHAUL_NO_URL_OPEN: nothing leaves the machine.
    if (!std::getenv("CRUDEHAUL_NO_URL_OPEN")) {
        if (!urls_) urls_ = std::make_unique<UrlLauncher>();
        world.Service<UrlOpener>().SetHandler([launcher = urls_.get()](const std::string& url) { launcher->Open(url); });
    }
}

void DesktopSession::Detach() {
    if (!world_) return;
    if (UrlOpener* urls = world_->FindService<UrlOpener>()) urls->SetHandler({});
    world_->RemoveSystem(ui_.get());
    world_->RemoveSystem(renderer_.get());
    world_ = nullptr;
}

void DesktopSession::PumpEvents() {
    Input& input = world_->Service<Input>();
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_->sdl(), &pw, &ph);
    SDL_GetWindowSize(window_->sdl(), &ww, &wh);
    InputBackend::Surface surface;
    surface.pixelsPerPointX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    surface.pixelsPerPointY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    surface.heightPixels = ph;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float pointerX = static_cast<float>(mx), pointerY = static_cast<float>(my);
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    // Judged on the frame last drawn: what the player sees is what the keys act on.
    const bool navigating = ui_->TakesNavigation(*world_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ui_->ProcessEvent(e);
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            window_->ToggleFullscreen();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            world_->SetApplicationPaused(true);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED && world_->applicationPaused())
            world_->SetApplicationPaused(false);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) nav_.Reset();
        // While a screen takes them, the arrows, Return, Esc, d-pad and pad A/B are its alone;
        // releases still reach the game, so nothing stays held there.
        const std::optional<NavCommand> command = nav_.Feed(e, now);
        if (navigating && NavInput::Owns(e)) {
            if (command) Navigate(*command);
            continue;
        }
        // Presses and the wheel over a widget belong to the screens, judged where they happen.
        bool onWidget = false;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            onWidget = ui_->WidgetAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        else if (e.type == SDL_MOUSEWHEEL)
            onWidget = ui_->WidgetAt(pointerX, pointerY);
        if (e.type == SDL_MOUSEMOTION) {
            pointerX = static_cast<float>(e.motion.x);
            pointerY = static_cast<float>(e.motion.y);
        }
        input_->Handle(e, input, onWidget, surface);
        if (const auto shortcut = ShortcutOf(e)) PressShortcut(*world_, *shortcut);
    }
    if (!navigating) nav_.CancelRepeat();
    else if (const auto repeat = nav_.Poll(now)) Navigate(*repeat);
}

void DesktopSession::Navigate(NavCommand command) {
    if (ui_->Navigate(*world_, command) || ui_->Covered(*world_)) return;
    // The screen had no use for it: Return and Esc keep their shortcuts (confirm, pause).
    if (command == NavCommand::Press) PressShortcut(*world_, ScreenShortcut::Confirm);
    else if (command == NavCommand::Back) PressShortcut(*world_, ScreenShortcut::Pause);
}

bool DesktopSession::Frame() {
    if (!world_) return false;
    // A quit asked for in the last frame ends the run here. One asked for by a key in the
    // events below still runs this frame, as a click would have, so the run's end is
    // reported the same way however the exit dialog was answered.
    quit_ = world_->quitRequested();
    if (quit_) return false;
    PumpEvents();
    if (urls_) urls_->Reap();
    if (closed_) return false;
    world_->Step();
    if (audio_) audio_->Pump(*world_);
    // The game asks to keep the display awake while it plays (Screen::neverSleep).
    const bool awake = world_->Service<Screen>().neverSleep;
    if (awake == static_cast<bool>(SDL_IsScreenSaverEnabled())) {
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    return true;
}

void DesktopSession::Redraw() {
    if (!world_) return;
    renderer_->Draw(*world_);
    ui_->Draw(*world_);
}

bool DesktopSession::Screenshot(const std::string& path, std::string& error) {
    const auto [w, h] = window_->DrawableSize();
    return WriteScreenshot(path, w, h, error);
}
