#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

void Image::SetFillAmount(float amount) {
    // 1.4 is stored as 1, while NaN keeps the previous amount.
    if (std::isfinite(amount)) fillAmount_ = Mathf::Clamp01(amount);
}
