#pragma once
// The process-wide preference store the game code calls statically. The app
// binds the file store at start; tests bind a memory store (ScopedPrefStore).
// Until something is bound, a memory store is bound on first use, so a call
// made before start-up still works instead of crashing.

#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }

    /// Binds `store` for the whole process and returns the one bound before
    /// (null if none). Binding null makes the next call bind a fresh memory store.
    static std::shared_ptr<PrefStore> Use(std::shared_ptr<PrefStore> store);
    /// The bound store, binding a memory store if there is none.
    static PrefStore& Store();
};
