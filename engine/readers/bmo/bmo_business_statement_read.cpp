// The whole input as one statement: identity and summary from its first page, then
// every page in order, a page printing the table's caption line read as a table until
// the "Closing totals" row closes it.
#include <algorithm>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/core/unicode.h"

namespace cw::bmo_business_statement {
namespace {

inline constexpr std::string_view TABLE_HEADER_NOT_FOUND = "table_header_not_found";
inline constexpr std::string_view CLOSING_TOTALS_NOT_FOUND = "closing_totals_not_found";
inline constexpr std::string_view OPENING_NOT_FOUND = "table_opening_balance_not_found";
inline constexpr std::string_view OPENINGS_DISAGREE = "opening_balance_repeats_disagree";

// The groups are the month word, the day and the year, in that order; period_end() reads them by
// number.
const Regex& PERIOD_END() {
  static const Regex pattern(R"(^For the period ending ([A-Z][a-z]+) (\d{1,2}), (\d{4})\b)");
  return pattern;
}

// The word has to match the URL pattern as a whole, not merely contain it. The value is the
// INSTITUTION constant, with the word kept as its evidence.
std::optional<TextValue> institution(const PageWords& first) {
  for (const Word& word : first.words) {
    if (URL().fullmatch(word.text))
      return TextValue::make({.value = std::string(INSTITUTION), .words = {word}, .rule = std::string(URL_RULE)});
  }
  return std::nullopt;
}

// The first line header() accepts sets the columns for the whole page; an empty result sends the
// page to scan_page() instead of read_page().
std::optional<Columns> columns_of(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (auto found = header(line)) return found;
  }
  return std::nullopt;
}

// A page not read as a table: after the close its figures are notices; before it, a
// figure on any page but the first means the page holds what was not read.
void scan_page(const PageWords& page, const std::vector<Line>& lines, bool closed, const std::set<SharedText>& summary_words,
               reader_kit::Reading& reading) {
  for (const Line& line : lines) {
    std::vector<Word> figures;
    for (const Word& word : line) {
      if (is_money_shaped(word.text) && !summary_words.contains(word.word_id)) figures.push_back(word);
    }
    if (figures.empty()) continue;
    if (closed) {
      reading.exclude(figures, EXCLUDE_AFTER_TABLE);
    } else if (page.number != 1) {
      // One unread figure is enough to mark the page, so the scan stops here and the page gets a
      // single finding.
      reading.record_finding(PAGE_NOT_READ, page.number);
      return;
    }
  }
}

// Two controls can carry the opening balance id: the summary's, pushed without a page, and the
// table's, pushed with one. The missing page picks the summary's. The pointer leads into
// reading.controls and holds only until that vector changes.
const MoneyValue* statement_opening(const reader_kit::Reading& reading) {
  for (const ReadControl& control : reading.controls) {
    if (control.control_id == OPENING_BALANCE && !control.page) return std::get_if<MoneyValue>(&control.value);
  }
  return nullptr;
}

}  // namespace

// The first line that matches decides. A date such as June 31 gives no period end, and no later
// line is tried.
std::optional<DateValue> period_end(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    const auto found = search_line(line, PERIOD_END());
    if (!found) continue;
    const auto month = LONG_MONTHS.find(found->match.str(1));
    if (!month) return std::nullopt;
    const auto date = make_date(digits_value(found->match.str(3)), static_cast<unsigned>(*month),
                                static_cast<unsigned>(digits_value(found->match.str(2))));
    if (!date) return std::nullopt;
    std::vector<Word> words;
    // The fixed words are dropped, so the evidence for the date is the month, day and year words.
    for (const Word& word : found->words) {
      if (word.text != "For" && word.text != "the" && word.text != "period" && word.text != "ending")
        words.push_back(word);
    }
    return DateValue::make({.value = *date, .words = std::move(words), .rule = std::string(PERIOD_RULE)});
  }
  return std::nullopt;
}

// Needs at least one page, since the first is taken unchecked, and returns one statement even when
// parts of it could not be read.
std::vector<ParsedStatement> read(const WordDocument& document) {
  reader_kit::Reading reading;
  const PageWords& first = document.pages.front();
  const std::vector<Line> first_lines = rows_by_y(first.words, LINE_TOLERANCE);
  const std::optional<TextValue> bank = institution(first);
  const std::optional<DateValue> end = period_end(first_lines);

  SummaryReading summary_read = summary(first_lines);
  // This assignment replaces the whole list, so it has to come before the first record_finding().
  reading.findings = summary_read.findings;
  std::optional<TextValue> account;
  std::optional<TextValue> product;
  if (summary_read.summary) {
    account = summary_read.summary->account;
    product = summary_read.summary->product;
    // Pushed without a page: statement_opening() and closing_totals() know the summary's controls
    // by that.
    for (const SummaryFigure& figure : summary_read.summary->figures) {
      reading.controls.push_back(
          ReadControl{.control_id = figure.control_id, .value = figure.value, .label_words = figure.label_words});
    }
  }

  PageState state;
  std::vector<int> pages;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    const std::vector<Line> lines = rows_by_y(page.words, LINE_TOLERANCE);
    const std::optional<Columns> columns = columns_of(lines);
    // Once the table has closed, a later page that prints the caption line again is still scanned,
    // not read as a table.
    if (state.closed || !columns) {
      scan_page(page, lines, state.closed, summary_read.words, reading);
      // Keyed to the printed page number 1, which is the first page: the run never
      // hands a reader a slice of a document.
      if (!columns && page.number == 1 && !state.closed) reading.record_finding(TABLE_HEADER_NOT_FOUND, 1);
      continue;
    }
    reading.transaction_pages.push_back(page.number);
    // The opening row and start date carry over from earlier pages, so a table continued on page 3
    // accepts rows without printing its opening again.
    PageState page_state{.start = state.start, .opening = state.opening, .closed = false};
    read_page(page, lines, *columns, end, page_state, reading);
    state = page_state;
  }

  if (!state.closed) reading.record_finding(CLOSING_TOTALS_NOT_FOUND);
  // Also recorded when an opening row was printed but could not be read, because read_page() then
  // leaves the state empty.
  if (!state.opening) reading.record_finding(OPENING_NOT_FOUND);
  const MoneyValue* summary_opening = statement_opening(reading);
  // With 1,000.00 in the summary and 1,050.00 in the table, the finding is recorded if the opening
  // row's page gave no transaction row; with a row there, nothing is recorded here.
  if (state.opening && summary_opening && state.opening->value() != summary_opening->value()) {
    const int page = state.opening->page();
    const bool row_on_page =
        std::any_of(reading.rows.begin(), reading.rows.end(), [&](const ReadRow& row) { return row.page() == page; });
    if (!row_on_page) reading.record_finding(OPENINGS_DISAGREE, page);
  }

  // The period start is the date of the table's opening row, so it is empty when that row was not
  // read.
  const ReadIdentity identity{.institution = bank,
                              .product = product,
                              .account_label = account,
                              .period_start = state.start,
                              .period_end = end};
  return {std::move(reading).freeze(identity, std::move(pages))};
}

}  // namespace cw::bmo_business_statement
