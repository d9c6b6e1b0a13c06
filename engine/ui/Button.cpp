/*
 * Turns a press into an onClick event, provided the button is interactable.
 */
#include "engine/ui/Button.h"

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}
