#pragma once
// A small SpreadsheetML writer. Numbers are stored as the text they are given
// (an exact decimal's own digits, never a floating-point rendering), formulas
// carry no cached value, and a text beginning with "=" stays a string.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"

namespace cw::xlsx {

// Number formats a cell may carry.
enum class NumberFormat { kGeneral, kMoney, kDate };

struct Cell {
  enum class Kind { kText, kNumber, kFormula };
  Kind kind;
  // The text, the number's digits, or the formula without "=".
  std::string value;
  NumberFormat format = NumberFormat::kGeneral;
  // Bold text (a header); only workbooks holding such a cell carry the bold font.
  bool bold = false;
};

class Worksheet {
 public:
  explicit Worksheet(std::string title) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  // Rows and columns count from 1.
  void set_text(int row, int column, std::string_view text);
  void set_bold_text(int row, int column, std::string_view text);
  void set_number(int row, int column, std::string digits, NumberFormat format = NumberFormat::kGeneral);
  void set_money(int row, int column, const Decimal& value);
  void set_integer(int row, int column, std::int64_t value);
  void set_date(int row, int column, const Date& date);
  void set_formula(int row, int column, std::string formula, NumberFormat format = NumberFormat::kGeneral);
  void set_column_width(int column, double width);
  void set_auto_filter(int first_row, int first_column, int last_row, int last_column);

  const Cell* cell(int row, int column) const;
  // The sheet's XML part.
  std::string xml() const;
  bool has_auto_filter() const { return auto_filter_.has_value(); }
  bool has_bold() const;
  std::string auto_filter_ref() const;

 private:
  std::string title_;
  std::map<std::pair<int, int>, Cell> cells_;
  std::map<int, double> widths_;
  std::optional<std::array<int, 4>> auto_filter_;
};

// "A", "Z", "AA", "AD".
std::string column_name(int column);
std::string cell_ref(int row, int column);
// Days since 30 December 1899 (the 1900 date system as spreadsheets count it).
std::int64_t serial_of(const Date& date);
// Text escaped for an XML text node, with control characters written as _xHHHH_.
std::string xml_text(std::string_view text);

class Workbook {
 public:
  Worksheet& add_sheet(std::string title);
  const std::deque<Worksheet>& sheets() const { return sheets_; }
  // The complete .xlsx file.
  std::string save() const;

 private:
  std::deque<Worksheet> sheets_;
};

}  // namespace cw::xlsx
