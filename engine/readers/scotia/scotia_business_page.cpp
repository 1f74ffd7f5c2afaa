// A transaction page: the header block above the table, the rows, the page's own box
// at the foot of the table and the notes below it. A figure's side is the column its
// right edge ends in, measured against the captions' left edges; nothing is inferred
// from the running balance.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/row_assembly.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {
namespace {

using reader_kit::LineParts;
using reader_kit::LineRead;
using reader_kit::Next;
using reader_kit::PageRows;
using reader_kit::Reading;

// Reads one page that carries the transaction table. The header's captions fix the column edges,
// the page's box is located and read first, and each line then goes by height and by the box's
// words to one of three treatments: above the table, note below the box, or table line. Table
// lines are classified into date, figures and description and passed through an ordered chain of
// steps that ends in a row, a balance forward or a finding. PageRows carries the page's state from
// line to line, and Reading collects the results.
struct Columns {
  double date_x0;
  double description_x0;
  double debit_x0;
  double credit_x0;
  double balance_x0;
  double header_y;
};

// The header must come from a match on the table's captions, because a missing one throws.
Columns columns_of(const CaptionMap& header) {
  return Columns{.date_x0 = caption_word(header, "Date").x0,
                 .description_x0 = caption_word(header, "Description").x0,
                 .debit_x0 = caption_word(header, "Withdrawals/Debits ($)").x0,
                 .credit_x0 = caption_word(header, "Deposits/Credits ($)").x0,
                 .balance_x0 = caption_word(header, "Balance ($)").x0,
                 .header_y = caption_word(header, "Date").y0};
}

bool is_figure(const Word& word, const Columns& columns) {
  const std::string_view trimmed = strip(word.text);
  // A figure with two decimals counts anywhere on the line. The looser shape also fits a bare
  // number such as "1234", so it counts only when it ends right of the debit caption's left edge;
  // further left it stays part of the description.
  return MONEY().match(trimmed) || (ZEROS_DROPPED().match(trimmed) && word.x1 > columns.debit_x0);
}

// The line's date word, figures by column and description; a stray figure or two
// balances stop the line.
LineParts classify(const Line& line, const Columns& columns) {
  LineParts parts;
  const Word* date_word = nullptr;
  for (const Word& word : line) {
    // Only the first date in the date column is the row's date. A second date, or one printed
    // elsewhere, has no figure shape and falls into the description.
    if (ROW_DATE().match(word.text) && std::abs(word.x0 - columns.date_x0) <= DATE_COLUMN_SLACK) {
      date_word = &word;
      break;
    }
  }
  if (date_word) parts.dates.push_back(date_word);
  bool stray = false;
  for (const Word& word : line) {
    if (&word == date_word) continue;
    if (!is_figure(word, columns)) {
      if (!strip(word.text).empty()) parts.description.push_back(word);
      continue;
    }
    // With debit, credit and balance captions starting at 300, 400 and 500, a figure ending at 380
    // is a debit, one at 470 a credit and one at 560 a balance. One ending at 290 belongs to no
    // column and is stray. An end exactly on an edge goes to the column on the left.
    if (word.x1 <= columns.debit_x0) {
      stray = true;
    } else if (word.x1 <= columns.credit_x0) {
      parts.debits.push_back(&word);
    } else if (word.x1 <= columns.balance_x0) {
      parts.credits.push_back(&word);
    } else {
      parts.balances.push_back(&word);
    }
  }
  std::string text;
  for (const Word& word : parts.description) {
    if (!text.empty()) text += ' ';
    text += strip(word.text);
  }
  parts.text = std::move(text);
  // The text must match in full, and an amount beside it makes the line an ordinary one, which the
  // later steps then judge.
  parts.forward = parts.text == "BALANCE FORWARD" && parts.debits.empty() && parts.credits.empty();
  // Several debits or credits are not refused here, since the chain has its own step for the
  // amount.
  if (stray || parts.balances.size() > 1) parts.stop = AMBIGUOUS_ROW;
  return parts;
}

bool has_figure(const LineParts& parts) {
  return !parts.debits.empty() || !parts.credits.empty() || !parts.balances.empty();
}

// A line without a date in the date column: the wrapped description of this page's
// last row, or unreadable when it prints anything.
Next dateless(LineRead& read, PageRows& state, Reading& reading) {
  // Only a dated line is passed on, which is why the later steps may take dates.front() without
  // checking.
  if (!read.parts.dates.empty()) return Next::step;
  // Wrapped text needs a row already read on this page. Text ahead of the first row has nothing to
  // join and is recorded as unreadable, while a line with neither figures nor description passes
  // silently.
  if (!has_figure(read.parts) && !read.parts.description.empty() && reading.rows.size() > state.rows_before) {
    reading.continue_last_row(read.parts.description, read.parts.text, TEXT_RULE);
  } else if (has_figure(read.parts) || !read.parts.description.empty()) {
    reader_kit::record(UNREADABLE_LINE, read.line, state, reading);
  }
  return Next::line;
}

// BALANCE FORWARD with a balance and no amount: the statement's opening on its first
// transaction page, else the page's own.
Next balance_forward(LineRead& read, PageRows& state, Reading& reading) {
  if (!read.parts.forward) return Next::step;
  std::optional<MoneyValue> forward;
  if (!read.parts.balances.empty()) forward = money_value(*read.parts.balances.front(), MONEY_ZEROS_DROPPED);
  // The statement's opening balance carries no page number, which tells it apart from a control
  // that belongs to one page.
  const bool opening_without_page = std::any_of(reading.controls.begin(), reading.controls.end(),
                                                [](const ReadControl& control) {
                                                  return control.control_id == OPENING_BALANCE && !control.page;
                                                });
  // A balance forward is accepted only ahead of the page's rows and only while this reading holds
  // no statement opening. The repeat is tested before the figure, so a repeated line with a bad
  // balance is reported as a repeat.
  if (reading.rows.size() > state.rows_before || opening_without_page) {
    reader_kit::record(BALANCE_FORWARD_REPEATED, read.line, state, reading);
  } else if (!forward) {
    reader_kit::record(BALANCE_FORWARD_UNREADABLE, read.line, state, reading);
  } else {
    // The label keeps the date word in front of the description, so the control points at all the
    // words that identify the line.
    std::vector<Word> label{*read.parts.dates.front()};
    label.insert(label.end(), read.parts.description.begin(), read.parts.description.end());
    reading.controls.push_back(reader_kit::balance_forward(*forward, state.first, state.page, std::move(label)));
  }
  return Next::line;
}

// MM/DD/YYYY as printed, a calendar date or "row_date_unreadable".
Next row_date(LineRead& read, PageRows& state, Reading& reading) {
  const Word& word = *read.parts.dates.front();
  // The match cannot fail, because classify puts a word in dates only when it has this shape. The
  // month comes first: "02/03/2024" is 3 February, and "13/01/2024" names no month and is
  // recorded.
  const std::optional<Match> found = ROW_DATE().match(word.text);
  const std::optional<Date> date = make_date(digits_value(found->str(3)), static_cast<unsigned>(digits_value(found->str(1))),
                                             static_cast<unsigned>(digits_value(found->str(2))));
  if (!date) {
    reader_kit::record(reader_kit::ROW_DATE_UNREADABLE, read.line, state, reading);
    return Next::line;
  }
  read.date = DateValue::make({.value = *date, .words = {word}, .rule = std::string(DATE_RULE)});
  return Next::step;
}

// Reads the date and amount through their pointers unchecked, so it must run after the steps that
// set them.
Next close_row(LineRead& read, PageRows& state, Reading& reading) {
  std::optional<MoneyValue> balance;
  if (!read.parts.balances.empty()) balance = money_value(*read.parts.balances.front(), MONEY_ZEROS_DROPPED);
  // The balance is judged before the amount, so a line with both unreadable gives one finding, the
  // balance's.
  if (!balance) {
    reader_kit::record(ROW_BALANCE_UNREADABLE, read.line, state, reading);
    return Next::line;
  }
  const std::optional<MoneyValue> amount = money_value(*read.amount, MONEY_ZEROS_DROPPED);
  // An amount without any description is refused as well, under the same reason as an unreadable
  // amount.
  if (!amount || read.parts.description.empty()) {
    reader_kit::record(ROW_FIGURE_UNREADABLE, read.line, state, reading);
    return Next::line;
  }
  reading.rows.push_back(reader_kit::account_row({.page = state.page,
                                                  .date = *read.date,
                                                  .text = read.parts.text,
                                                  .description = read.parts.description,
                                                  .text_rule = TEXT_RULE,
                                                  .amount = *amount,
                                                  .debit = read.debit,
                                                  .balance = std::move(balance),
                                                  .words = read.line}));
  return Next::line;
}

reader_kit::RowAssembly assembly(const Columns& columns) {
  return reader_kit::RowAssembly{
      .classify = [columns](const Line& line, const PageRows&) { return classify(line, columns); },
      .steps = {reader_kit::stop_on_refusal(), dateless, balance_forward,
                reader_kit::one_amount({.period_required = false}), row_date, close_row}};
}

// A line below the box: a note with its one figure set apart, or unreadable.
void note_line(const Line& line, int page, Reading& reading) {
  const std::string text = line_text(line);
  std::optional<std::string_view> rule;
  for (const Note& note : NOTES()) {
    if (note.pattern.match(text)) {
      rule = note.rule;
      break;
    }
  }
  std::vector<Word> figures;
  for (const Word& word : line) {
    if (is_money_shaped(word.text)) figures.push_back(word);
  }
  // A known note is set apart only with exactly one figure. Two figures, or any figure on an
  // unknown line, give a finding, and a line without figures is dropped quietly.
  if (rule && figures.size() == 1) {
    reading.exclude(figures, *rule);
  } else if (!figures.empty()) {
    reading.record_finding(UNREADABLE_LINE, page);
  }
}

}  // namespace

