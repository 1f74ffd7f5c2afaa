// One statement's pages into one parsed statement: identity, the Account Summary,
// each activity page on its own calibration until the table ends, every other page
// examined for figures that nothing accounts for, then the page markers.
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/money.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

const Regex& CHEQUE_CAPTION() {
  static const Regex pattern(R"(\bSerial #: ?\d+ Amount: ?)" +
                             reader_kit::money_pattern({.digits = reader_kit::MoneyDigits::any}) + R"(\b)");
  return pattern;
}

// A page that holds no activity: only cheque-image caption figures may stand on it.
void examine(const Page& page, Reading& reading) {
  // Set once and reported after the loops, so a page yields one finding however many figures are
  // left over, and caption figures on later lines are still excluded.
  bool unread = false;
  for (const Line& line : page.lines) {
    std::vector<Word> captioned;
    if (std::optional<LineMatch> found = search_line(line, CHEQUE_CAPTION())) captioned = std::move(found->words);
    for (const Word& word : line) {
      // Control words are those the summary bound, so summary() has to run before the page loop;
      // otherwise a first page without a table would be reported for its own balances and totals.
      if (!is_money_shaped(word.text) || reading.control_words.contains(word.word_id)) continue;
      const bool in_caption = std::any_of(captioned.begin(), captioned.end(),
                                          [&](const Word& other) { return other.word_id == word.word_id; });
      if (in_caption) {
        reading.exclude({word}, EXCLUDE_CHEQUE_CAPTION);
      } else {
        unread = true;
      }
    }
  }
  if (unread) reading.record_finding(PAGE_NOT_READ, page.page.number);
}

}  // namespace

ParsedStatement read_statement(const Statement& statement) {
  const ReadIdentity printed = identity(statement);
  Reading reading;
  const Page& first = statement.pages.front();
  if (first.has_summary) {
    summary(first, reading);
  } else {
    reading.record_finding(reader_kit::STATEMENT_FIRST_PAGE_MISSING, first.page.number);
  }
  std::optional<Period> period;
  // Both printed ends are needed. Without them read_page gets no period, and group_date cannot
  // place a day and month in a year, so it returns no date.
  if (printed.period_start && printed.period_end) period = Period{printed.period_start->value(), printed.period_end->value()};

  // A position in statement.pages, not a printed page number; pages maps it back when closed_on is
  // set.
  std::optional<int> closed_index;
  std::vector<int> pages;
  std::vector<std::optional<PageMarker>> markers;
  for (std::size_t index = 0; index < statement.pages.size(); ++index) {
    const Page& page = statement.pages[index];
    pages.push_back(page.page.number);
    markers.push_back(page.marker);
    std::optional<Columns> calibration;
    for (const Line& line : page.lines) {
      if ((calibration = columns(line))) break;
    }
    // After the closing, even a page with a table header is only examined. If the table ends on
    // the second of four pages, the third and fourth add no rows and cannot move closed_index.
    if (!calibration || closed_index) {
      examine(page, reading);
      continue;
    }
    reading.transaction_pages.push_back(page.page.number);
    if (read_page(page, *calibration, period, reading)) closed_index = static_cast<int>(index);
  }

  // At most one of these three findings is recorded, and a marker finding hides the other two.
  if (std::optional<std::string_view> reason = page_markers_finding(markers, closed_index)) {
    reading.record_finding(*reason);
  } else if (reading.transaction_pages.empty()) {
    reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  } else if (!closed_index) {
    reading.record_finding(reader_kit::TABLE_CLOSING_LINE_NOT_FOUND);
  }
  // freeze consumes reading, so every finding has to be recorded before it.
  ParsedStatement parsed = std::move(reading).freeze(printed, pages);
  if (closed_index) parsed.closed_on = pages[static_cast<std::size_t>(*closed_index)];
  return parsed;
}

}  // namespace cw::rbc_business
