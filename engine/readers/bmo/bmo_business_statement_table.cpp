// The "Transaction details" table of one page: the dated opening row, transaction
// rows, wrapped descriptions, and the "Closing totals" row that repeats the summary.
#include <cmath>
#include <map>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/core/unicode.h"

namespace cw::bmo_business_statement {
namespace {

inline constexpr std::string_view FIGURE_OUTSIDE_COLUMNS = "figure_outside_columns";
inline constexpr std::string_view OPENING_UNREADABLE = "table_opening_balance_unreadable";
inline constexpr std::string_view OPENING_REPEATED = "table_opening_balance_repeated";
inline constexpr std::string_view ROW_BEFORE_OPENING = "row_before_opening_balance";
inline constexpr std::string_view DATED_AFTER_CLOSING = "dated_line_after_closing_totals";
inline constexpr std::string_view CLOSING_DISAGREES = "closing_totals_repeat_disagrees";
inline constexpr std::string_view CLOSING_BALANCE_PRINTED = "closing_totals_unexpected_balance";

const Regex& MONTH_WORD() {
  static const Regex pattern(R"(^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)$)");
  return pattern;
}

const Regex& DAY_WORD() {
  static const Regex pattern(R"(^\d{1,2}$)");
  return pattern;
}

bool month_word(const Word& word) { return MONTH_WORD().fullmatch(word.text).has_value(); }

// The money-shaped words of one line's undated part, by column.
struct Sorted {
  std::map<MoneyColumn, std::vector<Word>> placed = {
      {MoneyColumn::debit, {}}, {MoneyColumn::credit, {}}, {MoneyColumn::balance, {}}};
  // Money-shaped words that stand in the area of the figure columns but in none of them; one is
  // enough to make read_page() give up the line.
  std::vector<Word> loose;
  std::vector<Word> description;

