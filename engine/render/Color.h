/*
 * Plain colour value with constexpr blending, arithmetic and named constants. No operation clamps
 * a channel, so results can leave 0..1.
 */
#pragma once
// Linear RGBA colour, each channel 0..1 (values outside are kept: HDR tints).

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float cr, float cg, float cb, float ca = 1.0f) : r(cr), g(cg), b(cb), a(ca) {}

    // Only declared here, as Color is still incomplete inside its own body; the inline constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color gray;
    /// Transparent black.
    static const Color clear;

    /// a..b by t, t clamped to 0..1, every channel.
    static Color Lerp(Color a, Color b, float t);
    // Outside 0..1 it extrapolates: 0.2 to 0.6 at t 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

/// Approximate: every channel within 1e-5.
constexpr bool operator==(Color x, Color y) {
    // Compares squares, 1e-10 being 1e-5 squared, which needs no absolute value call. Near matches
    // do not chain, so this equality is unfit for hashing.
    auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
    return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
}
// Alpha is scaled too: white times 0.5 is half transparent.
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
