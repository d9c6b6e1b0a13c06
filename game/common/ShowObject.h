#pragma once
// Switching a scene reference on or off, writing a text widget, and finding a
// child of one by its place, where the scene may have left it unset or the
// object may be gone.

#include <concepts>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

/// Child `index` of `obj`; null when `obj` is null or has no child there.
inline GameObject* ChildAt(GameObject* obj, int index) {
    if (!obj || index < 0 || index >= obj->transform().childCount()) return nullptr;
    return &obj->transform().GetChild(index)->gameObject();
}

/// Writes `value` into the text widget; an unset or destroyed one is skipped.
inline void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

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
