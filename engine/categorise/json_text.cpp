/*
 * Gives stored JSON one rule for emptiness and one for text, so is_set treats a member holding an
 * empty value just like an absent one.
 */
#include "engine/categorise/json_text.h"

namespace cw::categorise {

bool is_empty_value(const Json& value) {
  if (value.is_null()) return true;
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number_integer()) return value.get<std::int64_t>() == 0;
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() == 0;
  if (value.is_number_float()) return value.get<double>() == 0.0;
  if (value.is_string()) return value.get_ref<const std::string&>().empty();
  // Arrays and objects are what remains here, empty when they hold no elements.
  return value.empty();
}

bool is_set(const Json& object, std::string_view key) {
  if (!object.is_object()) return false;
  const auto found = object.find(std::string(key));
  return found != object.end() && !is_empty_value(*found);
}

std::string as_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // Floats keep Python's form, so 7700.0 becomes "7700.0" while the integer 7700 becomes "7700".
  if (value.is_number_float()) return python_float_repr(value.get<double>());
  return dumps(value);
}

}  // namespace cw::categorise
