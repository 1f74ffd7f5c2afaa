#pragma once
// The tax agency's account-transactions printout (My Business Account), in its
// corporate or GST/HST form and its payroll form: one record per printed row, the
// columns calibrated on each page's own header line. The printout prints no total,
// count or balance, so nothing proves its rows: it never passes. The CR and DR sums
// are given as figures computed from the rows, never as printed ones.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/model.h"

namespace cw {
namespace documents::cra {

// The columns a header line can name.
enum class ColumnName : int {
  kEffectiveDate = 0,
  kPeriodEnd = 1,
  kDatePosted = 2,
  kDateReceived = 3,
  kDescription = 4,
  kAmount = 5,
  kMarker = 6,
};

}  // namespace documents::cra

template <>
struct NameTable<documents::cra::ColumnName> {
  static constexpr std::array<std::pair<documents::cra::ColumnName, std::string_view>, 7> entries = {{
      {documents::cra::ColumnName::kEffectiveDate, "effective_date"},
      {documents::cra::ColumnName::kPeriodEnd, "period_end"},
      {documents::cra::ColumnName::kDatePosted, "date_posted"},
      {documents::cra::ColumnName::kDateReceived, "date_received"},
      {documents::cra::ColumnName::kDescription, "description"},
      {documents::cra::ColumnName::kAmount, "amount"},
      {documents::cra::ColumnName::kMarker, "marker"},
  }};
};

namespace documents::cra {

inline constexpr DocumentKind KIND = DocumentKind::kCra;

// The transaction table's header, both words on one line. Searched within one line,
// case-insensitive, with Unicode word boundaries and white space.
inline const Regex& header() {
  static const Regex pattern("(?i)\\bDate\\s+posted\\b.*\\bAmount\\b");
  return pattern;
}

// The browser's and the site's lines around the table, known by how they begin.
inline const Regex& footer() {
  static const Regex pattern("(?i)^(Screen\\s+ID|Date\\s+modified|Version|https?://|Export\\s+to\\s+CSV)");
  return pattern;
}

inline constexpr std::array<std::string_view, 2> MARKERS = {"CR", "DR"};

struct Heading {
  std::array<std::string_view, 2> words;  // lower case; an empty second word for one-word headings
  ColumnName column;
};

// Tried in this order at each word of a header line; the first occurrence of a
// column's heading fixes the column.
inline constexpr std::array<Heading, 10> HEADINGS = {{
    {{"effective", ""}, ColumnName::kEffectiveDate},
    {{"period-end", ""}, ColumnName::kPeriodEnd},
    {{"period", "end"}, ColumnName::kPeriodEnd},
    {{"date", "posted"}, ColumnName::kDatePosted},
    {{"date", "received"}, ColumnName::kDateReceived},
    {{"transaction", ""}, ColumnName::kDescription},
    {{"transactions", ""}, ColumnName::kDescription},
    {{"$", ""}, ColumnName::kAmount},
    {{"amount", ""}, ColumnName::kAmount},
    {{"cr/dr", ""}, ColumnName::kMarker},
}};

inline constexpr std::array<ColumnName, 4> DATE_COLUMNS = {ColumnName::kEffectiveDate, ColumnName::kPeriodEnd,
                                                           ColumnName::kDatePosted, ColumnName::kDateReceived};

// A word whose centre lies this far left of a heading's start still belongs to it.
inline constexpr double HEADING_SLACK_PT = 3.0;

// One column of one page's table: where its heading's first word starts.
struct Column {
  ColumnName name;
  double x0;
  bool operator==(const Column&) const = default;
};

// The columns a header line names, left to right.
std::vector<Column> columns_of(const Line& header);

// Never throws on a document's content; never passes.
DocumentResult read(const Acquired& acquired, const std::string& document_ref);

}  // namespace documents::cra
}  // namespace cw
