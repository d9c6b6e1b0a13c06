#pragma once
// The screen the world is shown on, per world. The desktop front end writes
// the window's size; headless runs keep the defaults.

#include "engine/core/World.h"

class Screen : public WorldService {
public:
    explicit Screen(World& /*world*/) {}

    /// Pixels.
    int width = 1280;
    /// Pixels.
    int height = 720;
    /// Dots per inch; 0 when unknown.
    float dpi = 96;
    bool fullScreen = false;
    /// Keep the display awake while the game runs (the front end applies it).
    bool neverSleep = false;

    /// width / height; 1 when the height is 0.
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};
