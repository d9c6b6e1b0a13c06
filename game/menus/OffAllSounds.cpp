#include "game/menus/OffAllSounds.h"

#include "engine/audio/AudioSource.h"

namespace {

// Active below `top`: the object and every ancestor up to `top` switched on.
// Asked by activeSelf, because while `top` is being switched on its children
// are not marked active in the hierarchy yet.
bool ActiveBelow(const GameObject& obj, const GameObject& top) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (&t->gameObject() == &top) return true;
    }
    return true;
}

}  // namespace

void OffAllSounds::OnEnable() {
    AllAudioSource.clear();
    for (AudioSource* source : GetComponentsInChildren<AudioSource>(true)) {
        if (!ActiveBelow(source->gameObject(), gameObject())) continue;
        AllAudioSource.emplace_back(source);
        source->volume = 0;
    }
}
