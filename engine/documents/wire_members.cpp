/*
 * Looks up members of a stored JSON object by reference. The lookups throw typed errors when the
 * container or the member has the wrong shape.
 */
#include "engine/documents/wire_members.h"

namespace cw::documents {
namespace {

// A function static, so the reference handed out for an absent member stays valid after the call.
const Json& null_value() {
  static const Json value = nullptr;
  return value;
}

}  // namespace

const Json& optional_member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw WrongType("a stored value is not an object");
  const auto found = object.find(std::string(key));
  return found == object.end() ? null_value() : *found;
}

const Json& required_member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw WrongType("a stored value is not an object");
  const auto found = object.find(std::string(key));
  // Only absence throws; a member that is present but null is returned as null.
  if (found == object.end()) throw MissingMember("a stored object lacks \"" + std::string(key) + "\"");
  return *found;
}

const Json& list_member(const Json& object, std::string_view key) {
  static const Json empty = Json::array();
  const Json& value = optional_member(object, key);
  // Absent and null look alike here, since optional_member gives null for both.
  if (value.is_null()) return empty;
  if (!value.is_array()) throw WrongType("\"" + std::string(key) + "\" is not a list");
  return value;
}

std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : dumps(value); }

}  // namespace cw::documents
