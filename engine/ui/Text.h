#pragma once
// A text label.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    /// Pixels.
    int fontSize = 14;
    /// Font content name; empty draws the default font.
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Line spacing multiplier.
    float lineSpacing = 1;
};
