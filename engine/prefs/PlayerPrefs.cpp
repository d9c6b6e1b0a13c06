/*
 * Holds the one shared store pointer behind PlayerPrefs, swapped by Use and filled with a memory
 * store by Store when it is null. Nothing here locks the pointer.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefStore.h"

namespace {
std::shared_ptr<PrefStore>& Bound() {
    static std::shared_ptr<PrefStore> bound;
    return bound;
}
}  // namespace

std::shared_ptr<PrefStore> PlayerPrefs::Use(std::shared_ptr<PrefStore> store) {
    std::shared_ptr<PrefStore> previous = std::move(Bound());
    Bound() = std::move(store);
    return previous;
}

PrefStore& PlayerPrefs::Store() {
    auto& bound = Bound();
    if (!bound) bound = std::make_shared<MemoryPrefStore>();
    return *bound;
}
