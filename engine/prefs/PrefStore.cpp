/*
 * Reads typed values through the virtual Find, so the rule is the same for every kind of store:
 * the held type must match exactly. An integer 3 read with GetFloat gives the default, not 3.0.
 */
#include "engine/prefs/PrefStore.h"

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t def) const {
    const PrefValue* v = Find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const PrefValue* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const PrefValue* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}
