#pragma once
// The few building blocks every screen of ours is made of, and the colours
// they share, so the splash and the gameplay screens look like one game.
// Positions and sizes are canvas units of the 1280×720 layout.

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
inline constexpr Vector2 kCentre{0.5f, 0.5f};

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
/// A Filled image for rings and bars (horizontal bars fill from the left, rings from the top).
Image* FillImage(GameObject* go, Color c, FillMethod method);

}  // namespace screen_widgets
