#pragma once
// A push button. The front end (or a test) calls Press() when the player
// clicks it; listeners run only while the button can be pressed.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Button : public Selectable {
public:
    UiEvent<> onClick;
    /// Runs onClick when IsInteractable(); false, and nothing runs, otherwise.
    bool Press();
};
