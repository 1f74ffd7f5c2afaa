#pragma once
// Sub-contract pay stubs a customer issues to the client: the client's revenue, one
// stub per page. Each stub's TOTAL + GST is proved against its SUB TOTAL, and the
// year-to-date SUB TOTALs chained from stub to stub show a stub missing from the file.
// Figures bind to names by the page's own Rate and YTD columns where the page has
// geometry, else by their printed order on the label's line.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/model.h"

namespace cw::documents::subcontract {

inline constexpr DocumentKind KIND = DocumentKind::kSubcontract;

// The heading of a stub; only pages with it are stub pages. Searched within one line,
// case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)sub\\s*contract\\s*pay\\s*stub");
  return pattern;
}

struct Label {
  std::string_view name;
  Regex pattern;  // searched in a line's text, anchored at its start
};

// SUB TOTAL, GST (or HST) and TOTAL, tried in this order; no line matches two.
const std::array<Label, 3>& labels();
// The stub column's heading: the whole text of one word.
const Regex& rate_header();
// The year-to-date column's heading: found anywhere in one word's text.
const Regex& ytd_header();

// Appended to a label's name for its year-to-date figure.
inline constexpr std::string_view YTD_SUFFIX = "_ytd";

struct LabelLine {
  std::string_view name;
  const Line* line;
};
// Each label's first line, in line order; a line serves one label at most.
std::vector<LabelLine> label_lines(const std::vector<Line>& lines);

// Lines without geometry: on a label's own line, the first figure after the label is
// the stub's and the second its year-to-date figure.
std::vector<Value> by_printed_order(const std::vector<Line>& lines);

struct ColumnBinding {
  std::vector<Value> values;
  std::vector<DocCheck> problems;
};
// Positioned words: a figure word binds to the nearest label row within the label's
// height and the nearest heading column within half the headings' distance. A cell
// that two figures fall into binds nothing.
ColumnBinding by_columns(const std::vector<Line>& lines);

// One page read as one stub; none when no line carries the marker.
std::optional<Record> read_page(const std::vector<Line>& lines, int index);

// Records in chain order (period start, then page), each keeping its page-order index.
// Never throws on a document's content.
DocumentResult read(const Acquired& acquired, const std::string& document_ref);

}  // namespace cw::documents::subcontract
