// One scanned statement: its identity from its first page, every page read into one
// reading, its page markers judged, the closing balance from the final row.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/shared/final_row.h"
#include "engine/readers/td/td_business_ocr.h"

namespace cw::td_business_ocr {
namespace {

const Regex& INSTITUTION() {
  static const Regex pattern(R"(^TD ?Canada Trust$)");
  return pattern;
}

const Regex& ACCOUNT() {
  static const Regex pattern(R"(\b(\d{4})\s+(\d{4}-\d{7})\b)");
  return pattern;
}

TextValue text(std::string value, std::vector<Word> words) {
  return TextValue::make({.value = std::move(value), .words = std::move(words), .rule = std::string(TEXT_RULE)});
}

std::optional<Date> printed_date(const Match& match, std::size_t first_group) {
  const std::optional<int> month_number = month(match.str(first_group));
  const auto day = parse_count(COUNT_INTEGER, match.str(first_group + 1));
  if (!month_number || day < 1 || day > 31) return std::nullopt;
  const auto year = parse_count(COUNT_INTEGER, match.str(first_group + 2));
  return make_date(2000 + static_cast<int>(year), static_cast<unsigned>(*month_number), static_cast<unsigned>(day));
}

}  // namespace

ReadIdentity identity(const Page& first) {
  ReadIdentity result{};
  for (const Line& line : first.lines) {
    if (!result.institution) {
      for (const Word& word : line) {
        if (INSTITUTION().search(stripped(word.text))) {
          result.institution = text("TD", {word});
          break;
        }
      }
    }
    if (!result.product) {
      if (auto found = search_line(line, PRODUCT())) result.product = text("BUSINESS CHEQUING", found->words);
    }
    if (!result.account_label) {
      if (auto found = search_line(line, ACCOUNT())) {
        result.account_label = text(found->match.str(1) + "-" + found->match.str(2), found->words);
      }
    }
    if (!result.period_start) {
      const auto found = search_line(line, PERIOD());
      if (!found) continue;
      const std::optional<Date> start = printed_date(found->match, 1);
      const std::optional<Date> end = printed_date(found->match, 4);
      if (!start || !end) continue;
      result.period_start = DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
      result.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
    }
  }
  return result;
}

void check_markers(const std::vector<Page>& group, Reading& reading) {
  std::vector<PageMarker> markers;
  for (const Page& page : group) {
    const bool transaction = std::find(reading.transaction_pages.begin(), reading.transaction_pages.end(),
                                       page.page.number) != reading.transaction_pages.end();
    if (transaction && !page.marker) return reading.record(PAGE_MARKER_UNREADABLE);
    if (page.marker) markers.push_back(*page.marker);
  }
  if (markers.empty()) return;
  std::set<int> counts;
  std::set<int> numbers;
  for (const PageMarker& marker : markers) {
    counts.insert(marker.count);
    numbers.insert(marker.number);
  }
  if (counts.size() > 1) return reading.record(PAGE_MARKER_UNREADABLE);
  std::set<int> expected;
  for (int number = 1; number <= *counts.begin(); ++number) expected.insert(number);
  if (numbers != expected) reading.record(STATEMENT_PAGES_MISSING);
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
  reader_kit::close_from_final_row(!reading.transaction_pages.empty(), reading.rows, reading.controls,
                                   reading.findings);

  ParsedStatement parsed{.identity = printed,
                         .pages = {},
                         .transaction_pages = std::move(reading.transaction_pages),
                         .rows = std::move(reading.rows),
                         .controls = std::move(reading.controls),
                         .read_findings = std::move(reading.findings),
                         .excluded = std::move(reading.excluded)};
  for (const Page& page : group) parsed.pages.push_back(page.page.number);
  return parsed;
}

}  // namespace cw::td_business_ocr
