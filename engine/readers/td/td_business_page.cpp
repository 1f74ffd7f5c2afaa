// One transaction page: its columns from its own header line, its control box, the
// figures above the table and in the footer set apart by name, BALANCE FORWARD as an
// opening balance, and every other line read as a row, a continuation or a finding.
#include <set>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/money.h"
#include "engine/readers/kit/row_assembly.h"
#include "engine/readers/td/internal/td_business.h"

namespace cw::td_business {
namespace {

using reader_kit::LineParts;

// Shared by sort_words and the closing step of assembly, so both agree on which words are figures.
const Regex& MONEY() {
  static const Regex pattern = reader_kit::money_word(
      {.minus = true, .digits = reader_kit::MoneyDigits::last_digit, .suffix = "OD|-"});
  return pattern;
}

const Regex& EDGE_SPACE() {
  static const Regex pattern(R"(^\s+|\s+$)");
  return pattern;
}

// Must match the whole word. The day is only two digits here: "JUL45" matches as well as "JUL03".
const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)(\d{2})$)");
  return pattern;
}

// Offsets in points against the page's own captions.
constexpr double kHeaderSlack = 1.0;
constexpr double kFooterSlack = 1.0;
constexpr double kBalanceLead = 2.0;
constexpr double kCreditReach = 5.0;
constexpr double kDescriptionGap = 2.0;

constexpr std::string_view kForward = "BALANCE FORWARD";

// The cheque count word is enough alone; "No." and "Amount" count only together on one line, in
// either order.
bool is_footer_caption(const Line& line) {
  bool number = false;
  bool amount = false;
  for (const Word& word : line) {
    if (word.text == "CHQS") return true;
    number = number || word.text == "No.";
    amount = amount || word.text == "Amount";
  }
  return number && amount;
}

// Places figures by their edges. With credit_x0 320 and a date column from 400 to 430, a figure
// ending at 310 is a debit, one ending from 320 to 405 a credit, and one starting at 428 or beyond
// a balance. A figure that fits no range joins no list. The lists hold pointers into `line`, which
// must outlive the result.
LineParts sort_words(const Line& line, const Calibration& columns) {
  LineParts parts;
  const Word* date_word = nullptr;
  for (const Word& word : line) {
    if (MONEY().match(word.text)) {
      if (word.x0 >= columns.date_x1 - kBalanceLead) parts.balances.push_back(&word);
      if (word.x1 < columns.credit_x0) parts.debits.push_back(&word);
      if (word.x1 >= columns.credit_x0 && word.x1 <= columns.date_x0 + kCreditReach) parts.credits.push_back(&word);
    }
    // Only the first date-shaped word near the date column is the row's date; a later one, or one
    // elsewhere, can still be description text.
    if (!date_word && ROW_DATE().match(word.text) && std::abs(word.x0 - columns.date_x0) < DATE_COLUMN_SLACK) {
      date_word = &word;
    }
  }
  if (date_word) parts.dates.push_back(date_word);
  for (const Word& word : line) {
    // Debit figures lie left of this limit too, so the money test is what keeps them out of the
    // description.
    if (word.x1 <= columns.credit_x0 - kDescriptionGap && !MONEY().match(word.text) && &word != date_word) {
      parts.description.push_back(word);
    }
  }
  parts.text = EDGE_SPACE().replace(line_text(parts.description), "");
  parts.forward = parts.text.starts_with(kForward);
  return parts;
}

// The row's date from its one date word, printed "JUL03".
reader_kit::Next read_date(reader_kit::LineRead& read, reader_kit::PageRows& state, reader_kit::Reading& reading) {
  // Needs a date in the list, which is why assembly puts this step after the one that requires a
  // date. The month lookup is dereferenced unchecked because ROW_DATE admits only the twelve
  // listed names. "JUL03" gives month JUL and day 3; no year is printed, and the period travels in
  // `state`.
  const Word& word = *read.parts.dates.front();
  const auto found = ROW_DATE().match(word.text);
  const reader_kit::PrintedMonthDay printed{.month = *MONTHS.find(found->str(1)),
                                            .day = static_cast<int>(parse_count(COUNT_INTEGER, found->str(2)))};
  return reader_kit::place_row_date(printed, word, DATE_RULE, read, state, reading);
}

// The classify step keeps a reference to `columns`, so the returned assembly must not outlive
// them.
reader_kit::RowAssembly assembly(const Calibration& columns) {
  return {.classify = [&columns](const Line& line, const reader_kit::PageRows&) { return sort_words(line, columns); },
          .steps = {reader_kit::read_balance_forward(reader_kit::ForwardBalance::first),
                    reader_kit::continue_or_report({.text_rule = TEXT_RULE}),
                    reader_kit::one_amount({.date_required = true}), read_date,
                    // The row accounts for its amount and its balance, never for another figure
                    // printed on its line (a second balance right of the first): coverage reports it.
                    reader_kit::close_row({.text_rule = TEXT_RULE, .words = reader_kit::line_less_other_figures(MONEY())})}};
}

}  // namespace

PageReading read_page(const PageWords& page, const std::vector<Line>& lines, const Calibration& columns,
                      const std::optional<Period>& period, bool first) {
  PageReading reading;
  read_page(page, lines, columns, period, first, reading);
  return reading;
}

void read_page(const PageWords& page, const std::vector<Line>& lines, const Calibration& columns,
               const std::optional<Period>& period, bool first, reader_kit::Reading& reading) {
  // The row count is taken before any line of this page is read, so it marks where the page's rows
  // begin in a reading shared by several pages.
  reader_kit::PageRows state{.page = page.number, .period = period, .first = first, .rows_before = reading.rows.size()};
  const reader_kit::RowAssembly rows = assembly(columns);

  std::set<SharedText> control_words;
  // Control words are collected by id before the line loop, because all three of its tests below
  // use them.
  for (const std::string_view label : {"Credits", "Debits"}) {
    ControlBox box = control_box(lines, label, columns, page.number);
    reading.controls.insert(reading.controls.end(), box.controls.begin(), box.controls.end());
    if (box.finding) reading.findings.push_back(*box.finding);
    for (const Word& word : box.used) control_words.insert(word.word_id);
  }

  std::optional<double> footer_y;
  for (const Line& line : lines) {
    // Y grows up the page, so the largest value is the topmost footer caption and everything from
    // there down is footer.
    if (is_footer_caption(line)) footer_y = std::max(footer_y.value_or(0.0), line.front().y0);
  }

  for (const Line& line : lines) {
    const double y = line.front().y0;
    // With header_y 600 and a footer at 100, a line at 599 or higher is above the table, one at
    // 101 or lower is footer, and one at 350 is read as a table line.
    if (y >= columns.header_y - kHeaderSlack) {
      reading.exclude_money_words(line, EXCLUDE_ABOVE_TABLE, control_words);
      continue;
    }
    if (footer_y && y <= *footer_y + kFooterSlack) {
      reading.exclude_money_words(line, EXCLUDE_FOOTER, control_words);
      continue;
    }
    // One control word is enough to keep the whole line from being read as a row.
    const bool in_box =
        std::any_of(line.begin(), line.end(), [&](const Word& word) { return control_words.contains(word.word_id); });
    if (in_box) continue;
    reader_kit::assemble_line(line, rows, state, reading);
  }
}

}  // namespace cw::td_business