  const std::vector<Word>& at(MoneyColumn column) const { return placed.at(column); }
  // The lengths must agree too, so a transaction whose description merely begins with the label is
  // not taken for it.
  bool labelled(const Texts& label) const { return description.size() == label.size() && starts(description, label); }
};

// Columns are tried first. A money-shaped word outside them is loose when its right edge lies
// beyond the debit edge less the reach; farther left it is an amount quoted in the description and
// stays there.
Sorted sort_words(const std::vector<Word>& rest, const Columns& columns) {
  Sorted sorted;
  for (const Word& word : rest) {
    if (!is_money_shaped(word.text)) {
      sorted.description.push_back(word);
    } else if (const auto column = columns.column(word)) {
      sorted.placed[*column].push_back(word);
    } else if (word.x1 > columns.debit_x1 - LOOSE_FIGURE_REACH) {
      sorted.loose.push_back(word);
    } else {
      sorted.description.push_back(word);
    }
  }
  return sorted;
}

DateValue table_date(const Date& day, const Word& month, const Word& number) {
  return DateValue::make({.value = day, .words = {month, number}, .rule = std::string(DATE_RULE)});
}

// The row repeats the summary's totals: compared, never bound, always set apart.
void closing_totals(const Sorted& sorted, int page, reader_kit::Reading& reading) {
  // The summary's controls must already be in the reading, since they are what the row is compared
  // with.
  const std::pair<MoneyColumn, std::string_view> totals[] = {{MoneyColumn::debit, TOTAL_DEBITS},
                                                             {MoneyColumn::credit, TOTAL_CREDITS}};
  for (const auto& [column, control_id] : totals) {
    const std::vector<Word>& words = sorted.at(column);
    std::optional<MoneyValue> value;
    if (words.size() == 1) value = money_value(words.front());
    const ReadControl* printed = nullptr;
    for (const ReadControl& control : reading.controls) {
      // The opening row's control has a page; the summary's do not, and those are the ones wanted
      // here.
      if (!control.page && control.control_id == control_id) {
        printed = &control;
        break;
      }
    }
    const auto* summary = printed ? std::get_if<MoneyValue>(&printed->value) : nullptr;
    // A total of 500.00 against a summary of 500.00 passes; 499.00 records the control's id. An
    // empty column also counts as disagreement, even if the summary prints zero.
    if (!value || !summary || summary->value() != value->value())
      reading.record_finding(CLOSING_DISAGREES, page, std::string(control_id));
    reading.exclude(words, EXCLUDE_SUMMARY_TOTALS_ROW);
  }
  if (!sorted.at(MoneyColumn::balance).empty()) reading.record_finding(CLOSING_BALANCE_PRINTED, page);
}

}  // namespace

// The row prints no year, so the period end is needed to settle it. Without one, no row and no
// opening balance on the statement can be dated.
std::optional<Date> row_date(const Word& month, const Word& day, const std::optional<DateValue>& end) {
  if (!end) return std::nullopt;
  const auto number = MONTHS.find(month.text);
  if (!number) return std::nullopt;
  return year_of_period_end(*number, digits_value(day.text), end->value());
}

// Takes each line through a fixed order of tests: after the close, above the captions, loose
// figures, opening row, closing row, undated line, transaction. A line that fails a test leaves a
// finding and no partial row. The state brings in the opening from earlier pages and takes out the
// close.
void read_page(const PageWords& page, const std::vector<Line>& lines, const Columns& columns,
               const std::optional<DateValue>& end, PageState& state, reader_kit::Reading& reading) {
  const int number = page.number;
  // A wrapped description joins only a row of this page.
  const std::size_t first_row = reading.rows.size();
  for (const Line& line : lines) {
    if (state.closed) {
      std::vector<Word> figures;
      for (const Word& word : line) {
        if (is_money_shaped(word.text)) figures.push_back(word);
      }
      // A dated line with a figure below the closing row looks like a transaction, so it is
      // reported instead of being set aside as a notice.
      if (!figures.empty() && line.size() >= 2 && month_word(line.front())) {
        reading.record_finding(DATED_AFTER_CLOSING, number);
      } else {
        reading.exclude(figures, EXCLUDE_AFTER_TABLE);
      }
      continue;
    }
    // Heights grow upward: this skips the caption line and whatever is printed above it.
    if (line.front().y0 >= columns.header_y - CAPTION_LINE_DROP) continue;

    // The position matters as much as the words: a wrapped description that begins "May 12" starts
    // in another column and is not a date.
    const bool dated = line.size() >= 2 && month_word(line[0]) && DAY_WORD().fullmatch(line[1].text) &&
                       std::abs(line[0].x0 - columns.date_x0) <= DATE_COLUMN_SLACK;
    // The two date words are removed before sorting, or they would become part of the description
    // and spoil the label tests.
    const std::vector<Word> rest(line.begin() + (dated ? 2 : 0), line.end());
    const Sorted sorted = sort_words(rest, columns);
    if (!sorted.loose.empty()) {
      reading.record_finding(FIGURE_OUTSIDE_COLUMNS, number);
      continue;
    }

    if (dated && sorted.labelled(OPENING_LABEL)) {
      const std::vector<Word>& balance = sorted.at(MoneyColumn::balance);
      std::optional<MoneyValue> value;
      std::optional<Date> day;
      // An opening row holds one balance and nothing in the other two columns.
      if (sorted.at(MoneyColumn::debit).empty() && sorted.at(MoneyColumn::credit).empty() && balance.size() == 1) {
        value = money_value(balance.front());
        day = row_date(line[0], line[1], end);
      }
      if (!value || !day) {
        reading.record_finding(OPENING_UNREADABLE, number);
      } else if (state.opening) {
        // The first opening stays in force; a repeat is reported and changes neither the balance
        // nor the start date.
        reading.record_finding(OPENING_REPEATED, number);
      } else {
        state.opening = value;
        state.start = table_date(*day, line[0], line[1]);
        // The page number keeps this control apart from the summary's opening balance, which has
        // the same id.
        reading.controls.push_back(ReadControl{.control_id = std::string(OPENING_BALANCE),
                                               .value = *value,
                                               .page = number,
                                               .label_words = sorted.description});
      }
      continue;
    }
    // The closing row needs a date as well. Undated, it falls through to the undated branch below,
    // where its figures make it an unreadable line.
    if (dated && sorted.labelled(CLOSING_TOTALS_LABEL)) {
      closing_totals(sorted, number, reading);
      state.closed = true;
      continue;
    }

    // Debit and credit are counted together, so a line with one figure in each is ambiguous below.
    std::vector<Word> figures = sorted.at(MoneyColumn::debit);
    const std::vector<Word>& credits = sorted.at(MoneyColumn::credit);
    figures.insert(figures.end(), credits.begin(), credits.end());
    const std::vector<Word>& balance = sorted.at(MoneyColumn::balance);

    if (!dated) {
      if (!figures.empty() || !balance.empty()) {
        reading.record_finding(UNREADABLE_LINE, number);
      } else if (reading.rows.size() > first_row &&
                 std::abs(line.front().x0 - columns.description_x0) <= DATE_COLUMN_SLACK &&
                 !starts(line, PRODUCT_WORDS)) {
        // Nothing on the line is a figure in a column, so every word is description.
        reading.continue_last_row(sorted.description, line_text(sorted.description), TEXT_RULE);
      }
      continue;
    }

    // Rows have no starting balance to build on until the opening row has been read.
    if (!state.opening) {
      reading.record_finding(ROW_BEFORE_OPENING, number);
      continue;
    }
    // One amount, at most one balance and some description; the balance may be left blank.
    if (figures.size() != 1 || balance.size() > 1 || sorted.description.empty()) {
      reading.record_finding(AMBIGUOUS_ROW, number);
      continue;
    }
    const std::optional<Date> day = row_date(line[0], line[1], end);
    if (!day) {
      reading.record_finding(reader_kit::ROW_DATE_UNREADABLE, number);
      continue;
    }
    const std::optional<MoneyValue> amount = money_value(figures.front());
    std::optional<MoneyValue> printed_balance;
    if (!balance.empty()) printed_balance = money_value(balance.front());
    // A balance that is printed but unreadable drops the row, so that it does not pass for a row
    // printed without one.
    if (!amount || (!balance.empty() && !printed_balance)) {
      reading.record_finding(ROW_FIGURE_UNREADABLE, number);
      continue;
    }
    // One figure in all was required above, so if it is not in the debit column it is in the
    // credit column.
    const bool debit = sorted.at(MoneyColumn::debit).size() == 1;
    reading.rows.push_back(ReadRow::make(
        {.page = number,
         .date = table_date(*day, line[0], line[1]),
         .description = TextValue::make(
             {.value = line_text(sorted.description), .words = sorted.description, .rule = std::string(TEXT_RULE)}),
         .debit = debit ? amount : std::nullopt,
         .credit = debit ? std::nullopt : amount,
         .balance = printed_balance,
         .words = line}));
  }
}

}  // namespace cw::bmo_business_statement
