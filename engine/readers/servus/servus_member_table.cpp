/*
 * Reads the lines of one table segment into rows, controls and findings on a shared Reading. Each
 * line is first split by zones_of into date, description and amount columns using word edges;
 * read_table then decides whether it is a totals line, a balance line, wrapped description text or
 * a transaction row. The order of those tests matters, since totals and balance lines would
 * otherwise fail as ambiguous rows. A line that fits nothing leaves a finding instead of a guessed
 * value, and reading goes on with the next line.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include <cmath>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/reading.h"

namespace cw::servus_member {
namespace {

// One table line's words in zones and columns.
struct Zones {
  // The pointers refer to words of the line given to zones_of, so that line must outlive the
  // Zones; the description words are copies.
  std::vector<const Word*> date_words;
  std::vector<Word> description;
  std::vector<const Word*> amounts;
  std::vector<const Word*> out;
  std::vector<const Word*> into;
  std::vector<const Word*> balance;
  std::optional<std::string_view> stray;
  std::string text;
};

Zones zones_of(const Line& line, const Columns& columns) {
  Zones zones;
  const double d = columns.description_x0 - DESCRIPTION_SLACK;
  const double z = columns.amount_zone_x0;
  for (const Word& word : line) {
    if (word.x0 < d) zones.date_words.push_back(&word);
    if (word.x0 >= d && word.x1 <= z) zones.description.push_back(word);
    if (word.x1 > z) zones.amounts.push_back(&word);
  }
  // Each word falls in at least one zone, so a differing sum means one was counted twice. With d =
  // 100 and z = 400, a word from 90 to 410 is both a date word and an amount.
  if (zones.date_words.size() + zones.description.size() + zones.amounts.size() != line.size()) {
    zones.stray = "word_between_zones";
  } else if (zones.date_words.size() > 1) {
    zones.stray = "date_column_split";
  }
  // The last offending word names the reason.
  for (const Word* word : zones.amounts) {
    if (word->x0 < z) {
      zones.stray = "word_straddles_amount_zone";
    } else if (!FIGURE().match(word->text)) {
      // Figures are placed by their right edge, as their left edge moves with their length. An
      // edge exactly COLUMN_SLACK away still fits, and where columns lie close the out column is
      // tried first, then in, then balance.
      zones.stray = "amount_zone_word_not_a_figure";
    } else if (std::abs(word->x1 - columns.out_x1) <= COLUMN_SLACK) {
      zones.out.push_back(word);
    } else if (std::abs(word->x1 - columns.in_x1) <= COLUMN_SLACK) {
      zones.into.push_back(word);
    } else if (std::abs(word->x1 - columns.balance_x1) <= COLUMN_SLACK) {
      zones.balance.push_back(word);
    } else {
      zones.stray = "figure_outside_columns";
    }
  }
  if (!zones.stray && (zones.out.size() > 1 || zones.into.size() > 1 || zones.balance.size() > 1)) {
    zones.stray = "two_figures_in_one_column";
  }
  zones.text = norm(line_text(zones.description, " "));
  return zones;
}

void finding(Reading& reading, std::string_view reason, int page, std::optional<std::string> detail = std::nullopt) {
  reading.findings.push_back(ReadFinding{.reason = std::string(reason), .page = page, .detail = std::move(detail)});
}

void totals(int page, const Zones& zones, Reading& reading) {
  if (zones.out.size() != 1 || zones.into.size() != 1) {
    finding(reading, "totals_unreadable", page);
    return;
  }
  // The two sides are read differently: a withdrawal total gives its magnitude, while parentheses
  // on a deposit total make it negative, which the check below refuses.
  const std::optional<MoneyValue> debit = money_value(*zones.out.front(), MONEY_PARENS_MAGNITUDE);
  const std::optional<MoneyValue> credit = money_value(*zones.into.front(), MONEY_PARENS_NEGATIVE);
  const Decimal zero = Decimal::from_parts(0, 2);
  // A withdrawal total of nought prints without parentheses; a deposit total never has them.
  const bool debit_ok = debit && (zones.out.front()->text.starts_with("(") || debit->value() == zero);
  const bool credit_ok = credit && !(credit->value() < zero);
  if (!debit_ok || !credit_ok) {
    finding(reading, "totals_unreadable", page);
    return;
  }
  // Both controls are added or neither, so an unreadable side never leaves a lone total behind.
  reading.controls.push_back(ReadControl{.control_id = std::string(TOTAL_DEBITS), .value = *debit});
  reading.controls.push_back(ReadControl{.control_id = std::string(TOTAL_CREDITS), .value = *credit});
  // The balance the Total line may print beside the totals is read by no value.
  for (const Word* word : zones.balance) reading.total_balance.push_back(*word);
}

void balance_line(int page, const Zones& zones, const std::optional<DateValue>& period_end, Reading& reading) {
  const std::optional<MoneyValue> figure =
      zones.balance.empty() ? std::nullopt : money_value(*zones.balance.front(), MONEY_PARENS_NEGATIVE);
  const std::optional<Date> date =
      zones.date_words.empty() ? std::nullopt : row_date(*zones.date_words.front(), period_end);
  // The date must be readable on a closing line too, although only the opening line's date is
  // kept, as the start of the period.
  if (!figure || !date || !zones.out.empty() || !zones.into.empty()) {
    finding(reading, "balance_line_unreadable", page);
    return;
  }
  if (zones.text == "Opening Balance") {
    // An opening balance is accepted once and only before the first row. Rows from earlier
    // segments count, because the Reading is shared between them.
    if (reading.opening || !reading.rows.empty()) {
      finding(reading, "opening_balance_misplaced", page);
      return;
    }
    reading.opening = figure;
    reading.opening_date =
        DateValue::make({.value = *date, .words = {*zones.date_words.front()}, .rule = std::string(DATE_RULE)});
    reading.controls.push_back(
        ReadControl{.control_id = std::string(OPENING_BALANCE), .value = *figure, .label_words = zones.description});
    return;
  }
  // read_table passes only the two balance captions, so this is the closing line. The flag stops
  // close() from deriving a second control and makes any later row a finding.
  reading.closing_labelled = true;
  reading.controls.push_back(
      ReadControl{.control_id = std::string(CLOSING_BALANCE), .value = *figure, .label_words = zones.description});
}

}  // namespace

std::optional<Date> row_date(const Word& word, const std::optional<DateValue>& period_end) {
  const auto match = ROW_DATE().match(word.text);
  // The word supplies only month and day; the year is worked out from the period end, so without
  // one no row date can be read.
  if (!match || !period_end) return std::nullopt;
  const std::optional<int> month = MONTHS.find(match->str(1));
  const std::optional<int> day = reader_kit::digits_int(match->str(2));
  if (!month || !day) return std::nullopt;
  return year_of_period_end(*month, *day, period_end->value());
}

bool is_totals(const Line& line, const Columns& columns) {
  std::vector<Word> left;
  for (const Word& word : line) {
    if (word.x1 <= columns.amount_zone_x0) left.push_back(word);
  }
  // Words left of the amount zone must join to exactly "Total" and start in the description
  // column, so a dated line or a longer description such as "Total fees" does not match.
  return !left.empty() && compact_text(left) == "Total" &&
         left.front().x0 >= columns.description_x0 - DESCRIPTION_SLACK;
}

void read_table(int page, const Columns& columns, const std::vector<Line>& table,
                const std::optional<DateValue>& period_end, Reading& reading) {
  // Starts false for every segment, so text at the top of a segment is not joined to the last row
  // of the one before.
  bool previous_was_row = false;
  for (const Line& line : table) {
    const Zones zones = zones_of(line, columns);
    // Past this test a line has at most one date word and one figure per column, which is why the
    // code below may take front() of each.
    if (zones.stray) {
      finding(reading, ROW_FIGURE_UNREADABLE, page, std::string(*zones.stray));
      previous_was_row = false;
      continue;
    }
    if (is_totals(line, columns)) {
      totals(page, zones, reading);
      previous_was_row = false;
      continue;
    }
    if (zones.text == "Opening Balance" || zones.text == "Closing Balance") {
      balance_line(page, zones, period_end, reading);
      previous_was_row = false;
      continue;
    }
    if (zones.date_words.empty() && zones.amounts.empty()) {
      // The flag stays true after a continuation, so a description may wrap over several lines.
      // After a refused row it is false, which keeps that row's wrapped text off the earlier row.
      if (previous_was_row && !reading.rows.empty() && !zones.description.empty()) {
        // The rows are lent to a kit Reading for its continue_last_row and must be moved back
        // afterwards, or all rows read so far would be lost.
        reader_kit::Reading gathered{.rows = std::move(reading.rows)};
        gathered.continue_last_row(zones.description, zones.text, TEXT_RULE);
        reading.rows = std::move(gathered.rows);
      } else {
        finding(reading, UNREADABLE_LINE, page);
      }
      continue;
    }
    // A row needs a date, a description, a balance and exactly one amount: figures in both out and
    // in add up to 2, a balance alone to 0, and both are refused.
    if (zones.out.size() + zones.into.size() != 1 || zones.balance.size() != 1 || zones.date_words.empty() ||
        zones.description.empty()) {
      finding(reading, AMBIGUOUS_ROW, page);
      previous_was_row = false;
      continue;
    }
    // Only a finding: the row is still read and kept.
    if (reading.closing_labelled) finding(reading, "row_after_closing_balance", page);
    const std::optional<Date> date = row_date(*zones.date_words.front(), period_end);
    if (!date) {
      finding(reading, "row_date_unreadable", page);
      previous_was_row = false;
      continue;
    }
    const bool withdrawal = !zones.out.empty();
    const Word& figure = withdrawal ? *zones.out.front() : *zones.into.front();
    const std::optional<MoneyValue> amount = money_value(figure, MONEY_PARENS_MAGNITUDE);
    const std::optional<MoneyValue> balance = money_value(*zones.balance.front(), MONEY_PARENS_NEGATIVE);
    if (!amount || !balance) {
      finding(reading, ROW_FIGURE_UNREADABLE, page, "grammar");
      previous_was_row = false;
      continue;
    }
    // Parentheses must agree with the column: "(50.00)" under out and "50.00" under in pass, the
    // reverse fails. Unlike the totals line, a nought withdrawal gets no exception here.
    if (figure.text.starts_with("(") != withdrawal) {
      finding(reading, ROW_FIGURE_UNREADABLE, page, "sign_for_column");
      previous_was_row = false;
      continue;
    }
    reading.rows.push_back(ReadRow::make(
        {.page = page,
         .date = DateValue::make({.value = *date, .words = {*zones.date_words.front()}, .rule = std::string(DATE_RULE)}),
         .description =
             TextValue::make({.value = zones.text, .words = zones.description, .rule = std::string(TEXT_RULE)}),
         .debit = withdrawal ? amount : std::nullopt,
         .credit = withdrawal ? std::nullopt : amount,
         .balance = balance,
         .words = line}));
    previous_was_row = true;
  }
}

}  // namespace cw::servus_member
