/*
 * Turns SDL keyboard, mouse and game controller events into the game's Input state. Handle sorts
 * each event; keys go through KeyOf and SetKey, which also raises the on-screen buttons that some
 * keys stand for, and controller events go to the two OnController methods. Held keys, trigger
 * positions and mouse presses that began on a widget are remembered between events, because one
 * event alone does not tell the combined state. Losing window focus clears that memory together
 * with Input.
 */
#include "app/desktop/InputBackend.h"

#include <algorithm>
#include <cmath>

#include "sdk/vehicle/MobileInputManager.h"

namespace {

constexpr float kStickDeadZone = 0.15f;

float Axis(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // Outside the dead zone the stick still reaches ±1.
    if (std::fabs(v) < kStickDeadZone) return 0;
    // The rest of the travel is stretched over the full range, so there is no jump at the edge of
    // the dead zone: 0.15 gives 0, 0.5 gives 0.35 / 0.85, about 0.41, and 1 gives 1.
    return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

}  // namespace

InputBackend::InputBackend() = default;

// Closes the controllers that Handle opened, so this must run before SDL itself is shut down.
InputBackend::~InputBackend() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Scancodes name the place of a key and not its letter, so W, A, S and D keep their positions on
// other keyboard layouts.
std::optional<Key> InputBackend::KeyOf(SDL_Scancode code) {
    // Needs Alpha1 to Alpha9 to be consecutive in Key: SDL_SCANCODE_3 becomes Alpha1 + 2. SDL
    // places 0 after 9, so it has its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_B: return Key::B;
        case SDL_SCANCODE_C: return Key::C;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_E: return Key::E;
        case SDL_SCANCODE_F: return Key::F;
        case SDL_SCANCODE_G: return Key::G;
        case SDL_SCANCODE_H: return Key::H;
        case SDL_SCANCODE_I: return Key::I;
        case SDL_SCANCODE_J: return Key::J;
        case SDL_SCANCODE_K: return Key::K;
        case SDL_SCANCODE_L: return Key::L;
        case SDL_SCANCODE_M: return Key::M;
        case SDL_SCANCODE_N: return Key::N;
        case SDL_SCANCODE_O: return Key::O;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_Q: return Key::Q;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_T: return Key::T;
        case SDL_SCANCODE_U: return Key::U;
        case SDL_SCANCODE_V: return Key::V;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_X: return Key::X;
        case SDL_SCANCODE_Y: return Key::Y;
        case SDL_SCANCODE_Z: return Key::Z;
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        // Handle drops keys without a match here.
        default: return std::nullopt;
    }
}

void InputBackend::SetKey(Input& input, Key key, bool down) {
    input.SetKey(key, down);
    // Must be stored before the switch, since held reads the new state. With Left and A both down,
    // letting go of A still finds Left held and the button stays pressed.
    held_[static_cast<size_t>(key)] = down;
    const auto held = [&](Key a, Key b) { return held_[static_cast<size_t>(a)] || held_[static_cast<size_t>(b)]; };
    // The on-screen controls the keys stand in for; two keys share each.
    switch (key) {
        case Key::Left:
        case Key::A: input.SetButton(MobileInputManager::kLeftButton, held(Key::Left, Key::A)); break;
        case Key::Right:
        case Key::D: input.SetButton(MobileInputManager::kRightButton, held(Key::Right, Key::D)); break;
        case Key::Up:
        case Key::W: input.SetButton(MobileInputManager::kGasButton, held(Key::Up, Key::W)); break;
        case Key::Down:
        case Key::S: input.SetButton(MobileInputManager::kBrakeButton, held(Key::Down, Key::S)); break;
        case Key::F:
            input.SetButton("Filling", down);
            input.SetButton("FillingPark", down);
            break;
        default: break;
    }
}

