#include "engine/readiness/readiness/months.h"

#include <cstdio>

#include "engine/core/errors.h"

namespace cw::readiness {

namespace {

// A range never lists more than three years of months.
constexpr std::size_t kMostMonths = 36;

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
};

YearMonth read_month(std::string_view text) {
  if (text.size() < 7) throw InvalidValue("a month's year or month is not a whole number");
  return YearMonth{whole_digits(text.substr(0, 4)), whole_digits(text.substr(5, 2))};
}

std::string month_text(int year, int month) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d", year, month);
  return buffer;
}

}  // namespace

std::vector<std::string> months_between(std::string_view first, std::string_view last) {
  auto [year, month] = read_month(first);
  std::vector<std::string> out;
  while (out.size() < kMostMonths) {
    std::string current = month_text(year, month);
    if (current > last) break;
    out.push_back(std::move(current));
    if (++month == 13) {
      ++year;
      month = 1;
    }
  }
  return out;
}

std::vector<std::string> year_months(std::string_view start) {
  const auto [year, month] = read_month(start);
  const int last_month = month == 1 ? 12 : month - 1;
  const int last_year = month == 1 ? year : year + 1;
  return months_between(start, month_text(last_year, last_month));
}

std::string current_month(const std::optional<Date>& day) { return iso_month(day.value_or(today())); }

}  // namespace cw::readiness
