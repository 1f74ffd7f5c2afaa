#pragma once
// Scotiabank Visa card statements, read from their text layer or, where the text layer
// was refused, from its OCR: the two instances the registry lists. What the tests
// drive is in internal/scotia_visa.h.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/readers/reader.h"

namespace cw::scotia_visa {

// One row of a summary table: the label pattern and the control it binds, none for a
// component the statement does not bind.
struct SummaryRow {
  const Regex* pattern;
  std::optional<std::string_view> control_id;
};
using SummaryTable = std::vector<SummaryRow>;

// One instance per acquisition route. The line tolerance decides how a page's words
// group into lines (and whether a transaction page is grouped by columns first); the
// summary table is the route's way of printing the summary's operators.
struct ScotiaVisa : Reader {
  double tolerance;
  const SummaryTable* summary;

  ScotiaVisa(std::string reader_id, std::set<Acquisition> acquisitions, SupportStatus status, double line_tolerance);
};

extern const ScotiaVisa READER;
extern const ScotiaVisa ROUTE_READER;

}  // namespace cw::scotia_visa
