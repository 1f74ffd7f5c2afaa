// One scanned statement: its identity from its first page, every page read into one
// reading, its page markers judged, the closing balance from the final row.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/td/internal/td_business_ocr.h"

namespace cw::td_business_ocr {
namespace {

// The bank prints its name as a logo: on a scan the logo reads "TD", as it does in
// the masthead band the text reader recognises.
const Regex& INSTITUTION() {
  static const Regex pattern(R"(^TD$|^TD ?Canada Trust$)");
  return pattern;
}

}  // namespace

ReadIdentity identity(const Page& first) {
  reader_kit::IdentityScan scan = td_business::identity_scan(PERIOD(), month);
  scan.institution_word = [](const Word& word) { return INSTITUTION().search(stripped(word.text)).has_value(); };
  scan.institution_value = "TD";
  ReadIdentity result{};
  reader_kit::scan_identity(first.lines, scan, result);
  return result;
}

void check_markers(const std::vector<Page>& group, Reading& reading) {
  std::vector<td_business::MarkedPage> marked;
  for (const Page& page : group) {
    const bool transaction = std::find(reading.transaction_pages.begin(), reading.transaction_pages.end(),
                                       page.page.number) != reading.transaction_pages.end();
    marked.push_back({.marker = page.marker, .transaction = transaction});
  }
  if (const std::optional<std::string_view> finding = td_business::markers_finding(marked)) {
    reading.record_finding(*finding);
  }
}

ParsedStatement statement(const std::vector<Page>& group) {
  const ReadIdentity printed = identity(group.front());
  std::optional<Period> period;
  if (printed.period_start && printed.period_end)
    period = Period{printed.period_start->value(), printed.period_end->value()};

  std::optional<std::size_t> last_table;
  for (std::size_t index = 0; index < group.size(); ++index) {
    const bool forward = std::any_of(group[index].lines.begin(), group[index].lines.end(),
                                     [](const Line& line) { return FORWARD().search(line_text(line)).has_value(); });
    if (forward) last_table = index;
  }
  Reading reading;
  for (std::size_t index = 0; index < group.size(); ++index) {
    read_page(group[index], period, reading, last_table && index > *last_table);
  }
  check_markers(group, reading);
  reading.close_from_final_row();
  std::vector<int> pages;
  for (const Page& page : group) pages.push_back(page.page.number);
  return std::move(reading).freeze(printed, std::move(pages));
}

}  // namespace cw::td_business_ocr
