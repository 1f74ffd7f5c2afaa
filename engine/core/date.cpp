/*
 * Turns text into checked calendar dates and back, with day arithmetic and local clock readings
 * beside it. Text goes through digit readers that give -1 for anything but digits, then make_date
 * or week_date refuses a day the calendar lacks, so failure comes back as an empty optional or
 * list. iso8601_date_prefixes finds the readings that start a text; one caller wants a reading
 * that fills the text, another takes the first. No state is kept between calls.
 */
#include "engine/core/date.h"

#include <cstdio>
#include <ctime>

namespace cw {

std::optional<Date> make_date(int year, unsigned month, unsigned day) {
  const Date date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // ok() refuses days such as 30 February; the year range keeps iso() at four digits.
  if (!date.ok() || year < 1 || year > 9999) return std::nullopt;
  return date;
}

std::optional<Date> parse_iso_date(std::string_view text) {
  // The length is tested first, so the fixed positions read here and in the lambda exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) -> int {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  return make_date(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

namespace {

// Unlike the lambda in parse_iso_date, this checks the length itself, so callers may probe past
// the end and get -1. A zero field gives 0, which the date checks refuse later.
int digits_at(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Monday of ISO week `week` of week-year `year`, plus `day` - 1; none where the week
// does not exist in that year.
std::optional<Date> week_date(int year, int week, int day) {
  if (year < 1 || year > 9999 || week < 1 || week > 53 || day < 1 || day > 7) return std::nullopt;
  using namespace std::chrono;
  const sys_days january4{std::chrono::year{year} / January / 4};
  const weekday jan4_weekday{january4};
  // 4 January is always in ISO week 1, and weekday subtraction gives 0 to 6 days. For 2020 it is a
  // Saturday, so week 1 starts five days earlier, on 2019-12-30.
  const sys_days week1_monday = january4 - (jan4_weekday - Monday);
  const sys_days result = week1_monday + days{(week - 1) * 7 + (day - 1)};
  // Week 53 exists only in a year whose next week 1 starts after it.
  const sys_days next_january4{std::chrono::year{year + 1} / January / 4};
  const sys_days next_week1_monday = next_january4 - (weekday{next_january4} - Monday);
  // 2020-W53-1 is 2020-12-28, before 2021's week 1 on 2021-01-04, so it stands. 2021-W53-1 would
  // be 2022-01-03, where 2022's week 1 starts, so it is refused.
  if (result >= next_week1_monday) return std::nullopt;
  const Date date{result};
  // A week can run past its week-year: 9999-W52-6 falls in year 10000.
  if (static_cast<int>(date.year()) < 1 || static_cast<int>(date.year()) > 9999) return std::nullopt;
  return date;
}

}  // namespace

// Longer readings come first, an order read_iso8601_date_prefix relies on. "2020-W53-1" gives
// lengths 10 and 8.
std::vector<DatePrefix> iso8601_date_prefixes(std::string_view text) {
  std::vector<DatePrefix> found;
  const int year = digits_at(text, 0, 4);
  if (year < 0) return found;
  auto add = [&](std::optional<Date> date, std::size_t length) {
    if (date) found.push_back({*date, length});
  };
  const bool hyphen = text.size() > 4 && text[4] == '-';
  const std::size_t at = hyphen ? 5 : 4;
  if (text.size() > at && text[at] == 'W') {
    const int week = digits_at(text, at + 1, 2);
    if (week < 0) return found;
    const std::size_t after_week = at + 3;
    // The separators must agree: a hyphen after the year requires one before the day, and the
    // compact form has neither.
    if (hyphen) {
      if (text.size() > after_week && text[after_week] == '-') {
        const int day = digits_at(text, after_week + 1, 1);
        if (day >= 0) add(week_date(year, week, day), after_week + 2);
      }
    } else {
      const int day = digits_at(text, after_week, 1);
      if (day >= 0) add(week_date(year, week, day), after_week + 1);
    }
    // The week alone means its Monday. It is added even when a day was read, and is the one
    // reading left if that day is invalid.
    add(week_date(year, week, 1), after_week);
    return found;
  }
  if (hyphen) {
    const int month = digits_at(text, 5, 2);
    const int day = (text.size() > 7 && text[7] == '-') ? digits_at(text, 8, 2) : -1;
    if (month >= 0 && day >= 0) add(make_date(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), 10);
    return found;
  }
  const int month = digits_at(text, 4, 2);
  const int day = digits_at(text, 6, 2);
  if (month >= 0 && day >= 0) add(make_date(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), 8);
  return found;
}

// Trailing characters refuse the text: "2020-W53-9" yields only the eight-character week, which
// does not fill it.
std::optional<Date> parse_iso8601_date(std::string_view text) {
  for (const DatePrefix& prefix : iso8601_date_prefixes(text)) {
    if (prefix.length == text.size()) return prefix.date;
  }
  return std::nullopt;
}

std::optional<DatePrefix> read_iso8601_date_prefix(std::string_view text) {
  auto found = iso8601_date_prefixes(text);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::string iso(const Date& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

// Seven characters are "YYYY-MM", which holds for four-digit years.
std::string iso_month(const Date& date) { return iso(date).substr(0, 7); }

Date add_days(const Date& date, int days) {
  return Date{std::chrono::sys_days{date} + std::chrono::days{days}};
}

// Negative when b is before a; 2024-02-28 to 2024-03-01 gives 2.
int days_between(const Date& a, const Date& b) {
  return static_cast<int>((std::chrono::sys_days{b} - std::chrono::sys_days{a}).count());
}

unsigned last_day_of_month(int year, unsigned month) {
  const std::chrono::year_month_day_last last{std::chrono::year{year} / std::chrono::month{month} / std::chrono::last};
  return static_cast<unsigned>(last.day());
}

std::chrono::local_seconds local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto day = std::chrono::local_days(std::chrono::year(local.tm_year + 1900) /
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)) /
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday)));
  // A leap second (60) is held at 59 so the time stays within its minute.
  return day + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec > 59 ? 59 : local.tm_sec);
}

Date today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{std::chrono::year{local.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace cw
