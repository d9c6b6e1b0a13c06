#pragma once
// InputBackend: SDL keyboard, mouse and game controllers into the world's
// Input service and the driving input manager's virtual buttons and axes.
//
//   keys       every engine Key by its SDL scancode (arrows and WASD drive the
//              "Horizontal" and "Vertical" axes inside Input); arrows and A/D also
//              hold the on-screen "Left"/"Right" buttons, W/S and Up/Down "Gas" and
//              "Brake"; F holds "Filling" and "FillingPark" (fill the tanker)
//   mouse      position (pixels from the bottom-left), buttons 0-2, wheel notches;
//              presses that land on a widget stay with the screens
//   gamepad    left stick x "Horizontal", triggers "Vertical" (right gas, left brake),
//              d-pad "Left"/"Right", A "Handbrake", B fill, X horn (H), Y camera (C),
//              shoulders "Nitro", Back reset (R), Start pause (Escape)
// Losing the window's focus releases everything, so no key stays stuck down.

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/input/Input.h"

class InputBackend {
public:
    InputBackend();
    ~InputBackend();
    InputBackend(const InputBackend&) = delete;
    InputBackend& operator=(const InputBackend&) = delete;

    /// Where the pointer maps to: pixels per window point and the drawable height in pixels.
    struct Surface {
        float pixelsPerPointX = 1;
        float pixelsPerPointY = 1;
        int heightPixels = 720;
    };

    /// Feeds one event to `input`. `pointerOnWidget`: the screens own this click.
    void Handle(const SDL_Event& event, Input& input, bool pointerOnWidget, const Surface& surface);

    /// The engine key an SDL scancode stands for, if any.
    static std::optional<Key> KeyOf(SDL_Scancode code);

private:
    void SetKey(Input& input, Key key, bool down);
    void OnControllerAxis(Input& input, SDL_GameControllerAxis axis, float value);
    void OnControllerButton(Input& input, SDL_GameControllerButton button, bool down);

    std::vector<SDL_GameController*> controllers_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    float leftTrigger_ = 0, rightTrigger_ = 0;
    // Mouse buttons that went down on a widget: their release is the screens' too.
    bool widgetPress_[3] = {false, false, false};
};
