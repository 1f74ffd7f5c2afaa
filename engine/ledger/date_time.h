#pragma once
// A moment as a ledger provider's caller gives it: a wall-clock date and time to the
// microsecond, with or without a UTC offset. Two moments subtract only when both carry
// an offset (compared as UTC) or neither does.
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/date.h"

namespace cw {

using Duration = std::chrono::microseconds;

class DateTime {
 public:
  // Throws InvalidValue on a time of day outside 00:00:00.000000 to 23:59:59.999999
  // or an offset of a day or more.
  explicit DateTime(const Date& date, int hour = 0, int minute = 0, int second = 0, int microsecond = 0,
           std::optional<std::chrono::seconds> utc_offset = std::nullopt);

  const Date& date() const { return date_; }
  Duration time_of_day() const { return time_of_day_; }
  const std::optional<std::chrono::seconds>& utc_offset() const { return utc_offset_; }

  // "2024-03-01T12:00:00", ".ffffff" only when the fraction is not zero, "+HH:MM"
  // (":SS" only when the offset has seconds) when it carries an offset.
  std::string iso() const;

  // The same moment moved by a duration; the offset stays.
  DateTime operator+(Duration shift) const;
  DateTime operator-(Duration shift) const { return *this + -shift; }
  // Throws InvalidValue when one carries an offset and the other does not.
  friend Duration operator-(const DateTime& a, const DateTime& b);
  bool operator==(const DateTime&) const = default;

 private:
  // Microseconds since 1970-01-01 00:00 on the wall clock.
  Duration wall() const;
  static DateTime from_wall(Duration wall, std::optional<std::chrono::seconds> utc_offset);

  Date date_;
  Duration time_of_day_{0};
  std::optional<std::chrono::seconds> utc_offset_;
};

}  // namespace cw
