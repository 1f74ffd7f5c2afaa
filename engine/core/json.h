#pragma once
// JSON: parsed with nlohmann::ordered_json; written by our own writer wherever the
// bytes are fixed, reproducing Python's json.dumps byte for byte.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// The same text appended to `out`; most values a document holds (points, ratios) are
// written without a string made for each.
void append_python_float(std::string& out, double value);
// An empty object with room for `members` members. An ordered object that outgrows
// its room copies every member it holds, nested values and all (its keys are const,
// so nothing moves): objects that end up holding large values are sized first.
Json object_with_room(std::size_t members);
// Adds a member under a key the object does not hold yet, without the search over its
// members that operator[] makes first: for objects built from a fixed set of keys.
inline void add_member(Json& object, std::string_view key, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(std::string(key), std::move(value));
}
// Writes the text dumps(value, indent=N) gives, a member at a time, without the value
// ever being built: a long run's result is written as it is walked. Containers are
// opened and closed; a member is a key, then one value or container. Text gathers in
// a buffer handed to the sink whenever it grows past a chunk, and at flush.
class JsonStream {
 public:
  using Sink = std::function<void(std::string_view text)>;
  JsonStream(Sink sink, const JsonStyle& style);
  JsonStream(const JsonStream&) = delete;
  JsonStream& operator=(const JsonStream&) = delete;

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The next value or container is this member's.
  JsonStream& key(std::string_view name);
  void text(std::string_view value);
  void integer(std::int64_t value);
  void unsigned_integer(std::uint64_t value);
  void real(double value);
  void boolean(bool value);
  void null();
  // A value already built, written in place as dumps would write it at this depth.
  void value(const Json& value);
  // Hands what is buffered to the sink.
  void flush();

 private:
  // What goes before the next value or key (its separator and line), counting it in
  // its container.
  std::string_view lead();
  void before_value();
  // A new line at `depth`, after the item separator where `separated`.
  std::string_view line_break(std::size_t depth, bool separated);
  // The next value or key as a quoted text, then `after`.
  void quoted(std::string_view text, std::string_view after);

  Sink sink_;
  JsonStyle style_;
  std::string item_separator_;
  std::string key_separator_;
  // The item separator, a newline and the indent of the deepest line written so far.
  std::string line_break_;
  std::string out_;
  // Per open container, how many items it holds so far.
  std::vector<std::size_t> open_;
  bool after_key_ = false;
};
// Parses JSON text; throws InvalidValue on malformed text.
Json parse_json(std::string_view text);
// Whether the text is one well-formed JSON value, checked without building it.
bool is_json(std::string_view text);

}  // namespace cw
