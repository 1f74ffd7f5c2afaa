/*
 * Reads and writes the JSON files of a client's decisions and turns times and dates into the text
 * the records use. There are two ways to read: read_kept separates an absent file from a damaged
 * one and refuses the damaged one, while read_loose answers none for both. Use read_kept before a
 * write, because data taken for empty would otherwise replace what a person decided.
 */
#include "app/binderquill/kept_files.h"

#include <ctime>
#include <system_error>

#include "app/binderquill/constants.h"
#include "app/service/http_error.h"
#include "engine/categorise/json_text.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"

namespace cw::binderquill {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The file's JSON; throws what stops it from reading.
Json parse_file(const fs::path& path) {
  const std::string text = read_file(path);
  if (!is_valid_utf8(text)) throw InvalidValue("the file is not UTF-8");
  // The parser would pass over a byte-order mark; a file this service wrote never has one.
  if (text.starts_with(BYTE_ORDER_MARK)) throw InvalidValue("the file starts with a byte-order mark");
  return parse_json(text);
}

// Lets read_settled recognise a read that yielded nothing.
bool no_json(const std::optional<Json>& value) { return !value; }

}  // namespace

std::optional<Json> read_kept(const fs::path& path) {
  try {
    // A file being replaced, or in a client's folder its delete sets aside, is read
    // as it stood: only what stays unreadable is refused.
    return read_settled<std::optional<Json>>(
        path,
        [](const fs::path& file) -> std::optional<Json> {
          // With an error code exists() returns false on failure as well. Unless the code is
          // checked first, a file that could not be examined would pass for an absent one.
          std::error_code error;
          const bool exists = fs::exists(file, error);
          if (error) throw IoError("the file could not be examined");
          if (!exists) return std::nullopt;
          return parse_file(file);
        },
        no_json);
  } catch (const std::exception& error) {
    // Logs the kind of exception only, not its message or the path.
    log_event(spdlog::level::warn, BOOKS_LOGGER, "books_file_unreadable",
              {{"exception", LogId(exception_type_name(error))}});
    throw ApiError(409, UNREADABLE);
  }
}

std::optional<Json> read_loose(const fs::path& path) {
  return read_settled<std::optional<Json>>(
      path,
      [](const fs::path& file) -> std::optional<Json> {
        try {
          return parse_file(file);
        } catch (const std::exception&) {
          // Caught inside the reader, so a failed parse and an absent file look the same to
          // read_settled.
          return std::nullopt;
        }
      },
      no_json);
}

AtomicWriteOptions kept_write_options() { return AtomicWriteOptions{.rename_attempts = 1}; }

void write_kept(const fs::path& path, const Json& data, const AtomicWriteOptions& options) {
  write_json_state(path, data, /*ensure_ascii=*/false, options);
}

std::string now_text() { return local_time_text(std::time(nullptr)); }

std::string local_time_text(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  // The offset comes from the converted time, so it follows daylight saving at that instant and
  // not at the present one.
  const long offset = local.tm_gmtoff;
  // The sign is taken off first so that both parts come out positive: -14400 seconds give 240
  // minutes and "-04:00", 19800 give 330 and "+05:30".
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char zone[8];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string(stamp) + zone;
}

std::optional<Date> day_of(const Json& value) {
  if (categorise::is_empty_value(value)) return std::nullopt;
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_number()) {
    // A date stored as a number still reads: 20260314 becomes its digits, which are the basic
    // form.
    text = dumps(value);
  } else {
    // The text of a true, a list or an object never starts with a date.
    return std::nullopt;
  }
  // Cuts a time off the date: "2026-03-14T09:26:53" is read as "2026-03-14". Shorter text is taken
  // whole.
  return parse_iso8601_date(std::string_view(text).substr(0, 10));
}

std::optional<std::string> printed_date(const Json& document) {
  const auto records = document.find("records");
  if (records == document.end() || !records->is_array()) return std::nullopt;
  for (const Json& record : *records) {
    if (!record.is_object()) continue;
    const auto values = record.find("values");
    if (values == record.end() || !values->is_array()) continue;
    for (const Json& value : *values) {
      if (!value.is_object() || value.value("name", Json()) != "date") continue;
      const auto text = value.find("value");
      // An empty date does not end the search; a later value or record may still have one.
      if (text == value.end() || categorise::is_empty_value(*text)) continue;
      return text->is_string() ? text->get<std::string>() : dumps(*text);
    }
  }
  return std::nullopt;
}

}  // namespace cw::binderquill
