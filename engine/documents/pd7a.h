#pragma once
// The QuickBooks PD7A Summary: one month's (or a span's) payroll remittance read into
// one record, its printed totals proved against their printed parts, and the payroll
// journal derived from those figures only when every figure it needs was printed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/model.h"

namespace cw::documents::pd7a {

inline constexpr DocumentKind KIND = DocumentKind::kPd7a;

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)\\bPD7A\\s+Summary\\b");
  return pattern;
}

struct Label {
  std::string_view field;
  Regex pattern;
};

// Every field's label pattern, in the order of the record's values.
const std::array<Label, 11>& labels();

inline constexpr std::array<std::string_view, 9> REQUIRED = {"gross",       "tax",         "cpp_employee",
                                                             "cpp_company", "cpp_total",   "ei_employee",
                                                             "ei_company",  "ei_total",    "remittance"};
inline constexpr std::array<std::string_view, 2> SECOND_CPP = {"cpp2_employee", "cpp2_company"};

// A line holding a month and a year alone, or a span of months and one year.
const Regex& period_pattern();
const Regex& period_range_pattern();

// One field bound over the lines: a figure only where the label's own line prints
// exactly one after it; exactly one of value and reason is set.
struct Binding {
  std::optional<Value> value;
  std::optional<std::string> reason;
};
Binding bind_field(const std::vector<Line>& lines, std::string_view field);

// The sum of the named money values; none when any one is absent.
std::optional<Decimal> sum_of(const Record& record, const std::vector<std::string_view>& fields);

// Never throws on a document's content.
DocumentResult read(const Acquired& acquired, const std::string& document_ref);

}  // namespace cw::documents::pd7a
