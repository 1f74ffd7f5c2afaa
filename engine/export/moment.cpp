/*
 * Joins a date and a time of day into one count of local seconds, and splits it again.
 */
#include "engine/export/moment.h"

#include <ctime>

namespace cw {

LocalDateTime make_local_date_time(const Date& date, int hour, int minute, int second) {
  // Plain addition, so hour 25 is not refused but becomes 01:00 of the next day.
  return std::chrono::local_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

DateTimeParts parts_of(const LocalDateTime& moment) {
  // floor rounds down even before 1970, which keeps the time of day from going negative.
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::hh_mm_ss<std::chrono::seconds> time(moment - day);
  return DateTimeParts{.date = Date(day),
                       .hour = static_cast<int>(time.hours().count()),
                       .minute = static_cast<int>(time.minutes().count()),
                       .second = static_cast<int>(time.seconds().count())};
}


}  // namespace cw
