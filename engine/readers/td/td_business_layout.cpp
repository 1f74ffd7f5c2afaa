/*
 * Holds the patterns and the page-marker judgement that the text and OCR routes share, so that
 * both accept the same captions and report gaps alike.
 */
#include "engine/readers/td/internal/td_business_layout.h"

#include <set>

namespace cw::td_business {
namespace {

const Regex& ACCOUNT() {
  static const Regex pattern(R"(\b(\d{4})\s+(\d{4}-\d{7})\b)");
  return pattern;
}

}  // namespace

const Regex& PRODUCT() {
  static const Regex pattern(R"(\bBUSINESS CHEQUING\b)");
  return pattern;
}

const Regex& TITLE() {
  static const Regex pattern(R"(\bStatement of Account\b)");
  return pattern;
}

// The result points to the patterns rather than copying them, so `period` must outlive it; the
// other two are function statics and do.
reader_kit::IdentityScan identity_scan(const Regex& period, reader_kit::MonthOf month_of) {
  return reader_kit::IdentityScan{
      .text_rule = TEXT_RULE,
      .period_rule = PERIOD_RULE,
      .product = &PRODUCT(),
      .product_value = "BUSINESS CHEQUING",
      .account = &ACCOUNT(),
      .account_label = [](const Match& match) { return match.str(1) + "-" + match.str(2); },
      .period = &period,
      .month_of = std::move(month_of),
  };
}

std::optional<std::string_view> markers_finding(const std::vector<MarkedPage>& pages) {
  std::set<int> counts;
  std::set<int> numbers;
  for (const MarkedPage& page : pages) {
    if (page.transaction && !page.marker) return PAGE_MARKER_UNREADABLE;
    if (!page.marker) continue;
    counts.insert(page.marker->count);
    numbers.insert(page.marker->number);
  }
  // No marker was read and no transaction page lacked one, so there is nothing to judge.
  if (counts.empty()) return std::nullopt;
  if (counts.size() > 1) return PAGE_MARKER_UNREADABLE;
  std::set<int> expected;
  // Markers 1, 2 and 4 of 4 leave 3 out and are reported; 1, 2, 2 and 3 of 3 pass.
  for (int number = 1; number <= *counts.begin(); ++number) expected.insert(number);
  if (numbers != expected) return STATEMENT_PAGES_MISSING;
  return std::nullopt;
}

}  // namespace cw::td_business
