#pragma once
// A picture widget. A Filled image shows only fillAmount of itself (progress
// rings, gauges, star ratings); the amount is kept within 0..1.

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: for Horizontal 0 left, 1 right; for radial fills 0 bottom, 1 right, 2 top, 3 left.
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
