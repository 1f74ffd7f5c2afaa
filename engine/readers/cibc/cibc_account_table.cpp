// One page's transaction table: the column edges from the page's own caption line,
// then the lines below it, until a gap, the "(continued on next page)" line or the
// closing line, through the kit's row assembler with this layout's steps: a refused
// figure, the date printed once per day, the page's opening figure, the closing line,
// a row, a date alone, a continuation.
#include <algorithm>
#include <cmath>

#include "engine/readers/cibc/internal/cibc_account.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/kit/compact_search.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/row_assembly.h"

namespace cw::cibc_account {
namespace {

using reader_kit::LineParts;
using reader_kit::LineRead;
using reader_kit::Next;
using reader_kit::PageRows;

// Group 1 is the month and group 2 the day, as in "Mar5". The pattern does not limit the day, so
// "Mar99" matches too and is left to date_in_period.
const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(\d{1,2})$)");
  return pattern;
}

// Used on right edges only: a figure belongs to the column whose caption ends at about the same x,
// whatever the figure's width.
bool near(double edge, double column) { return std::abs(edge - column) <= COLUMN_SLACK; }

// A line's words by zone, the amount zone's figures by column, and the last problem
// met among them as `stop`.
LineParts classify(const Line& line, const Columns& columns) {
  LineParts parts;
  const double date_edge = columns.description_x0 - DATE_MARGIN;
  std::optional<std::string_view> stray;
  for (const Word& word : line) {
    // The tests depend on their order, since each one relies on the earlier ones having failed.
    // With the date edge at 95 and the amount zone at 300, a word ending at 95 is a date, one
    // ending at 300 is description, and one from 290 to 310 straddles. Only words starting at 300
    // or later are tried as figures.
    if (word.x1 <= date_edge) {
      // Dates and figures are kept as pointers into the line, so the parts are usable only while
      // that line exists. Description words are copied.
      parts.dates.push_back(&word);
    } else if (word.x1 <= columns.amount_zone_x0) {
      parts.description.push_back(word);
    } else if (word.x0 < columns.amount_zone_x0) {
      stray = "word_straddles_amount_zone";
    } else if (!FIGURE().fullmatch(word.text)) {
      stray = "amount_zone_word_not_a_figure";
    } else if (near(word.x1, columns.out_x1)) {
      parts.debits.push_back(&word);
    } else if (near(word.x1, columns.in_x1)) {
      parts.credits.push_back(&word);
    } else if (near(word.x1, columns.balance_x1)) {
      parts.balances.push_back(&word);
    } else {
      stray = "figure_outside_columns";
    }
  }
  // The checks over the whole line run only when no single word was stray, so they never replace a
  // reason found in the loop.
  if (!stray && (parts.debits.size() > 1 || parts.credits.size() > 1 || parts.balances.size() > 1))
    stray = "two_figures_in_one_column";
  const auto money_shaped = [](const Word& word) { return is_money_shaped(word.text); };
  // Money-shaped text to the left of the amount zone stops the line, because taking it as a date
  // or as description would hide a figure inside the row's text.
  if (!stray && (std::any_of(parts.description.begin(), parts.description.end(), money_shaped) ||
                 std::any_of(parts.dates.begin(), parts.dates.end(), [&](const Word* w) { return money_shaped(*w); })))
    stray = "figure_in_description";
  parts.stop = stray;
  parts.text = norm(line_text(parts.description));
  return parts;
}

std::vector<Word> date_words(const LineParts& parts) {
  std::vector<Word> words;
  for (const Word* word : parts.dates) words.push_back(*word);
  return words;
}

bool amounts_empty(const LineParts& parts) {
  return parts.debits.empty() && parts.credits.empty() && parts.balances.empty();
}

// The one balance figure as the default grammar reads it; none for none or several.
std::optional<MoneyValue> sole_balance(const LineParts& parts) {
  if (parts.balances.size() != 1) return std::nullopt;
  return money_value(*parts.balances.front());
}

