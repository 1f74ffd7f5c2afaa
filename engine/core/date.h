#pragma once
// Calendar dates on std::chrono, written as ISO text.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

using Date = std::chrono::year_month_day;

// A valid calendar date, or none.
std::optional<Date> make_date(int year, unsigned month, unsigned day);
// "YYYY-MM-DD" exactly; none for anything else or an impossible date.
std::optional<Date> parse_iso_date(std::string_view text);
std::string iso(const Date& date);
// "YYYY-MM".
std::string iso_month(const Date& date);
Date add_days(const Date& date, int days);
// Days from a to b.
int days_between(const Date& a, const Date& b);
unsigned last_day_of_month(int year, unsigned month);
// The local date today.
Date today();
// The local wall-clock time now, to the second; a leap second reads as :59.
std::chrono::local_seconds local_now();

}  // namespace cw
