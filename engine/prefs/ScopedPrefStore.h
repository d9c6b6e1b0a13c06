#pragma once
// Binds a fresh memory store to PlayerPrefs for one scope (a test) and puts
// the previous binding back afterwards.

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

class ScopedPrefStore {
public:
    ScopedPrefStore() : store(std::make_shared<MemoryPrefStore>()), previous(PlayerPrefs::Use(store)) {}
    ~ScopedPrefStore() { PlayerPrefs::Use(std::move(previous)); }
    ScopedPrefStore(const ScopedPrefStore&) = delete;
    ScopedPrefStore& operator=(const ScopedPrefStore&) = delete;

    /// The store bound while this lives.
    MemoryPrefStore& Store() { return *store; }

private:
    std::shared_ptr<MemoryPrefStore> store;
    std::shared_ptr<PrefStore> previous;
};
