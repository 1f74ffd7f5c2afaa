/*
 * Converts between the parsed "meta.json" and a RunMeta, in both directions. Reading checks the
 * record part by part and throws InvalidValue at the first mismatch, so a caller gets a complete
 * RunMeta or none. Writing checks nothing and puts down each field as it stands. Both directions
 * spell out the same key names, so a key changed in one must be changed in the other. Unknown keys
 * at the top level are ignored on reading and so are gone after the next write, while a file entry
 * with an unknown key is refused.
 */
#include "app/store/run_meta.h"

#include <charconv>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/regex.h"

namespace cw {
namespace {

// The length of this list is also the exact key count of a file entry: with a sixth key here,
// entries stored with five no longer read.
constexpr std::array<std::string_view, 5> STORED_FILE_KEYS = {"file_id", "name", "stored_name", "size",
                                                              "currency_assertion"};

std::string required_text(const Json& data, const char* key) {
  if (!data.contains(key)) throw InvalidValue(std::string("meta.json lacks ") + key);
  const Json& value = data.at(key);
  if (!value.is_string()) throw InvalidValue(std::string("meta.json holds a non-text ") + key);
  return value.get<std::string>();
}

std::optional<std::string> optional_text(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw InvalidValue("meta.json holds a non-text where text or null belongs");
  return value.get<std::string>();
}

// A count as an integer, a number with a fraction cut toward zero, or decimal text.
std::int64_t count_of(const Json& value) {
  if (value.is_number_integer()) {
    // Checked before the conversion, which would turn such a value into a negative count.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw InvalidValue("meta.json holds a count out of range");
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double number = std::trunc(value.get<double>());
    // The bound lies just below 2^63, about 9.22e18, because casting a double outside the
    // integer's range is undefined. 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
      throw InvalidValue("meta.json holds a count out of range");
    return static_cast<std::int64_t>(number);
  }
  if (value.is_string()) {
    static const Regex decimal{"\\s*([+-]?[0-9]+)\\s*"};
    const auto match = decimal.fullmatch(value.get_ref<const std::string&>());
    if (match) {
      std::string digits = match->str(1);
      // from_chars takes a minus sign but no plus: " +12 " is captured as "+12" and parsed as
      // "12". Digits too large for 64 bits set an error and reach the throw below.
      if (digits.front() == '+') digits.erase(0, 1);
      std::int64_t result = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
      if (error == std::errc() && end == digits.data() + digits.size()) return result;
    }
  }
  throw InvalidValue("meta.json holds a count that is not a whole number");
}

StoredFile stored_file_from_json(const Json& entry) {
  // The equal count here and the lookup of each name below together admit exactly the listed keys.
  if (!entry.is_object() || entry.size() != STORED_FILE_KEYS.size()) {
    throw InvalidValue("meta.json holds a file entry of the wrong shape");
  }
  for (const auto key : STORED_FILE_KEYS) {
    if (!entry.contains(key)) throw InvalidValue("meta.json holds a file entry of the wrong shape");
  }
  const Json& size = entry.at("size");
  // Stricter than count_of: 12.0 or "12" is refused as a size.
  if (!size.is_number_integer()) throw InvalidValue("meta.json holds a file size that is not a whole number");
  return {
      .file_id = required_text(entry, "file_id"),
      .name = required_text(entry, "name"),
      .stored_name = required_text(entry, "stored_name"),
      .size = size.get<std::int64_t>(),
      .currency_assertion = optional_text(entry.at("currency_assertion")),
  };
}

// Keeps the key present as null, since a file entry lacking currency_assertion would not read
// back.
Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

RunMeta run_meta_from_json(const Json& data) {
  if (!data.is_object()) throw InvalidValue("meta.json is not an object");
  // A record with no owner belongs to LOCAL_OWNER, but an owner that is null or not text throws.
  RunMeta meta{
      .run_id = required_text(data, "run_id"),
      .created_at = required_text(data, "created_at"),
      .status = required_text(data, "status"),
      .owner = data.contains("owner") ? required_text(data, "owner") : std::string(LOCAL_OWNER),
  };
  if (!data.contains("files") || !data.at("files").is_array()) throw InvalidValue("meta.json lacks its file list");
  for (const Json& entry : data.at("files")) meta.files.push_back(stored_file_from_json(entry));
  // These three keys may be absent and then keep their defaults. A null is accepted for error
  // only; as a count it throws.
  if (data.contains("error")) meta.error = optional_text(data.at("error"));
  if (data.contains("pages_read")) meta.pages_read = count_of(data.at("pages_read"));
  if (data.contains("files_done")) meta.files_done = count_of(data.at("files_done"));
  return meta;
}

std::string run_meta_text(const RunMeta& meta) {
  Json files = Json::array();
  for (const StoredFile& file : meta.files) {
    files.push_back(Json{
        {"file_id", file.file_id},
        {"name", file.name},
        {"stored_name", file.stored_name},
        {"size", file.size},
        {"currency_assertion", text_or_null(file.currency_assertion)},
    });
  }
  const Json record{
      {"run_id", meta.run_id},
      {"created_at", meta.created_at},
      {"status", meta.status},
      {"owner", meta.owner},
      {"files", files},
      {"error", text_or_null(meta.error)},
      {"pages_read", meta.pages_read},
      {"files_done", meta.files_done},
  };
  JsonStyle style;
  style.indent = 1;
  style.ensure_ascii = true;
  return dumps(record, style);
}

}  // namespace cw
