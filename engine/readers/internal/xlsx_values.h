#pragma once
// Typed XLSX cell values and their text: dates in ISO form, numbers as stored,
// never rounded to cents, never a display format.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/date.h"

namespace cw::internal {

struct EmptyCell {
  bool operator==(const EmptyCell&) const = default;
};
// A numeric cell stored without a point or an exponent, held as its digits so that
// no width limits it ("-12", "123456789012345678901234").
struct WholeNumber {
  std::string digits;
  bool operator==(const WholeNumber&) const = default;
};
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  bool operator==(const TimeOfDay&) const = default;
};
struct DateTime {
  Date date;
  TimeOfDay time;
  bool operator==(const DateTime&) const = default;
};
using XlsxValue = std::variant<EmptyCell, std::string, WholeNumber, double, bool, Date, DateTime, TimeOfDay>;

// The cell's text ("" for an empty cell).
std::string display(const XlsxValue& value);
// The shortest decimal that reads back as the same double, in general decimal
// arithmetic's scientific-string form: 100.0, 0.00001, 1.5E-7, 1E+16.
std::string float_text(double value);

// A number format that shows a date or a time (first section, quoted text and
// bracketed colours or locales ignored).
bool is_date_format(std::string_view format_code);
// An elapsed-time format ([h]:mm and the like).
bool is_duration_format(std::string_view format_code);
// The built-in number formats that show a date or time.
bool is_builtin_date_format(int format_id);
bool is_builtin_duration_format(int format_id);

// A serial day number as a date-time, or a time of day for a serial in [0, 1),
// in the workbook's date system; none outside the years 1 to 9999.
std::optional<XlsxValue> from_serial(double serial, bool date1904);
// An ISO 8601 date or date-time as stored in a cell of type "d".
std::optional<XlsxValue> from_iso_text(std::string_view text);

}  // namespace cw::internal
