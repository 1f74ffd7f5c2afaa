#include "engine/export/moment.h"

#include <ctime>

namespace cw {

LocalDateTime make_local_date_time(const Date& date, int hour, int minute, int second) {
  return std::chrono::local_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

DateTimeParts parts_of(const LocalDateTime& moment) {
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::hh_mm_ss<std::chrono::seconds> time(moment - day);
  return DateTimeParts{.date = Date(day),
                       .hour = static_cast<int>(time.hours().count()),
                       .minute = static_cast<int>(time.minutes().count()),
                       .second = static_cast<int>(time.seconds().count())};
}

LocalDateTime local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const Date date{std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                  std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  // A leap second reads as the last second of its minute.
  return make_local_date_time(date, local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}

}  // namespace cw
