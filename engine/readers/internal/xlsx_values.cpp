/*
 * Tests number formats for dates and elapsed times, converts stored serials and ISO text to typed
 * values, and writes typed values as text. The format tests look at the code or built-in id alone
 * and never at the number, so choosing between from_serial and a plain number is left to the
 * caller. Both conversions answer none for input they cannot place. display sends doubles through
 * float_text and clock times through time_text. Nothing is kept between calls except the compiled
 * patterns.
 */
#include "engine/readers/internal/xlsx_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/json.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::internal {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

std::string two_digits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof(buffer), "%02d", value);
  return buffer;
}

// The fraction appears only when it is nonzero, padded to six digits: 5000 microseconds after
// 09:05:00 reads 09:05:00.005000.
std::string time_text(const TimeOfDay& time) {
  std::string text = two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
  if (time.microsecond != 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), ".%06d", time.microsecond);
    text += buffer;
  }
  return text;
}

bool is_midnight(const TimeOfDay& time) {
  return time.hour == 0 && time.minute == 0 && time.second == 0 && time.microsecond == 0;
}

// Bracketed sections other than elapsed-time markers, and quoted text, say nothing
// about whether a format shows a date.
const Regex& format_noise() {
  // Without this removal the d in [Red] would pass for a day letter. The lookahead spares [h],
  // [mm], [ss] and the like, whose letters is_date_format must still see.
  static const Regex pattern(R"(\[(?!hh?\]|mm?\]|ss?\])[^\]]*\]|"[^"]*")");
  return pattern;
}
const Regex& date_letter() {
  // In a number format an underscore or a backslash makes the next character spacing or a literal,
  // so the lookbehind keeps the d of \d from counting as a date field.
  static const Regex pattern(R"((?<![_\\])[dmyhsDMYHS])");
  return pattern;
}
const Regex& duration_marker() {
  static const Regex pattern(R"(\[[hH][hH]?\](:[mM][mM](:[sS][sS](\.0*)?)?)?|\[[mM][mM]?\](:[sS][sS](\.0*)?)?|\[[sS][sS]?\](\.0*)?)");
  return pattern;
}

std::string_view first_section(std::string_view format_code) {
  return format_code.substr(0, format_code.find(';'));
}

}  // namespace

// The value is split into a digit string and a power of ten, then laid out again: 100.0 becomes
// 1000 with exponent -1, and 1.5e-07 becomes 15 with exponent -8.
std::string float_text(double value) {
  // python_float_repr gives the shortest round-trip digits in Python's notation;
  // they are then written as an exact decimal would write them.
  const std::string repr = python_float_repr(value);
  if (repr == "nan" || repr == "inf" || repr == "-inf") return repr;
  std::string_view rest = repr;
  std::string sign;
  if (rest.starts_with('-')) {
    sign = "-";
    rest.remove_prefix(1);
  }
  int exponent = 0;
  const std::size_t e_pos = rest.find('e');
  std::string_view mantissa = rest.substr(0, e_pos);
  if (e_pos != std::string_view::npos) {
    std::string_view exponent_text = rest.substr(e_pos + 1);
    // from_chars refuses a leading plus and would leave the exponent at 0, turning 1e+16 into 1.
    if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  }
  std::string digits;
  const std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) {
    digits = std::string(mantissa);
  } else {
    digits = std::string(mantissa.substr(0, point)) + std::string(mantissa.substr(point + 1));
    // Dropping the point scales the digits up by ten for each fractional digit, and the exponent
    // takes that back.
    exponent -= static_cast<int>(mantissa.size() - point - 1);
  }
  // Leading zeros of the coefficient carry no digit ("0.001" is 1 times 10^-3).
  const std::size_t first = digits.find_first_not_of('0');
  // Zero must keep one digit: 0.0 ends as digit 0 with exponent -1 and prints as 0.0.
  digits = first == std::string::npos ? "0" : digits.substr(first);

  // This is the power of ten of the leading digit. For 1e-05 it is -5, so the plain form 0.00001
  // is used; for 1.5e-07 it is -7, past the limit, so the result is 1.5E-7.
  const int adjusted = exponent + static_cast<int>(digits.size()) - 1;
  if (exponent <= 0 && adjusted >= -6) {
    if (exponent == 0) return sign + digits;
    const int places = -exponent;
    if (static_cast<int>(digits.size()) > places) {
      return sign + digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
    }
    // There are no more digits than places here, so the count of filler zeros cannot go below
    // zero.
    return sign + "0." + std::string(places - digits.size(), '0') + digits;
  }
  std::string text = sign + digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += adjusted < 0 ? "E-" : "E+";
  text += std::to_string(adjusted < 0 ? -adjusted : adjusted);
  return text;
}

