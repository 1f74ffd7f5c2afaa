// One section's table, segment by segment. A word's column is where its right edge
// lies against the captions, nothing else; a figure must carry the sign its column
// prints (debits negative, credits unsigned). What cannot be read exactly is one
// finding and no value.
#include <algorithm>
#include <cmath>

#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/reading.h"

namespace cw::connectfirst_member {
namespace {

// Returns nothing, which lets void functions write "return add(...)" to report and leave in one
// step.
void add(Reading& reading, std::string_view reason, std::optional<int> page = std::nullopt,
         std::optional<std::string> detail = std::nullopt) {
  reading.findings.push_back(ReadFinding{.reason = std::string(reason), .page = page, .detail = std::move(detail)});
}

// The first list is taken by value, so the caller's words stay as they were.
std::vector<Word> joined(std::vector<Word> first, const std::vector<Word>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Reads a totals line into one control. The figure must stand alone in its own column, with the
// sign of that column; zero passes for both. A debit total that reads as -120.00 is stored as
// 120.00, a credit total as it reads.
void total(int page, std::string_view label, const std::vector<Word>& out, const std::vector<Word>& into,
           const std::vector<Word>& balance, const std::vector<Word>& description, Reading& reading) {
  const bool debit = label == TOTAL_DEBITS_LABEL;
  const std::vector<Word>& column = debit ? out : into;
  const std::vector<Word>& other = debit ? into : out;
  if (column.size() != 1 || !other.empty() || !balance.empty()) return add(reading, "totals_unreadable", page);
  const std::optional<MoneyValue> signed_value = money_value(column.front(), MONEY_SIGNED_SUFFIX);
  if (!signed_value) return add(reading, "totals_unreadable", page);
  const Decimal& figure = signed_value->value();
  if ((debit && figure > Decimal()) || (!debit && figure.is_negative()))
    return add(reading, "totals_unreadable", page, "sign_for_column");
  const std::optional<MoneyValue> value = debit ? money_value(column.front(), MONEY_MAGNITUDE) : signed_value;
  if (!value) return add(reading, "totals_unreadable", page);
  const std::string_view control = debit ? TOTAL_DEBITS : TOTAL_CREDITS;
  // The first print stays and the count is not raised, so reading.totals reaches 2 only when both
  // totals were read, which close() checks.
  if (std::any_of(reading.controls.begin(), reading.controls.end(),
                  [&](const ReadControl& existing) { return existing.control_id == control; }))
    return add(reading, "totals_printed_twice", page);
  reading.controls.push_back(ReadControl{.control_id = std::string(control), .value = *value, .label_words = description});
  ++reading.totals;
}

}  // namespace

// Rows print month and day without a year, so both ends of the period are needed to place them; if
// either is missing, no row can be dated. The text must be exactly a month and two digits, as
// "Jan05".
std::pair<std::optional<Date>, std::string_view> row_date(const std::vector<Word>& words, const Period& period) {
  // A date may be split into several words only if the pieces touch. Writing index + 1 on the left
  // keeps the test right for an empty list, where size() - 1 would wrap around.
  for (std::size_t index = 0; index + 1 < words.size(); ++index) {
    if (words[index + 1].x0 - words[index].x1 > TOUCHING) return {std::nullopt, reader_kit::ROW_DATE_UNREADABLE};
  }
  const auto found = patterns().row_date.match(compact_text(words));
  if (!found || !period.first || !period.second) return {std::nullopt, reader_kit::ROW_DATE_UNREADABLE};
  const std::optional<int> month = MONTHS_TITLE.find(found->str(1));
  const std::optional<int> day = reader_kit::digits_int(found->str(2));
  if (!month || !day) return {std::nullopt, reader_kit::ROW_DATE_UNREADABLE};
  return date_in_period(*month, *day, period.first->value(), period.second->value());
}

// Called once for each segment in printed order, all filling the same Reading, with first true for
// the section's first segment alone. after_row is not reset on entry, so a line of bare
// description at the top of a segment can continue the last row of the segment before. A line that
// fails is reported and skipped, and reading goes on.
void read_table(int page, const Columns& columns, const std::vector<Line>& table, const Period& period,
                Reading& reading, bool first) {
  bool page_opened = false;
  for (const Line& line : table) {
    // Tested on the whole line before any sorting by column, as its words may lie anywhere across
    // the table.
    if (compact_text(line) == NO_ACTIVITY) {
      reading.no_activity = true;
      reading.after_row = false;
      continue;
    }
    std::vector<Word> date_words;
    std::vector<Word> description;
    std::vector<Word> amounts;
    for (const Word& word : line) {
      // The right edge decides. With an amount zone from 350, a word ending at 349 is description,
      // while one running from 340 to 360 goes to the amounts and is turned down below as
      // straddling.
      if (word.x1 <= columns.description_x0 - DATE_ZONE_MARGIN) {
        date_words.push_back(word);
      } else if (word.x1 <= columns.amount_zone_x0) {
        description.push_back(word);
      } else {
        amounts.push_back(word);
      }
    }
    const std::string text = norm(line_text(description));
    std::vector<Word> out;
    std::vector<Word> into;
    std::vector<Word> balance;
    std::optional<std::string> stray;
    // One stray word spoils the whole line. If there are several, the last one gives the detail,
    // and the line still makes a single finding.
    for (const Word& word : amounts) {
      if (word.x0 < columns.amount_zone_x0) {
        stray = "word_straddles_amount_zone";
      } else if (!patterns().figure.match(word.text)) {
        stray = "amount_zone_word_not_a_figure";
      } else if (std::abs(word.x1 - columns.out_x1) <= COLUMN_SLACK) {
        out.push_back(word);
      } else if (std::abs(word.x1 - columns.in_x1) <= COLUMN_SLACK) {
        into.push_back(word);
      } else if (std::abs(word.x1 - columns.balance_x1) <= COLUMN_SLACK) {
        balance.push_back(word);
      } else {
        stray = "figure_outside_columns";
      }
    }
    if (!stray && (out.size() > 1 || into.size() > 1 || balance.size() > 1)) stray = "two_figures_in_one_column";
    const auto money_shaped = [](const Word& word) { return is_money_shaped(word.text); };
    // A figure left of the amount zone would otherwise pass silently as part of the date or
    // description, so the line is refused.
    if (!stray && (std::any_of(date_words.begin(), date_words.end(), money_shaped) ||
                   std::any_of(description.begin(), description.end(), money_shaped)))
      stray = std::string(reader_kit::FIGURE_IN_DESCRIPTION);
    if (stray) {
      add(reading, ROW_FIGURE_UNREADABLE, page, *stray);
      // Clearing after_row keeps description lines under a refused line from being added to an
      // earlier row; they are reported as unreadable instead.
      reading.after_row = false;
      continue;
    }
    const std::string label = compact_text(description);
    // A totals label with a date beside it is not taken as a total and goes on to the tests for an
    // ordinary row.
    if ((label == TOTAL_DEBITS_LABEL || label == TOTAL_CREDITS_LABEL) && date_words.empty()) {
      total(page, label, out, into, balance, description, reading);
      reading.after_row = false;
      continue;
    }
    if (label == BALANCE_FORWARD) {
      const std::optional<MoneyValue> figure =
          balance.empty() ? std::nullopt : money_value(balance.front(), MONEY_SIGNED_SUFFIX);
      const std::vector<Word> label_words = joined(date_words, description);
      if (!figure || !out.empty() || !into.empty() || balance.size() != 1) {
        add(reading, "balance_line_unreadable", page);
      } else if (first && !reading.opening && reading.rows.empty()) {
        reading.opening = figure;
        reading.controls.push_back(
            ReadControl{.control_id = std::string(OPENING_BALANCE), .value = *figure, .label_words = label_words});
      } else if (!first && !page_opened &&
                 std::none_of(reading.rows.begin(), reading.rows.end(), [&](const ReadRow& row) { return row.page() == page; })) {
        reading.controls.push_back(ReadControl{
            .control_id = std::string(OPENING_BALANCE), .value = *figure, .page = page, .label_words = label_words});
      } else {
        add(reading, "balance_forward_misplaced", page);
      }
      // Set even when the line was refused, so a second balance forward in a later segment counts
      // as misplaced.
      page_opened = true;
      reading.after_row = false;
      continue;
    }
    if (date_words.empty() && amounts.empty()) {
      // Text without date or figures continues the row above. after_row stays true, so several
      // such lines may follow one another.
      if (!description.empty() && reading.after_row && !reading.rows.empty()) {
        const ReadRow& last = reading.rows.back();
        // The replacement is built in full before it is assigned, so reading through last, which
        // refers to the row being replaced, is sound. Page, date and amounts stay those of the
        // original row.
        reading.rows.back() = ReadRow::make({
            .page = last.page(),
            .date = last.date(),
            .description = reader_kit::text_value(last.description().value() + std::string(reader_kit::CONTINUATION_JOINER) + text,
                                                  joined(last.description().words().copies(), description), TEXT_RULE),
            .debit = last.debit(),
            .credit = last.credit(),
            .balance = last.balance(),
            .words = joined(last.words(), description),
        });
      } else if (!description.empty()) {
        add(reading, UNREADABLE_LINE, page);
      }
      continue;
    }
    // A transaction has a date, a description, one figure in either Debits or Credits, and one
    // balance.
    if (out.size() + into.size() != 1 || balance.size() != 1 || date_words.empty() || description.empty()) {
      add(reading, AMBIGUOUS_ROW, page);
      reading.after_row = false;
      continue;
    }
    // Only reported: the row itself is still read.
    if (!reading.opening && first) add(reading, "row_before_balance_forward", page);
    const auto [when, reason] = row_date(date_words, period);
    if (!when) {
      add(reading, reason, page);
      reading.after_row = false;
      continue;
    }
    const bool is_out = !out.empty();
    const Word& figure_word = is_out ? out.front() : into.front();
    // The same figure is read twice, with its sign to check the column and as a magnitude to
    // store.
    const std::optional<MoneyValue> signed_value = money_value(figure_word, MONEY_SIGNED_SUFFIX);
    const std::optional<MoneyValue> amount = money_value(figure_word, MONEY_MAGNITUDE);
    const std::optional<MoneyValue> printed_balance = money_value(balance.front(), MONEY_SIGNED_SUFFIX);
    if (!signed_value || !amount || !printed_balance) {
      add(reading, ROW_FIGURE_UNREADABLE, page, "grammar");
      reading.after_row = false;
      continue;
    }
    // -45.00 under Debits passes and is stored as a debit of 45.00; 45.00 under Debits or -45.00
    // under Credits is refused, and so is zero in either.
    if (signed_value->value().is_negative() != is_out || signed_value->value().is_zero()) {
      add(reading, ROW_FIGURE_UNREADABLE, page, "sign_for_column");
      reading.after_row = false;
      continue;
    }
    reading.rows.push_back(ReadRow::make({
        .page = page,
        .date = DateValue::make({.value = *when, .words = date_words, .rule = std::string(DATE_RULE)}),
        .description = reader_kit::text_value(text, description, TEXT_RULE),
        .debit = is_out ? amount : std::nullopt,
        .credit = is_out ? std::nullopt : amount,
        .balance = printed_balance,
        .words = line,
    }));
    reading.after_row = true;
  }
}

// Must run once, after the last segment, because it takes the final row as the end of the section.
// With rows, the closing balance is the one printed on that row, and both totals must have been
// read.
void close(Reading& reading) {
  if (!reading.rows.empty()) {
    if (reading.no_activity) add(reading, "rows_under_no_activity_line");
    if (reading.totals != 2) add(reading, "totals_not_read");
    const ReadRow& last = reading.rows.back();
    if (!last.balance()) return add(reading, reader_kit::CLOSING_NOT_ON_FINAL_ROW);
    reading.controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                           .value = *last.balance(),
                                           .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
    return;
  }
  // Without rows or an opening balance there is nothing to close on, so no closing control is
  // added.
  if (!reading.opening) return;
  // With no rows the opening balance also closes the section: 100.00 brought forward over a
  // no-activity line closes at 100.00. If that line is missing, or totals were read, the control
  // is still added, along with a finding.
  if (!reading.no_activity || reading.totals > 0) add(reading, "section_end_not_read");
  reading.controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                         .value = *reading.opening,
                                         .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
}

}  // namespace cw::connectfirst_member
