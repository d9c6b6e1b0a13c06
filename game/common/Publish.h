#pragma once
// The four ways a component publishes itself through a static field of its
// own class. Each class keeps its own field under its own name (instance,
// Instance, ...) and calls one of these when it is created (in Awake, or on
// its first frame where the class says so).
//
//   rule                          field set                 object lives      a second copy
//   LastOneWins                   always                    its scene         replaces the reference
//   FirstOneWinsPersistent        only while empty          whole run         survives, unpublished
//   AlwaysOverwritePersistent     always                    whole run         replaces the reference
//   OneInstanceOnlyPersistent     only while empty          whole run         destroys its own object
//
// Fields are Refs, so a destroyed instance reads as empty and the next copy
// may publish itself.

#include "engine/core/Core.h"

namespace Publish {

template <class T>
void LastOneWins(Ref<T>& field, T* self) {
    field = self;
}

/// Returns whether `self` is the published one.
template <class T>
bool FirstOneWinsPersistent(Ref<T>& field, T* self) {
    if (!field) field = self;
    self->world().DontDestroyOnLoad(&self->gameObject());
    return field.get() == self;
}

template <class T>
void AlwaysOverwritePersistent(Ref<T>& field, T* self) {
    field = self;
    self->world().DontDestroyOnLoad(&self->gameObject());
}

/// Returns false, and destroys `self`'s object, when another instance is already published.
template <class T>
bool OneInstanceOnlyPersistent(Ref<T>& field, T* self) {
    if (field && field.get() != self) {
        self->world().Destroy(&self->gameObject());
        return false;
    }
    field = self;
    self->world().DontDestroyOnLoad(&self->gameObject());
    return true;
}

}  // namespace Publish
