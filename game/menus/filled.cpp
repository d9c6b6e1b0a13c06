/*
 * Empties the bar and sets its new target, taking an unset image from the first child and keeping
 * it.
 */
#include "game/menus/filled.h"

#include "engine/ui/Image.h"

void filled::SetEndpoint(int value) {
    endpoint = static_cast<float>(value);
    stratpoint = 0;
    if (!image) {
        Transform& t = transform();
        if (t.childCount() > 0) image = t.GetChild(0)->gameObject().GetComponent<Image>();
    }
    if (Image* i = image.get()) i->SetFillAmount(0);
}
