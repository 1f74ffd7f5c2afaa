#pragma once
// The moment of an export: a local date and time without a zone, read once and
// stamped on every file of the export and every entry of its zip.
#include <chrono>

#include "engine/core/date.h"

namespace cw {

using LocalDateTime = std::chrono::local_seconds;

struct DateTimeParts {
  Date date;
  int hour;
  int minute;
  int second;
};

LocalDateTime make_local_date_time(const Date& date, int hour = 0, int minute = 0, int second = 0);
DateTimeParts parts_of(const LocalDateTime& moment);

}  // namespace cw
