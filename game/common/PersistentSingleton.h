#pragma once
// Base of a component that exists once for the whole run: the first copy
// publishes itself as Instance and survives scene loads; any later copy (a
// reload of the first scene, say) destroys its own object.

#include "engine/core/Core.h"
#include "game/common/Publish.h"

template <class T>
class PersistentSingleton : public Component {
public:
    /// The live T, or empty before the first one is created.
    static inline Ref<T> Instance;

    /// Derived classes that override Awake call this first and stop when it returns false.
    void Awake() override { Publish::OneInstanceOnlyPersistent(Instance, static_cast<T*>(this)); }

protected:
    /// True when this copy is the published one (false for a copy about to destroy itself).
    bool IsPublished() const { return Instance.get() == static_cast<const T*>(this); }
};
