/*
 * Keeps a wall-clock date and time of day and does arithmetic on them as one count of microseconds
 * since 1970. Shifted values are built by from_wall through the public constructor, so they pass
 * the same range checks as values a caller gives. The UTC offset is stored beside the wall time
 * and enters only when two values are subtracted or written as text.
 */
#include "engine/ledger/date_time.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/errors.h"

namespace cw {

DateTime::DateTime(const Date& date, int hour, int minute, int second, int microsecond,
                   std::optional<std::chrono::seconds> utc_offset)
    : date_(date), utc_offset_(utc_offset) {
  if (!date.ok()) throw InvalidValue("not a calendar date");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
      microsecond > 999999) {
    throw InvalidValue("time of day out of range");
  }
  // Both bounds are exclusive: an offset of 23:59:59 either way is accepted, 24:00:00 throws.
  if (utc_offset && (*utc_offset >= std::chrono::days(1) || *utc_offset <= -std::chrono::days(1))) {
    throw InvalidValue("UTC offset of a day or more");
  }
  time_of_day_ = std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) +
                 Duration(microsecond);
}

Duration DateTime::wall() const {
  return std::chrono::duration_cast<Duration>(std::chrono::sys_days(date_).time_since_epoch()) + time_of_day_;
}

DateTime DateTime::from_wall(Duration wall, std::optional<std::chrono::seconds> utc_offset) {
  // Floor rather than truncation keeps the rest non-negative before 1970: a wall of -1 microsecond
  // becomes day -1 with a rest of 86399999999, which is 23:59:59.999999.
  auto days = std::chrono::floor<std::chrono::days>(wall);
  const Duration rest = wall - days;
  const auto count = rest.count();
  const auto micro = count % 1000000;
  const auto total_seconds = count / 1000000;
  return DateTime(Date(std::chrono::sys_days(days)), static_cast<int>(total_seconds / 3600),
                  static_cast<int>(total_seconds / 60 % 60), static_cast<int>(total_seconds % 60),
                  static_cast<int>(micro), utc_offset);
}

DateTime DateTime::operator+(Duration shift) const { return from_wall(wall() + shift, utc_offset_); }

Duration operator-(const DateTime& a, const DateTime& b) {
  if (a.utc_offset_.has_value() != b.utc_offset_.has_value()) {
    throw InvalidValue("can't subtract offset-naive and offset-aware datetimes");
  }
  Duration difference = a.wall() - b.wall();
  // UTC is wall time minus offset, so the offsets' difference is taken off: 12:00 at +02:00 less
  // 12:00 at +00:00 gives 0 - 2 hours = -2 hours.
  if (a.utc_offset_) difference -= *a.utc_offset_ - *b.utc_offset_;
  return difference;
}

std::string DateTime::iso() const {
  const auto count = time_of_day_.count();
  const long long micro = count % 1000000;
  const long long seconds = count / 1000000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "T%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  std::string text = cw::iso(date_) + buffer;
  if (micro != 0) {
    std::snprintf(buffer, sizeof buffer, ".%06lld", micro);
    text += buffer;
  }
  if (utc_offset_) {
    const long long offset = utc_offset_->count();
    // The sign is printed apart, so the parts come from the magnitude: -19800 seconds gives a
    // minus, 5 and 30, hence -05:30.
    const long long magnitude = std::llabs(offset);
    std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
    text += buffer;
    if (magnitude % 60 != 0) {
      std::snprintf(buffer, sizeof buffer, ":%02lld", magnitude % 60);
      text += buffer;
    }
  }
  return text;
}

}  // namespace cw
