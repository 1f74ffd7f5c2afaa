// One activity page, line by line, through the kit's row assembler: the date printed
// once per group, descriptions that wrap until the line carrying the amount, the
// balance once per day; before those steps, this layout's own: the table's opening and
// closing balance lines, the no-activity sentence, and named exclusions for every
// figure that is no transaction. A page's state (below the table, the date group, the
// pending description) never crosses to the next page.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/described.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/kit/row_assembly.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

const Regex& NO_ACTIVITY() {
  static const Regex pattern(R"(^No activity for this statement period\.?$)");
  return pattern;
}

const Regex& TABLE_OPENING() {
  static const Regex pattern(R"(^Opening balance$)");
  return pattern;
}

const Regex& TABLE_CLOSING() {
  static const Regex pattern(R"(^Closing balance$)");
  return pattern;
}

const Regex& BELOW_LABEL() {
  static const Regex pattern(R"((^|\s)(Account Fees:|Deposit Interest [A-Z][a-z]+:)$)");
  return pattern;
}

const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(\d{1,2}) ?([A-Z][a-z]{2})\b)");
  return pattern;
}

bool is_control_word(const Reading& reading, const Word& word) { return reading.control_words.contains(word.word_id); }

using reader_kit::LineParts;
using reader_kit::LineRead;
using reader_kit::Next;
using reader_kit::PageRows;

// A line's words by place: figures reaching the money zone in their columns (a figure
// no column claims stops the line), date words left of the description boundary, and
// description words reaching past it. Words left of the table take no part.
LineParts classify(const Line& line, const Columns& columns) {
  LineParts parts;
  std::vector<const Word*> inside;
  for (const Word& word : line) {
    if (word.x1 >= columns.table_x0) inside.push_back(&word);
  }
  for (const Word* word : inside) {
    const bool figure = is_money_shaped(word->text) && word->x1 >= columns.money_x0 - COLUMN_SLACK;
    if (figure) {
      const std::optional<std::string_view> column = columns.column(*word);
      if (!column) {
        parts.stop = FIGURE_OUTSIDE_COLUMNS;
      } else if (*column == "debit") {
        parts.debits.push_back(word);
      } else if (*column == "credit") {
        parts.credits.push_back(word);
      } else {
        parts.balances.push_back(word);
      }
      continue;
    }
    // One word may be both (an OCR box running from the date into the description).
    if (word->x0 < columns.description_x0) parts.dates.push_back(word);
    if (word->x1 > columns.description_x0 + DESCRIPTION_LEAD) parts.description.push_back(*word);
  }
  parts.text = line_text(parts.description);
  return parts;
}

bool no_figures(const LineParts& parts) {
  return !parts.stop && parts.debits.empty() && parts.credits.empty() && parts.balances.empty();
}

// What this layout reads before the kit's row steps: the table's end and what lies
// outside it, page markers, its own balance lines and figures printed in descriptions.
struct PageSteps {
  const Columns& columns;
  // The table has ended on this page: its closing line or the no-activity sentence.
  bool below = false;

  Next below_table(const LineRead& read, const PageRows& state, Reading& reading) const {
    // A recognised box may hold a label and its figure ("Account Fees: $19.95"): the
    // label is read from the printed words between the boxes' blanks.
    const Line pieces = reader_kit::split_at_blanks(read.line);
    for (const Word& box : read.line) {
      if (!is_money_shaped(box.text) || is_control_word(reading, box)) continue;
      for (const Word& figure : reader_kit::split_at_blanks(box)) {
        if (!is_money_shaped(figure.text)) continue;
        Line label;
        for (const Word& word : pieces) {
          if (word.x1 <= figure.x0 + 1) label.push_back(word);
        }
        if (BELOW_LABEL().search(line_text(label))) {
          reading.exclude({figure}, EXCLUDE_BELOW_TABLE);
        } else {
          reader_kit::record(FIGURE_BELOW_TABLE, read.line, state, reading);
        }
      }
    }
    return Next::line;
  }

  bool above_header(const Line& line) const {
    double lowest_mid = line.front().mid_y();
    for (const Word& word : line) lowest_mid = std::min(lowest_mid, word.mid_y());
    return lowest_mid >= columns.header_y - 1;
  }

  Next balance_line(const LineRead& read, const PageRows& state, Reading& reading, bool opening) {
    const LineParts& parts = read.parts;
    const bool one_balance = !parts.stop && parts.debits.empty() && parts.credits.empty() && parts.balances.size() == 1;
    if (!one_balance) {
      reader_kit::record(BALANCE_LINE_UNREADABLE, read.line, state, reading);
    } else if (opening) {
      if (std::optional<MoneyValue> value = money_value(*parts.balances.front(), MONEY_SOLE_FIGURE)) {
        reading.controls.push_back(ReadControl{.control_id = std::string(OPENING_BALANCE),
                                               .value = std::move(*value),
                                               .page = state.page,
                                               .label_words = parts.description});
      } else {
        reader_kit::record(BALANCE_LINE_UNREADABLE, read.line, state, reading);
      }
    } else {
      reading.exclude({*parts.balances.front()}, EXCLUDE_TABLE_CLOSING);
    }
    if (!opening) below = true;
    return Next::line;
  }

