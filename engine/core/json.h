#pragma once
// JSON: parsed with nlohmann::ordered_json; written by our own writer wherever the
// bytes are fixed, reproducing Python's json.dumps byte for byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace cw {

using Json = nlohmann::ordered_json;

struct JsonStyle {
  // None: one line. A number: newline and that many spaces per level.
  std::optional<int> indent = std::nullopt;
  bool ensure_ascii = true;
  bool sort_keys = false;
  // Python's separators: (",", ": ") with an indent, (", ", ": ") without.
  std::optional<std::string> item_separator = std::nullopt;
  std::optional<std::string> key_separator = std::nullopt;
};

// json.dumps(value, indent=..., ensure_ascii=..., sort_keys=..., separators=...).
std::string dumps(const Json& value, const JsonStyle& style = {});
// Python's repr of a float ("1.0", "0.98765", "1e-05", "1e+16", "inf" as "Infinity").
std::string python_float_repr(double value);
// An empty object with room for `members` members. An ordered object that outgrows
// its room copies every member it holds, nested values and all (its keys are const,
// so nothing moves): objects that end up holding large values are sized first.
Json object_with_room(std::size_t members);
// Adds a member under a key the object does not hold yet, without the search over its
// members that operator[] makes first: for objects built from a fixed set of keys.
inline void add_member(Json& object, std::string_view key, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(std::string(key), std::move(value));
}
// Parses JSON text; throws InvalidValue on malformed text.
Json parse_json(std::string_view text);
// Whether the text is one well-formed JSON value, checked without building it.
bool is_json(std::string_view text);

}  // namespace cw
