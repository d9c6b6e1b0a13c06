#pragma once
// A picture widget. A Filled image shows only fillAmount of itself (progress
// rings, gauges, star ratings); the amount is kept within 0..1. A sprite whose
// name is one of the game's vector icons (engine/ui/VectorIcon.h) draws that icon.

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner it
    /// turns about (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right); Radial180 the edge it turns
    /// about (0 bottom, 1 left, 2 top, 3 right); Radial360 the side it starts from (0 bottom, 1 right, 2 top, 3 left).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; non-finite values are ignored.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};
