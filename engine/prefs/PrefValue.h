#pragma once
// The three kinds of value a preference can hold. The order matches the type
// codes stored on disk, so it must never change.

#include <cstdint>
#include <string>
#include <variant>

enum class PrefType : int { Int = 0, Float = 1, String = 2 };

/// A stored preference: a 32-bit integer, a 32-bit float or a string.
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// The type of a stored value.
inline PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }
