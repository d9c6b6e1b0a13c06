#pragma once
// The few building blocks every screen of ours is made of, and the colours
// they share, so the splash and the gameplay screens look like one game.
// Positions and sizes are canvas units of the 1280×720 layout.

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Vector2.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"

class Text;

namespace screen_widgets {

inline const Color kAccent{0.96f, 0.62f, 0.12f, 1};
inline const Color kGold{1.0f, 0.82f, 0.15f, 1};
inline const Color kTextLight{0.96f, 0.96f, 0.96f, 1};
inline const Color kControl{0.12f, 0.14f, 0.18f, 0.8f};
/// Behind an overlay's window: dims and blocks what is under it.
inline const Color kDim{0, 0, 0, 0.55f};
inline const Color kWindow{0.09f, 0.11f, 0.15f, 1};
inline const Color kBlue{0.22f, 0.47f, 0.82f, 1};
inline const Color kGreen{0.2f, 0.66f, 0.32f, 1};
inline const Color kRed{0.82f, 0.22f, 0.2f, 1};
/// The full-screen backgrounds of the splash and the menu, and their horizon band.
inline const Color kBackdrop{0.06f, 0.07f, 0.09f, 1};
inline const Color kBand{0.10f, 0.12f, 0.16f, 1};
inline const Color kTextDim{0.70f, 0.72f, 0.76f, 1};
inline const Color kSteelGrey{0.55f, 0.58f, 0.62f, 1};
inline const Color kTyreBlack{0.03f, 0.03f, 0.04f, 1};
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kButton{200, 60};

/// A widget of `size` whose pivot sits on `anchor` of its parent, moved by `pos`.
GameObject* Widget(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size);
/// A widget over the whole of its parent.
GameObject* Stretch(World& w, GameObject* parent, const std::string& name);
/// A plain coloured panel on `go`; one that catches presses blocks the widgets behind it.
Image* Paint(GameObject* go, Color c, bool catchesPresses = true);
/// A text in a box of `box` at `pos` from `anchor`.
Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 pos, Vector2 box, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false,
            Color color = kTextLight);
/// A Filled image for rings and bars (horizontal bars fill from the left; Radial360 draws as a
/// progress ring filling clockwise from the top).
Image* FillImage(GameObject* go, Color c, FillMethod method);
/// An image drawing the vector icon `sprite` ("icon-horn", "map-station"...) on a new child `name`.
Image* Icon(World& w, GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
            Vector2 pos, Vector2 size, Color c = kTextLight);
/// Sets `img` to draw the vector icon `sprite`.
void SetIcon(Image* img, const std::string& sprite);

/// A push button with a face and no caption.
GameObject* PlainButton(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                        Vector2 size, Color face);
/// A green video button: a play mark and the caption ("Label", its only text).
GameObject* VideoButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                        Vector2 anchor, Vector2 pos, Vector2 size);
/// A push button with a face and a caption ("Label"); `onClick` runs when it is pressed.
GameObject* MakeButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 anchor, Vector2 pos, std::function<void()> onClick, Color face = kAccent,
                       Vector2 size = kButton);
/// MakeButton with the vector icon `sprite` ("Icon") before its caption ("Label").
GameObject* MakeIconButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                           const std::string& sprite, Vector2 anchor, Vector2 pos, std::function<void()> onClick,
                           Color face = kAccent, Vector2 size = kButton);
/// A five-pointed star "name" of `size`: filled gold when earned, a dark outline when missed.
GameObject* StarIcon(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, float size,
                     bool earned);
/// A hidden full-screen overlay `name` (dims and blocks what is under it) with a centred
/// window, its first child, returned in `body`; `title` (when not empty) heads the window.
GameObject* Overlay(World& w, GameObject* parent, const std::string& name, Vector2 window, GameObject*& body,
                    const std::string& title);

/// A padlock ("icon-lock", its body in `metal`) as tall as `size`, centred on `pos`.
GameObject* Padlock(World& w, GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                    Color metal = kGold);
/// A "play" triangle pointing right ("icon-play"), `height` tall, centred on `pos`.
GameObject* PlayMark(World& w, GameObject* parent, Vector2 pos, float height, Color c = kTextLight);
/// A hidden gold tick `name` ("icon-check") in the top-right corner of `button`: the chosen one of a row.
GameObject* CheckMark(World& w, GameObject* button, const std::string& name, float size = 24);
/// A ring of four bars `thickness` wide along the inside edges of `parent`, under a new child `name`.
GameObject* Frame(World& w, GameObject* parent, const std::string& name, float thickness, Color c);
/// A coin badge ("Coin", the "icon-coin" icon) `diameter` wide, centred on `pos` from `anchor`.
GameObject* CoinIcon(World& w, GameObject* parent, Vector2 anchor, Vector2 pos, float diameter);
/// Marks `go` as the screen `screenName` whose `back` button Esc / pad B presses (none when null).
void MarkScreen(GameObject* go, const std::string& screenName, GameObject* back, GameObject* firstFocus = nullptr);

/// A tanker truck in side view drawn in panels ("Tanker", 420 × 120), facing right, centred on `pos`.
GameObject* TankerPicture(World& w, GameObject* parent, Vector2 pos, float scale = 1);

/// Adds `fn` to the Button on `button`.
void OnPress(GameObject* button, std::function<void()> fn);

/// Binds a parameterless operation of `target`, held by a Ref so a destroyed target is skipped.
template <class T>
std::function<void()> Call(T* target, void (T::*op)()) {
    return [ref = Ref<T>(target), op] {
        if (T* t = ref.get()) (t->*op)();
    };
}
/// Binds an operation taking one int.
template <class T>
std::function<void()> Call(T* target, void (T::*op)(int), int value) {
    return [ref = Ref<T>(target), op, value] {
        if (T* t = ref.get()) (t->*op)(value);
    };
}

}  // namespace screen_widgets
