#include "engine/readiness/readiness/months.h"

#include <cstdio>

#include "engine/core/errors.h"

namespace cw::readiness {

namespace {

// A range never lists more than three years of months.
constexpr std::size_t kMostMonths = 36;
// The years a month is written in: four digits, and no year 0.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

int whole_digits(std::string_view text) {
  if (text.empty()) throw InvalidValue("a month's year or month is not a whole number");
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw InvalidValue("a month's year or month is not a whole number");
    value = value * 10 + (c - '0');
  }
  return value;
}

struct YearMonth {
  int year;
  int month;
  auto operator<=>(const YearMonth&) const = default;
};

YearMonth read_month(std::string_view text) {
  if (text.size() < 7) throw InvalidValue("a month's year or month is not a whole number");
  return YearMonth{whole_digits(text.substr(0, 4)), whole_digits(text.substr(5, 2))};
}

std::string month_text(YearMonth at) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d", at.year, at.month);
  return buffer;
}

// The month after; none past the last writable year.
std::optional<YearMonth> next(YearMonth at) {
  if (at.month < 12) return YearMonth{at.year, at.month + 1};
  if (at.year >= kLastYear) return std::nullopt;
  return YearMonth{at.year + 1, 1};
}

}  // namespace

std::vector<std::string> months_between(std::string_view first, std::string_view last) {
  std::optional<YearMonth> at = read_month(first);
  const YearMonth end = read_month(last);
  std::vector<std::string> out;
  // Compared as numbers: the text of a five-digit year would sort before "9999".
  while (at && *at <= end && out.size() < kMostMonths) {
    out.push_back(month_text(*at));
    at = next(*at);
  }
  return out;
}

std::vector<std::string> year_months(std::string_view start) {
  const YearMonth first = read_month(start);
  if (first.year < kFirstYear || first.year > kLastYear) return {};
  const YearMonth last = first.month == 1 ? YearMonth{first.year, 12} : YearMonth{first.year + 1, first.month - 1};
  if (last.year > kLastYear) return {};
  return months_between(start, month_text(last));
}

std::string current_month(const std::optional<Date>& day) { return iso_month(day.value_or(today())); }

}  // namespace cw::readiness