  Next before_rows(LineRead& read, PageRows& state, Reading& reading) {
    if (below) return below_table(read, state, reading);
    if (above_header(read.line)) {
      if (std::none_of(read.line.begin(), read.line.end(),
                       [&](const Word& word) { return is_control_word(reading, word); })) {
        reading.exclude_money_words(read.line, EXCLUDE_ABOVE_TABLE);
      }
      return Next::line;
    }
    const LineParts& parts = read.parts;
    if (no_figures(parts) && PAGE_MARKER().match(line_text(read.line))) return Next::line;
    if (no_figures(parts) && reading.rows.empty() && state.pending.empty() && NO_ACTIVITY().search(parts.text)) {
      below = true;
      return Next::line;
    }
    const bool opening = TABLE_OPENING().search(parts.text).has_value();
    if (opening || TABLE_CLOSING().search(parts.text)) return balance_line(read, state, reading, opening);
    return Next::step;
  }
};

// Figures inside the description: excluded by name when each is printed as part of it,
// else one finding for the line; the row is read on either way.
Next described_figures(LineRead& read, PageRows& state, reader_kit::Reading& reading) {
  // A recognised box may hold a whole exchange detail ("USD 1,200.00 @ 1.3682"): each
  // figure is judged by the printed words beside it, the pieces between the blanks.
  std::vector<Word> described;
  for (const Word& word : read.parts.description) {
    for (Word& piece : reader_kit::split_at_blanks(word)) {
      if (is_money_shaped(piece.text)) described.push_back(std::move(piece));
    }
  }
  if (described.empty()) return Next::step;
  const Line pieces = reader_kit::split_at_blanks(read.line);
  const bool all_described = std::all_of(described.begin(), described.end(), [&](const Word& word) {
    return reader_kit::described_figure(pieces, word);
  });
  if (all_described) {
    reading.exclude(described, EXCLUDE_DESCRIBED);
  } else {
    reader_kit::record(reader_kit::FIGURE_IN_DESCRIPTION, read.line, state, reading);
  }
  return Next::step;
}

// A group's printed date: a day and a title-case month, placed in the printed period.
std::optional<DateValue> group_date(const std::vector<const Word*>& dates, const PageRows& state) {
  std::vector<Word> words;
  for (const Word* word : dates) words.push_back(*word);
  words = canonical(words);
  const std::optional<Match> found = ROW_DATE().match(line_text(words));
  if (!found) return std::nullopt;
  const std::optional<int> month = MONTHS_TITLE.find(found->str(2));
  const std::optional<int> day = reader_kit::digits_int(found->str(1));
  if (!month || !day) return std::nullopt;
  const std::optional<Date> date = year(*day, *month, state.period);
  if (!date) return std::nullopt;
  return DateValue::make({.value = *date, .words = std::move(words), .rule = std::string(DATE_RULE)});
}

}  // namespace

const Regex& PAGE_MARKER() {
  static const Regex pattern(R"(^(\d+) ?of ?(\d+)$)");
  return pattern;
}

std::optional<Date> year(int day, int month, const std::optional<Period>& period) {
  if (!period) return std::nullopt;
  return date_in_period(month, day, period->first, period->second).first;
}

std::optional<PrintedDate> printed_row_date(std::string_view raw) {
  const std::optional<Match> found = ROW_DATE().match(norm(raw));
  if (!found) return std::nullopt;
  const std::optional<int> month = MONTHS_TITLE.find(found->str(2));
  const std::optional<int> day = reader_kit::digits_int(found->str(1));
  if (!month || !day) return std::nullopt;
  return PrintedDate{.month = *month, .day = *day, .year = std::nullopt};
}

bool read_page(const Page& page, const Columns& columns, const std::optional<Period>& period, Reading& reading) {
  PageSteps steps{.columns = columns};
  const reader_kit::RowAssembly assembly{
      .classify = [&columns](const Line& line, const PageRows&) { return classify(line, columns); },
      .steps = {
          // The layout's own steps read the summary's control words too.
          [&steps, &reading](LineRead& read, PageRows& state, reader_kit::Reading&) {
            return steps.before_rows(read, state, reading);
          },
          reader_kit::stop_on_refusal(),
          described_figures,
          reader_kit::date_group(group_date, reader_kit::ROW_DATE_UNREADABLE, DESCRIPTION_WITHOUT_AMOUNT),
          reader_kit::pend_description(BALANCE_WITHOUT_ROW),
          reader_kit::one_amount({.max_balances = 1, .period_required = false}),
          reader_kit::date_from_group(ROW_DATE_NOT_PRINTED_ON_PAGE),
          reader_kit::close_row({.text_rule = TEXT_RULE,
                                 .words = reader_kit::printed_parts,
                                 .without_description = ROW_WITHOUT_DESCRIPTION,
                                 .money_rule = MONEY_SOLE_FIGURE}),
      }};
  PageRows state{.page = page.page.number, .period = period, .locate = true};
  std::vector<Line> lines;
  for (const Line& line : page.lines) {
    if (!line.empty()) lines.push_back(line);
  }
  reader_kit::assemble_page(lines, assembly, state, reading);
  reader_kit::end_page(state, reading, DESCRIPTION_WITHOUT_AMOUNT);
  return steps.below;
}

}  // namespace cw::rbc_business
