/*
 * Keeps preferences in an ordered map, where Put replaces an existing value together with its type
 * and erasing an absent key does nothing.
 */
#include "engine/prefs/MemoryPrefStore.h"

const PrefValue* MemoryPrefStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void MemoryPrefStore::Put(std::string_view key, PrefValue value) {
    values.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPrefStore::Erase(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}
