#pragma once
// Calendar dates on std::chrono, written as ISO text.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

using Date = std::chrono::year_month_day;

// A valid calendar date, or none.
std::optional<Date> make_date(int year, unsigned month, unsigned day);
// "YYYY-MM-DD" exactly; none for anything else or an impossible date.
std::optional<Date> parse_iso_date(std::string_view text);
// An ISO 8601 date at the start of `text`: the extended form YYYY-MM-DD, the basic form
// YYYYMMDD, or a week date YYYY-Www-D / YYYYWwwD (the day may be left out: Monday).
// Gives the date and how many characters it took; the longest form that reads wins.
// Never throws; a day that does not exist gives none.
struct DatePrefix {
  Date date;
  std::size_t length;
};
std::optional<DatePrefix> read_iso8601_date_prefix(std::string_view text);
// Every form of the above that reads at the start of `text`, longest first.
std::vector<DatePrefix> iso8601_date_prefixes(std::string_view text);
// One of those forms as the whole text (no time part, no spaces around); none otherwise.
std::optional<Date> parse_iso8601_date(std::string_view text);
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
