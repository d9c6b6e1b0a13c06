#pragma once
// One desktop session for every test of the front end that draws, on SDL's
// offscreen driver (no display needed), kept to the end of the process: a GL
// driver that is unloaded takes the names of its own allocations with it, and
// the leak checker could then no longer tell them from ours.

#include <SDL.h>

#include <string>

#include "app/desktop/DesktopSession.h"

/// The session, or null with `error` when no offscreen GL is to be had.
inline DesktopSession* SharedSession(std::string& error) {
    static std::string openError;
    static DesktopSession* session = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Nothing a test presses may open a browser.
        setenv("CRUDEHAUL_NO_URL_OPEN", "1", 1);
        DesktopSettings s;
        s.sound = false;
        s.window.vsync = false;
        bool noDisplay = false;
        return DesktopSession::Open(s, openError, noDisplay).release();
    }();
    error = openError;
    return session;
}
