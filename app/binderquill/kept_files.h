#pragma once
// The files of a person's decisions in a client's folder: read fail closed (absent
// is empty, damaged is refused and never overwritten), written whole by one atomic
// replace. Also the clock text and the date reading every stored record uses.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/date.h"
#include "engine/core/json.h"

namespace cw::binderquill {

// The parsed value, or none when the file does not exist. A file that cannot be
// read, is not UTF-8 (a byte-order mark included) or is not JSON logs
// "books_file_unreadable" and refuses 409 UNREADABLE.
std::optional<Json> read_kept(const std::filesystem::path& path);
// The parsed value, or none for anything that keeps it from reading; never logs.
std::optional<Json> read_loose(const std::filesystem::path& path);
// One rename, no retry: a person's file is never half replaced.
AtomicWriteOptions kept_write_options();
// Indent 1, non-ASCII as itself, keys in the object's order, through a hidden
// temporary file beside the target and one atomic replace.
void write_kept(const std::filesystem::path& path, const Json& data, const AtomicWriteOptions& options);
// Local time with its offset from UTC, to the second: "2026-03-14T09:26:53-04:00".
std::string now_text();
// The same for one instant.
std::string local_time_text(std::time_t when);
// The date the first ten characters of the value's text read as (extended, basic or
// week form); none for an empty value of any kind or text that is no real date.
std::optional<Date> day_of(const Json& value);

// The printed date of one document of a documents wire object: the text of the
// first value named "date" that is not empty, through its records in order.
std::optional<std::string> printed_date(const Json& document);

}  // namespace cw::binderquill
