/*
 * Holds t to 0..1, so Lerp stops at a or b.
 */
#include "engine/render/Color.h"

#include "engine/math/Mathf.h"

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