void InputBackend::Handle(const SDL_Event& e, Input& input, bool pointerOnWidget, const Surface& surface) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's key repeat is dropped, so holding a key counts as one press.
            if (e.key.repeat) break;
            if (const auto key = KeyOf(e.key.keysym.scancode)) SetKey(input, *key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL gives points from the top-left, Input takes pixels from the bottom. On a surface
            // 1440 pixels high with 2 pixels per point, a y of 100 becomes 1440 - 200 = 1240.
            input.SetMousePosition({static_cast<float>(e.motion.x) * surface.pixelsPerPointX,
                                    static_cast<float>(surface.heightPixels) -
                                        static_cast<float>(e.motion.y) * surface.pixelsPerPointY});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Input numbers the buttons 0 left, 1 right and 2 middle; other mouse buttons are
            // ignored.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Where the press began decides who owns it until the release. A press on a widget
            // never reaches the game, even if the pointer is dragged off, and one begun outside is
            // still released when it ends over a widget.
            if (down) widgetPress_[b] = pointerOnWidget;
            if (!widgetPress_[b]) input.SetMouseButton(b, down);
            if (!down) widgetPress_[b] = false;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Over a widget the wheel does not reach the game.
            if (!pointerOnWidget) input.AddMouseScroll(static_cast<float>(e.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while the removal event below carries an
            // instance id. A controller that fails to open is not stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            // Null when the removed device was never opened here, so there is nothing to close.
            if (gone) {
                SDL_GameControllerClose(gone);
                std::erase(controllers_, gone);
            }
            // A pulled cable must not leave the truck driving.
            input.SetAxis("Horizontal", 0);
            input.SetAxis("Vertical", 0);
            // The stored triggers must go too, or the next trigger event would work out Vertical
            // from an old value.
            leftTrigger_ = rightTrigger_ = 0;
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Triggers pass through the same dead zone as the stick, so a light touch gives 0.
            OnControllerAxis(input, static_cast<SDL_GameControllerAxis>(e.caxis.axis), Axis(e.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnControllerButton(input, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                               e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Key releases go to another window after this, so everything is let go now. A key
            // left in held_ would keep its shared button down when its partner is released.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.Reset();
                held_.fill(false);
                leftTrigger_ = rightTrigger_ = 0;
                widgetPress_[0] = widgetPress_[1] = widgetPress_[2] = false;
            }
            break;
        default: break;
    }
}

void InputBackend::OnControllerAxis(Input& input, SDL_GameControllerAxis axis, float value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.SetAxis("Horizontal", value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Both triggers share one axis, so each is remembered and the difference sent: right
            // at 1 and left at 0.25 give 0.75, and both fully pressed give 0.
            leftTrigger_ = std::max(0.0f, value);
            input.SetAxis("Vertical", rightTrigger_ - leftTrigger_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            rightTrigger_ = std::max(0.0f, value);
            input.SetAxis("Vertical", rightTrigger_ - leftTrigger_);
            break;
        default: break;
    }
}

void InputBackend::OnControllerButton(Input& input, SDL_GameControllerButton button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: input.SetButton(MobileInputManager::kHandbrakeButton, down); break;
        // Goes through the SetKey above, not Input's, because F also has to raise the two filling
        // buttons. X, Y, Back and Start stand for keys with no such button and set only the key.
        case SDL_CONTROLLER_BUTTON_B: SetKey(input, Key::F, down); break;
        case SDL_CONTROLLER_BUTTON_X: input.SetKey(Key::H, down); break;
        case SDL_CONTROLLER_BUTTON_Y: input.SetKey(Key::C, down); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: input.SetButton(MobileInputManager::kNitroButton, down); break;
        case SDL_CONTROLLER_BUTTON_BACK: input.SetKey(Key::R, down); break;
        case SDL_CONTROLLER_BUTTON_START: input.SetKey(Key::Escape, down); break;
        // The d-pad sets the same on-screen buttons as the arrow keys, without touching held_,
        // which tracks keys only.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.SetButton(MobileInputManager::kLeftButton, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.SetButton(MobileInputManager::kRightButton, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: input.SetButton(MobileInputManager::kGasButton, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.SetButton(MobileInputManager::kBrakeButton, down); break;
        default: break;
    }
}