Reading read_page(int page, const Lines& lines, const CaptionMap& header, const std::set<SharedText>& summary_words,
                  bool first) {
  const Columns columns = columns_of(header);
  Reading reading;
  std::optional<double> box_y;
  std::set<SharedText> box_words;
  std::vector<const CaptionMap*> boxes;
  const std::vector<CaptionMap> found = find(lines, BOX_CAPTION_TEXTS);
  for (const CaptionMap& map : found) {
    // Only a box printed below the table header is the page's own. The summary box uses the same
    // captions but stands above the table on a first page, and is passed over here.
    if (caption_word(map, "No. of Debits").y0 < columns.header_y) boxes.push_back(&map);
  }
  // None or several leave box_y and box_words empty, so no line is treated as a note and
  // everything under the header runs through the row steps.
  if (boxes.size() == 1) {
    box_y = caption_word(*boxes.front(), "No. of Debits").y0;
    BoxRead read = box(lines, *boxes.front(), page);
    reading.controls = std::move(read.controls);
    reading.findings = std::move(read.findings);
    box_words = std::move(read.used);
  } else {
    reading.record_finding(PAGE_BOX_NOT_FOUND, page);
  }

  const std::optional<reader_kit::Period> no_period;
  PageRows state{.page = page, .period = no_period, .first = first};
  const reader_kit::RowAssembly rows = assembly(columns);
  for (const Line& line : lines) {
    const double y = line.front().y0;
    // The header line and all above it hold no rows. The 1.0 margin keeps header words that sit
    // slightly lower on this side, and a money figure here is a finding unless the summary box
    // already claimed it.
    if (y >= columns.header_y - 1.0) {
      const bool stray = std::any_of(line.begin(), line.end(), [&](const Word& word) {
        return is_money_shaped(word.text) && !summary_words.contains(word.word_id);
      });
      if (stray) reading.record_finding(UNREADABLE_LINE, page);
      continue;
    }
    // One box word is enough to skip the whole line, which covers both the captions and the
    // figures under them. This must come before the note test, as the figures lie below box_y and
    // would be taken for a note.
    if (std::any_of(line.begin(), line.end(), [&](const Word& word) { return box_words.contains(word.word_id); })) {
      continue;
    }
    if (box_y && y < *box_y) {
      note_line(line, page, reading);
      continue;
    }
    reader_kit::assemble_line(line, rows, state, reading);
  }
  return reading;
}

}  // namespace cw::scotia_business