// The steps of one page, over the statement's flags and this page's own state.
struct PageSteps {
  Reading& reading;
  const PeriodValues& period;
  // Chooses the label balance_line expects: TABLE_OPENING when true, BALANCE_FORWARD otherwise.
  bool first;
  // Set by the page's first balance line, readable or not, so that a second one becomes a finding.
  bool opened = false;
  // Set by the closing line. From then on stray swallows the page's remaining lines.
  bool ended = false;

  // Clearing after_row matters as much as the finding: without it, a description line below the
  // refused line would be joined to the row above it.
  void refuse(std::string_view reason, PageRows& state, std::optional<std::string> detail = std::nullopt) {
    reading.kit.record_finding(reason, state.page, std::move(detail));
    reading.after_row = false;
  }

  // Has to run first. It drops lines below the closing line, and it keeps lines with a stop reason
  // from the later steps, which therefore see at most one figure in each column.
  Next stray(LineRead& read, PageRows& state) {
    if (ended) return Next::line;
    if (!read.parts.stop) return Next::step;
    refuse(ROW_FIGURE_UNREADABLE, state, std::string(*read.parts.stop));
    return Next::line;
  }

  Next date_group(LineRead& read, PageRows& state) {
    // A line without a date leaves the group as it was, which is how the later rows of a day get
    // the date printed on the first one.
    if (read.parts.dates.empty()) return Next::step;
    const std::vector<Word> words = date_words(read.parts);
    const auto [date, reason] = row_date(words, period);
    if (!date) {
      refuse(reason, state);
      // The earlier date is dropped as well, so undated rows that follow are refused with
      // ROW_DATE_NOT_PRINTED and do not inherit the day before.
      state.group.reset();
      return Next::line;
    }
    state.group = DateValue::make({.value = *date, .words = words, .rule = std::string(DATE_RULE)});
    // The line goes on to the next steps, since a row may stand beside its date.
    return Next::step;
  }

  Next balance_line(LineRead& read, PageRows& state) {
    const LineParts& parts = read.parts;
    const std::string label = compact_text(parts.description);
    // The label alone does not decide: a line with a debit or credit figure is passed on and
    // handled as a row even if its text equals one of these labels.
    if ((label != TABLE_OPENING && label != BALANCE_FORWARD) || !parts.debits.empty() || !parts.credits.empty())
      return Next::step;
    const std::optional<MoneyValue> figure = sole_balance(parts);
    const std::string_view expected = first ? TABLE_OPENING : BALANCE_FORWARD;
    // The line counts only if its balance is readable, it is the page's first, its label is the
    // one expected for this page, and, on the first page, no row has been read yet. On later pages
    // rows from earlier pages are normal, so that last test is skipped.
    if (!figure || opened || (first && !reading.kit.rows.empty()) || label != expected) {
      reading.kit.record_finding(BALANCE_LINE_UNREADABLE, state.page);
    } else {
      // A date printed on the balance line is kept as part of the control's label words, ahead of
      // the description.
      std::vector<Word> label_words = date_words(parts);
      label_words.insert(label_words.end(), parts.description.begin(), parts.description.end());
      // The control carries its page, so each page's opening or brought-forward figure stays tied
      // to the page that printed it.
      reading.kit.controls.push_back(ReadControl{.control_id = std::string(OPENING_BALANCE),
                                                 .value = *figure,
                                                 .page = state.page,
                                                 .label_words = std::move(label_words)});
    }
    opened = true;
    reading.after_row = false;
    return Next::line;
  }

  Next closing_line(LineRead& read, PageRows& state) {
    const LineParts& parts = read.parts;
    if (compact_text(parts.description) != TABLE_CLOSING || !parts.dates.empty() || !parts.debits.empty() ||
        !parts.credits.empty())
      return Next::step;
    if (sole_balance(parts)) {
      // The closing balance is excluded under its own reason and not added as a control; in this
      // reader the closing control is pushed by the page 1 summary.
      reading.kit.exclude({*parts.balances.front()}, EXCLUDE_TABLE_CLOSING);
    } else {
      reading.kit.record_finding(BALANCE_LINE_UNREADABLE, state.page);
    }
    // Two flags with different reach: closed lives in the statement's Reading and makes read_page
    // report a table on a later page, while ended covers only the rest of this page. Both are set
    // even when the balance could not be read.
    reading.closed = true;
    ended = true;
    return Next::line;
  }

