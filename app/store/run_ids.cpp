/*
 * Checks the form of run and file ids, makes new run ids, and converts a run's creation time
 * between a clock value, its local text and UTC text. Local times carry no zone; only
 * created_at_utc brings one in, through the C library. The formatting functions share civil, which
 * splits a time into date and clock.
 */
#include "app/store/run_ids.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/core/date.h"
#include "engine/core/hashing.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

struct Civil {
  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<std::chrono::seconds> clock;
};

// Rounds down to the day instead of towards zero, so a time before 1970 keeps a clock that is not
// negative: one second before the epoch is 1969-12-31 at 23:59:59.
Civil civil(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  return {.date = std::chrono::year_month_day(day), .clock = std::chrono::hh_mm_ss(time - day)};
}

}  // namespace

// Ids arrive from requests and folder listings, where names are bytes; the
// pattern matcher refuses bytes that are not UTF-8, and an id never holds them.
bool is_run_id(std::string_view text) {
  static const Regex pattern{RUN_ID};
  return is_valid_utf8(text) && pattern.fullmatch(text).has_value();
}

bool is_file_id(std::string_view text) {
  static const Regex pattern{FILE_ID};
  return is_valid_utf8(text) && pattern.fullmatch(text).has_value();
}

// Each field is padded to a fixed width, so for four-digit years the stamps sort as text in time
// order: 2024-03-05 07:08:09 gives 20240305070809.
std::string compact_stamp(LocalTime time) {
  const Civil parts = civil(time);
  return fmt::format("{:04d}{:02d}{:02d}{:02d}{:02d}{:02d}", static_cast<int>(parts.date.year()),
                     static_cast<unsigned>(parts.date.month()), static_cast<unsigned>(parts.date.day()),
                     parts.clock.hours().count(), parts.clock.minutes().count(), parts.clock.seconds().count());
}

std::string created_at_text(LocalTime time) {
  const Civil parts = civil(time);
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", static_cast<int>(parts.date.year()),
                     static_cast<unsigned>(parts.date.month()), static_cast<unsigned>(parts.date.day()),
                     parts.clock.hours().count(), parts.clock.minutes().count(), parts.clock.seconds().count());
}

// Reads back what created_at_text writes; text of any other shape gives none, a trailing "Z"
// included.
std::optional<LocalTime> parse_created_at(std::string_view text) {
  static const Regex pattern{"([0-9]{4}-[0-9]{2}-[0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})"};
  const auto match = pattern.fullmatch(text);
  if (!match) return std::nullopt;
  const auto date = parse_iso_date(match->str(1));
  if (!date) return std::nullopt;
  const int hour = std::stoi(match->str(2));
  const int minute = std::stoi(match->str(3));
  const int second = std::stoi(match->str(4));
  // The pattern checks digits only, so 24:00:00 and a second of 60 get this far and are refused
  // here.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return std::chrono::local_days(*date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

// The text is read in the zone the process runs under now, as the record names none. Five hours
// behind UTC, 2024-01-15T20:30:00 becomes 2024-01-16T01:30:00Z, so the date can change too.
std::optional<std::string> created_at_utc(std::string_view text) {
  const std::optional<LocalTime> local = parse_created_at(text);
  if (!local) return std::nullopt;
  const Civil parts = civil(*local);
  std::tm wall{};
  // std::tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
  wall.tm_year = static_cast<int>(parts.date.year()) - 1900;
  wall.tm_mon = static_cast<int>(static_cast<unsigned>(parts.date.month())) - 1;
  wall.tm_mday = static_cast<int>(static_cast<unsigned>(parts.date.day()));
  wall.tm_hour = static_cast<int>(parts.clock.hours().count());
  wall.tm_min = static_cast<int>(parts.clock.minutes().count());
  wall.tm_sec = static_cast<int>(parts.clock.seconds().count());
  // The zone's own rules say whether summer time held then.
  wall.tm_isdst = -1;
  const std::time_t moment = std::mktime(&wall);
  if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
  // Seconds since the epoch counted as a wall clock are the clock at Greenwich.
  const Civil utc = civil(LocalTime(std::chrono::seconds(moment)));
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", static_cast<int>(utc.date.year()),
                     static_cast<unsigned>(utc.date.month()), static_cast<unsigned>(utc.date.day()),
                     utc.clock.hours().count(), utc.clock.minutes().count(), utc.clock.seconds().count());
}

// Both texts come from the same `time`, so the id's stamp and created_at agree; the random part
// tells apart runs made within one second.
NewRunId new_run_id(LocalTime time) {
  return {.run_id = compact_stamp(time) + "-" + random_hex(4), .created_at = created_at_text(time)};
}

}  // namespace cw
