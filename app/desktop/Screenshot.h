#pragma once
// Writes what GL drew last (the back buffer, before it is shown) to a PNG.

#include <string>

/// Reads `width` × `height` pixels of the bound framebuffer and writes them to `path`
/// (top row first); false and `error` naming the file when it cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);