  Next row_line(LineRead& read, PageRows& state) {
    const LineParts& parts = read.parts;
    // Lines without any figure go on to description_line, as a date alone or a continuation.
    if (amounts_empty(parts)) return Next::step;
    // A row needs exactly one debit or credit, may carry one balance, and has to have description
    // text. A line with text and only a balance counts 0 amounts and is refused.
    if (parts.debits.size() + parts.credits.size() != 1 || parts.balances.size() > 1 || parts.description.empty()) {
      refuse(AMBIGUOUS_ROW, state);
      return Next::line;
    }
    if (!state.group) {
      refuse(ROW_DATE_NOT_PRINTED, state);
      return Next::line;
    }
    const bool debit = !parts.debits.empty();
    const std::optional<MoneyValue> amount = money_value(debit ? *parts.debits.front() : *parts.credits.front());
    std::optional<MoneyValue> balance;
    if (!parts.balances.empty()) balance = money_value(*parts.balances.front());
    // The direction comes from the column and not from a sign, so the amount itself has to be
    // above zero; 0.00 and negative amounts are refused.
    const bool positive = amount && !amount->value().is_negative() && !amount->value().is_zero();
    // A balance that is printed but cannot be read refuses the whole row. Only a balance that is
    // not printed leaves the field empty.
    if (!positive || (!parts.balances.empty() && !balance)) {
      refuse(ROW_FIGURE_UNREADABLE, state, "grammar");
      return Next::line;
    }
    reading.kit.rows.push_back(reader_kit::account_row({.page = state.page,
                                                        .date = *state.group,
                                                        .text = parts.text,
                                                        .description = parts.description,
                                                        .text_rule = TEXT_RULE,
                                                        .amount = *amount,
                                                        .debit = debit,
                                                        .balance = std::move(balance),
                                                        .words = read.line}));
    // Lets the description lines directly below extend this row, until a refusal or a balance line
    // clears the flag.
    reading.after_row = true;
    return Next::line;
  }

  Next description_line(LineRead& read, PageRows& state) {
    const LineParts& parts = read.parts;
    // A date printed alone has already started its group.
    if (parts.description.empty()) return Next::line;
    // Only undated text below an accepted row continues it. The flag is kept in Reading and
    // read_page does not reset it, so text at the top of the next page's table can still extend
    // the previous page's last row if no balance line comes first. Dated text without an amount is
    // refused.
    if (parts.dates.empty() && reading.after_row && !reading.kit.rows.empty()) {
      reading.kit.continue_last_row(parts.description, parts.text, TEXT_RULE);
      return Next::line;
    }
    refuse(UNREADABLE_LINE, state);
    return Next::line;
  }
};

// The lines the table holds below its caption line: up to a drop larger than the
// table gap, or the line that says the table continues on the next page.
std::vector<Line> table_lines(const std::vector<Line>& lines, std::size_t caption) {
  std::vector<Line> table;
  double previous_y = lines[caption].front().y0;
  for (std::size_t index = caption + 1; index < lines.size(); ++index) {
    const Line& line = lines[index];
    // The drop is measured from the line just above, not from the caption, so a long table does
    // not end early. With a gap of 30, lines at 500, 480 and 455 follow on, and one at 420 ends
    // the table because 35 is more than 30.
    if (previous_y - line.front().y0 > TABLE_GAP) break;
    previous_y = line.front().y0;
    if (compact_text(line) == CONTINUED) break;
    table.push_back(line);
  }
  return table;
}

// The words printing a caption, however the layer splits or glues them.
std::vector<Word> caption_words(const Line& line, const Regex& caption) {
  std::optional<LineMatch> found = reader_kit::compact_search(line, caption);
  return found ? std::move(found->words) : std::vector<Word>{};
}

}  // namespace

