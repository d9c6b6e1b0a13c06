#pragma once
// Switching a scene reference on or off, where the scene may have left it
// unset or the object may be gone already.

#include "engine/core/Core.h"

/// Sets `obj` active or inactive; an unset or destroyed reference is skipped.
inline void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}
