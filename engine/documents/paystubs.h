#pragma once
// The QuickBooks Employee Paystub: one paystub per page, each page read into one
// record and proved against its own printed totals; every page of the file accounted
// for. Beside it, the matching of a bank payroll payment to the person it paid.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/model.h"

namespace cw::documents::paystubs {

inline constexpr DocumentKind KIND = DocumentKind::kPaystub;

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)\\bEmployee\\s+Paystub\\b");
  return pattern;
}

// One printed date of this layout: ISO, or month first always; never day first.
std::optional<Date> paystub_date(std::string_view text);

// A money figure of a line: its amount and its printed text, trimmed.
struct Figure {
  Decimal amount;
  std::string printed;
};
std::vector<Figure> totals_of(const Line& line);

// One page's record; none when no line of the page carries the marker.
std::optional<Record> read_page(const std::vector<Line>& lines, int index);

// One record per marked page; a page with text and no record is a check that could not run.
DocumentResult read(const Acquired& acquired, const std::string& document_ref);

// One paystub as the payment matcher needs it.
struct Stub {
  std::string employee;
  Decimal net_pay;
  std::optional<Date> period_start;
  std::optional<Date> period_end;
  bool operator==(const Stub&) const = default;
};

struct PaymentMatch {
  std::optional<std::string> employee;  // none when no one person is named
  std::string why;
  bool operator==(const PaymentMatch&) const = default;
};

// A stub per record that holds both an employee and a net pay, with its period dates
// from the record's ISO values.
std::vector<Stub> stubs_of(const DocumentResult& result);

// The (year, month) a bank description writes, or none.
std::optional<std::pair<int, int>> description_period(std::string_view description);
// The advance a bank description prints as deducted, or none.
std::optional<Decimal> description_advance(std::string_view description);

// Whom a payroll payment of `amount` went to, by net pay exactly; never chooses
// between people except by a pay period the description writes.
PaymentMatch match_payment(const std::vector<Stub>& stubs, const Decimal& amount, std::string_view description = "");

}  // namespace cw::documents::paystubs
