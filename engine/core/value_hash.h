#pragma once
// Hashes of records by the values their equality compares, so equal records hash
// alike wherever their parts are held: a text by its characters, a sequence by its
// items, a double by its value (0.0 and -0.0 are equal, so they hash alike).
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/char_text.h"
#include "engine/core/optional_shared_text.h"
#include "engine/core/shared_text.h"

namespace cw {

// Folds one more hash into a seed (the mix Decimal's hash uses).
constexpr std::size_t hash_mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <typename T>
std::size_t value_hash(const T& value);

namespace internal {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
concept Iterable = requires(const T& items) {
  items.begin();
  items.end();
};

}  // namespace internal

template <typename T>
std::size_t value_hash(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::hash<T>{}(value == T(0) ? T(0) : value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
    return hash_mix(hash_mix(std::hash<int>{}(static_cast<int>(value.year())),
                             std::hash<unsigned>{}(static_cast<unsigned>(value.month()))),
                    std::hash<unsigned>{}(static_cast<unsigned>(value.day())));
  } else if constexpr (std::is_same_v<T, CharText>) {
    return std::hash<std::string_view>{}(value.view());
  } else if constexpr (std::is_same_v<T, OptionalSharedText>) {
    return value.has_value() ? hash_mix(1, std::hash<SharedText>{}(*value)) : 0;
  } else if constexpr (internal::is_optional<T>::value) {
    return value ? hash_mix(1, value_hash(*value)) : 0;
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::hash<std::string_view>{}(std::string_view(value));
  } else if constexpr (internal::Iterable<T>) {
    std::size_t seed = 0;
    std::size_t count = 0;
    for (const auto& item : value) {
      seed = hash_mix(seed, value_hash(item));
      ++count;
    }
    return hash_mix(seed, count);
  } else {
    return std::hash<T>{}(value);
  }
}

// The hash of several values together, in order.
template <typename... T>
std::size_t hash_values(const T&... values) {
  std::size_t seed = 0;
  ((seed = hash_mix(seed, value_hash(values))), ...);
  return seed;
}

}  // namespace cw
