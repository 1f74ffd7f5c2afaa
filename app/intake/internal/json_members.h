#pragma once
// Reading stored results as they stand: a missing member is null, a missing list empty.
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace cw::intake {

// The member, or null when `object` is no object or lacks it.
inline Json member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? Json(nullptr) : *found;
}

// The member when it is a list, else an empty list.
inline const Json& list_member(const Json& object, std::string_view key) {
  static const Json empty = Json::array();
  if (!object.is_object()) return empty;
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : empty;
}

// Text of a member, empty when it is no text.
inline std::string text_of(const Json& object, std::string_view key) {
  const Json value = member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Null, absent and "" alike.
inline bool blank(const Json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

}  // namespace cw::intake