// The whole compacted line has to equal HEADER before any caption is located. A caption that
// cannot be found afterwards also gives no columns, so the caller never works with partial edges.
std::optional<Columns> header(const Line& line) {
  if (compact_text(line) != HEADER) return std::nullopt;
  static const Regex description_caption("Description");
  static const Regex out_caption(R"(Withdrawals\(\$\))");
  static const Regex in_caption(R"(Deposits\(\$\))");
  static const Regex balance_caption(R"(Balance\(\$\))");
  const std::vector<Word> description = caption_words(line, description_caption);
  const std::vector<Word> out = caption_words(line, out_caption);
  const std::vector<Word> into = caption_words(line, in_caption);
  const std::vector<Word> balance = caption_words(line, balance_caption);
  if (description.empty() || out.empty() || into.empty() || balance.empty()) return std::nullopt;
  // The description is placed by its left edge and the three money columns by their right edges,
  // which classify compares with each figure's right edge. The amount zone starts a little left of
  // the Withdrawals caption, so a figure wider than the caption still falls inside it.
  return Columns{.description_x0 = description.front().x0,
                 .amount_zone_x0 = out.front().x0 - AMOUNT_ZONE_LEAD,
                 .out_x1 = out.back().x1,
                 .in_x1 = into.back().x1,
                 .balance_x1 = balance.back().x1};
}

std::pair<std::optional<Date>, std::string_view> row_date(const std::vector<Word>& words, const PeriodValues& period) {
  const std::optional<Match> found = ROW_DATE().fullmatch(compact_text(words));
  // The printed date has no year, so both ends of the statement period are needed to place it. If
  // either is missing, the date is refused.
  if (!found || !period.first || !period.second) return {std::nullopt, ROW_DATE_UNREADABLE};
  // Both results are dereferenced below without a check. That rests on the pattern, which lets
  // through only twelve month abbreviations and one or two digits, so MONTHS has to know every
  // abbreviation the pattern lists.
  const std::optional<int> month = MONTHS.find(found->str(1));
  const std::optional<int> day = reader_kit::digits_int(found->str(2));
  return date_in_period(*month, *day, period.first->value(), period.second->value());
}

void read_page(int page, const std::vector<Line>& lines, const PeriodValues& period, Reading& reading, bool first) {
  std::optional<Columns> columns;
  std::size_t caption = 0;
  for (; caption < lines.size(); ++caption) {
    // The assignment inside the condition is intended: the loop stops at the first line that
    // yields columns and leaves its index in caption for table_lines.
    if ((columns = header(lines[caption]))) break;
  }
  // A page without a caption line is not an error and leaves no finding.
  if (!columns) return;
  // Checked before the page is listed as a transaction page, so a table found after the closing
  // line adds neither a page nor rows.
  if (reading.closed) {
    reading.kit.record_finding(TABLE_AFTER_CLOSING, page);
    return;
  }
  reading.kit.transaction_pages.push_back(page);

  PageSteps steps{.reading = reading, .period = period, .first = first};
  // Turns a PageSteps method into a step of the kit. The lambdas hold steps by reference, so steps
  // has to live until assemble_page returns. The kit's own Reading argument goes unused, because
  // PageSteps already holds the statement's.
  const auto step = [&steps](Next (PageSteps::*method)(LineRead&, PageRows&)) -> reader_kit::Step {
    return [&steps, method](LineRead& read, PageRows& state, reader_kit::Reading&) {
      return (steps.*method)(read, state);
    };
  };
  // The order of the steps is part of the logic. date_group precedes row_line so that a dated row
  // gets its own date, and the two balance steps precede it because a line with only a balance
  // would otherwise be refused as an ambiguous row. description_line comes last and takes whatever
  // is left.
  const reader_kit::RowAssembly assembly{
      .classify = [&columns](const Line& line, const PageRows&) { return classify(line, *columns); },
      .steps = {step(&PageSteps::stray), step(&PageSteps::date_group), step(&PageSteps::balance_line),
                step(&PageSteps::closing_line), step(&PageSteps::row_line), step(&PageSteps::description_line)},
  };
  // The kit's page state gets an empty period on purpose: dates are placed by date_group, which
  // uses the period held in PageSteps.
  const std::optional<reader_kit::Period> unplaced;
  PageRows state{.page = page, .period = unplaced, .first = first, .rows_before = reading.kit.rows.size()};
  reader_kit::assemble_page(table_lines(lines, caption), assembly, state, reading.kit);
}

}  // namespace cw::cibc_account
