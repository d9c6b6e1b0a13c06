#pragma once
// Switching a scene reference on or off, where the scene may have left it
// unset or the object may be gone already.

#include <concepts>

#include "engine/core/Core.h"

/// Sets `obj` active or inactive; an unset or destroyed reference is skipped.
inline void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}

/// Sets the object a widget (or any component) sits on active or inactive; an unset one is skipped.
template <class C>
    requires std::derived_from<C, Component>
void Show(const Ref<C>& component, bool on) {
    if (C* c = component.get()) c->gameObject().SetActive(on);
}
