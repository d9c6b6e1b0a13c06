#pragma once
// The input service: keys, named virtual buttons, axes, the mouse and touches.
//
// Feeders (the desktop front end, scripted input files, the autopilot, tests)
// write through the Set/Add calls at any time; what they wrote takes effect at
// the next SampleInput (frame step 3), so GetButtonDown/Up and their key and
// mouse twins are true for exactly the one frame after a change. A press and
// release that both land between two samples is not lost: it reads as down for
// one frame and up the next.
//
// Axes:
//   "Horizontal"  keys D/Right (+1) and A/Left (-1), plus any SetAxis value
//   "Vertical"    keys W/Up (+1) and S/Down (-1), plus any SetAxis value
//   "Mouse X", "Mouse Y"  pointer movement since the last frame × 0.1 per pixel, plus SetAxis
//   "Mouse ScrollWheel"   wheel notches fed since the last frame, plus SetAxis
//   any other name        the value last given with SetAxis (0 when never set)
// Key-driven axes are smoothed on real time (input works while the game is
// paused): they move toward the keys' direction at 3 per second, fall back to
// 0 at 3 per second, and jump through 0 when the direction is reversed.
// GetAxisRaw reads the keys as -1, 0 or 1 with no smoothing. Every axis reads
// within -1..1, except the mouse axes, which are deltas.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector2.h"

enum class Key : uint8_t {
    A, D, S, W, Up, Down, Left, Right, Space, LeftShift, RightShift, Escape, Return, C, R, H, N, P, M,
    B, E, F, G, I, J, K, L, O, Q, T, U, V, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftControl, RightControl, LeftAlt, RightAlt, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Name of a key as scripted input files write it ("A", "Space", "LeftShift", "Alpha1", "F5").
std::string_view KeyName(Key key);
/// The key called `name` (exact text, as KeyName gives it), or none.
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Pixels from the bottom-left corner of the screen.
    Vector2 position;
    /// Pixels moved since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldService, public WorldSystem {
public:
    explicit Input(World& /*world*/) {}

    /// Units per second a key-driven axis moves toward its keys' direction.
    static constexpr float kSensitivity = 3.0f;
    /// Units per second a key-driven axis falls back to 0 once released.
    static constexpr float kGravity = 3.0f;
    /// Mouse axis units per pixel of pointer movement.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    // ---- reading (game code) ----
    /// Smoothed axis value (see the top of this file).
    float GetAxis(std::string_view name) const;
    /// Axis value without smoothing.
    float GetAxisRaw(std::string_view name) const;
    /// Named virtual button held this frame; unknown names read as up. "Jump" is also Space,
    /// "Submit" also Return, "Cancel" also Escape, "Fire1" also mouse button 0.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// True while any key is held.
    bool anyKey() const;
    /// Pointer position in pixels from the bottom-left corner.
    Vector2 mousePosition() const { return mouse_; }
    /// Button 0 left, 1 right, 2 middle; others read as up.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` (0..touchCount()-1) in the order the fingers went down; a default touch when out of range.
    Touch GetTouch(int index) const;

    // ---- feeding (front end, scripts, autopilot, tests) ----
    /// Holds `value` (clamped to -1..1, non-finite read as 0) on the named axis until changed.
    void SetAxis(std::string_view name, float value);
    void SetButton(std::string_view name, bool down);
    void SetKey(Key key, bool down);
    void SetMousePosition(Vector2 pixels);
    void SetMouseButton(int button, bool down);
    /// Adds wheel notches for the next frame (positive: away from the player).
    void AddMouseScroll(float notches);
    /// A finger goes down at `pixels`; a finger id already down is moved instead.
    void AddTouch(int fingerId, Vector2 pixels);
    void MoveTouch(int fingerId, Vector2 pixels);
    /// The finger lifts: the touch reads Ended for one frame, then is gone.
    void EndTouch(int fingerId);
    /// Releases everything at once (keys, buttons, axes, mouse buttons, touches)
    /// without raising Up flags, as when the game loses focus or a scene starts.
    void Reset();

    void SampleInput(World& world) override;

private:
    /// One on/off control with the level fed and the levels of this and the last frame.
    struct Control {
        bool fed = false;
        bool armed = false;  // went down since the last sample
        bool now = false;
        bool before = false;
        void Feed(bool down) {
            if (down && !now) armed = true;
            fed = down;
        }
        void Sample() {
            before = now;
            now = fed || (armed && !now);
            armed = false;
        }
        bool pressed() const { return now && !before; }
        bool released() const { return !now && before; }
    };
    struct SmoothedAxis {
        Key positive[2];
        Key negative[2];
        float value = 0;
    };
    struct PendingTouch {
        int fingerId;
        Vector2 position;
        bool ended = false;
        bool moved = false;
    };

    float KeyDirection(const SmoothedAxis& axis) const;
    float SetValue(std::string_view name) const;
    const Control* FindButton(std::string_view name) const;
    const Control* AliasOf(std::string_view name) const;

    std::array<Control, static_cast<size_t>(Key::Count)> keys_{};
    std::array<Control, 3> mouseButtons_{};
    std::unordered_map<std::string, Control> buttons_;
    std::unordered_map<std::string, float> setAxes_;
    SmoothedAxis horizontal_{{Key::D, Key::Right}, {Key::A, Key::Left}};
    SmoothedAxis vertical_{{Key::W, Key::Up}, {Key::S, Key::Down}};
    Vector2 fedMouse_;
    Vector2 mouse_;
    Vector2 mouseDelta_;
    float fedScroll_ = 0;
    float scroll_ = 0;
    std::vector<PendingTouch> fedTouches_;
    std::vector<Touch> touches_;
};