// A type added to XlsxValue needs its own branch here, because the closing std::get throws for
// anything but a TimeOfDay.
std::string display(const XlsxValue& value) {
  if (std::holds_alternative<EmptyCell>(value)) return "";
  if (const auto* moment = std::get_if<DateTime>(&value)) {
    // A date-time at exact midnight prints as a bare date, so a serial without a fraction shows no
    // T00:00:00.
    if (is_midnight(moment->time)) return iso(moment->date);
    return iso(moment->date) + "T" + time_text(moment->time);
  }
  if (const auto* day = std::get_if<Date>(&value)) return iso(*day);
  if (const auto* number = std::get_if<double>(&value)) return float_text(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return std::string(strip(*text));
  if (const auto* whole = std::get_if<WholeNumber>(&value)) return whole->digits;
  if (const auto* truth = std::get_if<bool>(&value)) return *truth ? "True" : "False";
  return time_text(std::get<TimeOfDay>(value));
}

bool is_date_format(std::string_view format_code) {
  // Only the bracketed and quoted noise goes; [h]:mm keeps its letters and therefore passes this
  // test as well as is_duration_format.
  const std::string cleaned = format_noise().replace(first_section(format_code), "");
  return date_letter().search(cleaned).has_value();
}

bool is_duration_format(std::string_view format_code) {
  // The raw section is searched, since the brackets are what mark elapsed time.
  return duration_marker().search(first_section(format_code)).has_value();
}

bool is_builtin_date_format(int format_id) {
  // Id 46 is left out of the second range because is_builtin_duration_format answers for it.
  return (format_id >= 14 && format_id <= 22) || (format_id >= 45 && format_id <= 47);
}

bool is_builtin_duration_format(int format_id) { return format_id == 46; }

std::optional<XlsxValue> from_serial(double serial, bool date1904) {
  // The magnitude limit keeps the integer casts and the calendar arithmetic in range; the exact
  // year limits are checked at the end.
  if (!std::isfinite(serial) || std::fabs(serial) > 4.0e6) return std::nullopt;
  // floor rather than truncation keeps the fraction non-negative: -0.25 is day -1 plus 0.75, which
  // is 18:00 on the day before the epoch.
  const double day = std::floor(serial);
  const double fraction = serial - day;
  // Stored times are exact to the millisecond; rounding half to even as the
  // spreadsheet's own conversion does.
  std::int64_t milliseconds = static_cast<std::int64_t>(std::nearbyint(fraction * kMillisecondsPerDay));
  std::int64_t days = static_cast<std::int64_t>(day);
  // 0.5 gives 12:00:00 with no date. A fraction that rounds up to a full day is no valid time of
  // day, so it falls through and becomes a date-time.
  if (serial >= 0 && serial < 1 && milliseconds < kMillisecondsPerDay) {
    return TimeOfDay{.hour = static_cast<int>(milliseconds / 3'600'000),
                     .minute = static_cast<int>(milliseconds / 60'000 % 60),
                     .second = static_cast<int>(milliseconds / 1000 % 60),
                     .microsecond = static_cast<int>(milliseconds % 1000) * 1000};
  }
  // The 1900 system counts a 29 February 1900 that never was; serials before it
  // are one day early against the epoch below.
  if (!date1904 && serial > 0 && serial < 60) days += 1;
  // Rounding can yield a whole day of milliseconds; the carry moves that to midnight of the next
  // day instead of producing hour 24.
  days += milliseconds / kMillisecondsPerDay;
  milliseconds %= kMillisecondsPerDay;
  const Date epoch = date1904 ? *make_date(1904, 1, 1) : *make_date(1899, 12, 30);
  const std::chrono::sys_days moment = std::chrono::sys_days(epoch) + std::chrono::days(days);
  const Date date(moment);
  if (!date.ok() || static_cast<int>(date.year()) < 1 || static_cast<int>(date.year()) > 9999) return std::nullopt;
  return DateTime{.date = date,
                  .time = TimeOfDay{.hour = static_cast<int>(milliseconds / 3'600'000),
                                    .minute = static_cast<int>(milliseconds / 60'000 % 60),
                                    .second = static_cast<int>(milliseconds / 1000 % 60),
                                    .microsecond = static_cast<int>(milliseconds % 1000) * 1000}};
}

std::optional<XlsxValue> from_iso_text(std::string_view text) {
  // Fraction digits past the sixth match outside the group and are dropped, not rounded. A
  // trailing Z is accepted but leaves no trace in the result.
  static const Regex pattern(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:T([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\.([0-9]{1,6})[0-9]*)?)?Z?)?$)");
  const std::optional<Match> found = pattern.fullmatch(strip(text));
  if (!found) return std::nullopt;
  const auto number = [&](std::size_t group) {
    const std::string digits = found->str(group);
    int value = 0;
    // An empty group leaves 0, which is how a date without a time becomes midnight.
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
  };
  const std::optional<Date> date = make_date(number(1), static_cast<unsigned>(number(2)),
                                             static_cast<unsigned>(number(3)));
  if (!date) return std::nullopt;
  TimeOfDay time{.hour = number(4), .minute = number(5), .second = number(6)};
  if (found->matched(7)) {
    std::string fraction = found->str(7);
    // Padding on the right gives the digits their place value: .5 becomes 500000 microseconds.
    fraction.resize(6, '0');
    time.microsecond = std::stoi(fraction);
  }
  // The pattern admits any two digits, so 24:00 and a leap second of 60 are refused here.
  if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return DateTime{.date = *date, .time = time};
}

}  // namespace cw::internal
