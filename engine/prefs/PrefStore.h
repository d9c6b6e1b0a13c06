#pragma once
// The persistent key-value store every saved setting lives in. A missing key,
// or a key written with another type, reads as the caller's default; a write
// replaces the value and its type at once.

#include "engine/prefs/PrefValue.h"

#include <cstdint>
#include <string>
#include <string_view>

class PrefStore {
public:
    virtual ~PrefStore() = default;

    /// The integer under `key`, or `def` when absent or not an integer.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    /// The float under `key`, or `def` when absent or not a float.
    float GetFloat(std::string_view key, float def = 0.0f) const;
    /// The string under `key`, or `def` when absent or not a string.
    std::string GetString(std::string_view key, std::string_view def = "") const;

    void SetInt(std::string_view key, std::int32_t value) { Put(key, PrefValue(value)); }
    void SetFloat(std::string_view key, float value) { Put(key, PrefValue(value)); }
    void SetString(std::string_view key, std::string_view value) { Put(key, PrefValue(std::string(value))); }

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    void DeleteKey(std::string_view key) { Erase(key); }
    void DeleteAll() { EraseAll(); }

protected:
    /// The value under `key`, or null. Must not touch disk: reads are per frame.
    virtual const PrefValue* Find(std::string_view key) const = 0;
    virtual void Put(std::string_view key, PrefValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
};
