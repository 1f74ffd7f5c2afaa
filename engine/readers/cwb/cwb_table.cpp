// One page of the transaction table, from under its header to the totals line, a
// drop of more than 40 points, or a "(Continued" line. Each line is split into date,
// description and amount words, its figures placed in the first column whose right
// edge they share, and read as the totals line, the Balance Forward line, a wrapped
// description, or a transaction; anything else is one finding.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"

namespace cw::cwb_business_account {
namespace {

// Tests shape only: "1,234.56-" passes, "$5.00" and "-5.00" do not, and the placing of commas is
// left unchecked.
const Regex& FIGURE() {
  static const Regex pattern(R"(^\d[\d,]*\.\d\d-?$)");
  return pattern;
}

// Searches anywhere in a word for a digit, a point and exactly two decimals: "Ref12.50x" hits,
// "1.234" does not.
const Regex& FIGURE_INSIDE() {
  static const Regex pattern(R"(\d\.\d\d(?!\d))");
  return pattern;
}

// Takes compacted text such as "JAN5" or "JAN05". The months come from MONTHS_UPPER, which
// row_date relies on when it dereferences its lookup.
const Regex& ROW_DATE() {
  static const Regex pattern = [] {
    std::string months;
    for (const auto& [name, number] : MONTHS_UPPER.entries) months += (months.empty() ? "" : "|") + std::string(name);
    return Regex("^(" + months + R"()(\d{1,2})$)");
  }();
  return pattern;
}

bool within(double edge, double caption) { return std::fabs(edge - caption) <= COLUMN_SLACK; }

// One line's words, sorted by split. `amounts` holds every word of the amount zone; `out`, `into`
// and `balance` hold those that also fitted a column. Once `stray` is set the line is refused, so
// the lists must not be read as a row.
struct Parts {
  std::vector<Word> dates;
  std::vector<Word> description;
  std::vector<Word> amounts;
  std::vector<Word> out;
  std::vector<Word> into;
  std::vector<Word> balance;
  std::optional<std::string_view> stray;
};

// Position decides first: a word ending left of the description is a date word whatever it says,
// and its text is tested only later by row_date.
Parts split(const Line& line, const Columns& columns) {
  Parts parts;
  for (const Word& word : line) {
    if (word.x1 <= columns.description_x0 - DATE_MARGIN) {
      parts.dates.push_back(word);
    } else if (word.x0 < columns.amount_zone_x0 && !is_amount(word, columns)) {
      parts.description.push_back(word);
    } else {
      parts.amounts.push_back(word);
    }
  }
  // Every word is looked at; the rightmost offender names the reason.
  for (const Word& word : parts.amounts) {
    if (!FIGURE().fullmatch(norm(word.text))) {
      parts.stray = NOT_A_FIGURE;
    } else if (within(word.x1, columns.out_x1)) {
      parts.out.push_back(word);
    } else if (within(word.x1, columns.in_x1)) {
      parts.into.push_back(word);
    } else if (within(word.x1, columns.balance_x1)) {
      parts.balance.push_back(word);
    } else {
      parts.stray = OUTSIDE_COLUMNS;
    }
  }
  if (!parts.stray && (parts.out.size() > 1 || parts.into.size() > 1 || parts.balance.size() > 1)) {
    parts.stray = TWO_IN_ONE_COLUMN;
  }
  // A figure among the date or description words may be an amount that missed its column, so the
  // line is refused rather than read without it.
  if (!parts.stray) {
    const auto inside = [](const Word& word) { return FIGURE_INSIDE().search(word.text).has_value(); };
    if (std::any_of(parts.dates.begin(), parts.dates.end(), inside) ||
        std::any_of(parts.description.begin(), parts.description.end(), inside)) {
      parts.stray = FIGURE_IN_DESCRIPTION;
    }
  }
  return parts;
}

// Reads the lines of one page into a reading shared by all pages. It keeps references to `end` and
// `reading`, so both must outlive it. Because `after_row` lives in the reading, a description
// wrapped onto the next page can still join the last row of the page before.
class PageReader {
 public:
  PageReader(int page, const std::optional<DateValue>& end, CwbReading& reading)
      : page_(page), end_(end), reading_(reading) {}

  // False once the totals line ends the page.
  bool line(const Line& line, const Columns& columns) {
    Parts parts = split(line, columns);
    // Comes before the label tests, so a "TOTAL:" line with a stray word is a finding and does not
    // close the table.
    if (parts.stray) {
      refuse(ROW_FIGURE_UNREADABLE, std::string(*parts.stray));
      return true;
    }
    const std::string label = compact_text(parts.description);
    if (label == TOTAL && parts.dates.empty()) {
      // Set before the totals are judged, so a later table is reported even when they cannot be
      // read. `closed_at` needs both totals, and after_total does nothing without it.
      reading_.closed = true;
      if (total(page_, parts.out, parts.into, parts.balance, parts.description, reading_)) {
        reading_.closed_at = std::pair{page_, line.front().y0};
      }
      return false;
    }
    if (label == BALANCE_FORWARD) {
      balance_forward(parts);
    } else if (parts.amounts.empty()) {
      without_figures(parts);
    } else {
      transaction(line, parts);
    }
    return true;
  }

 private:
  // Clearing `after_row` keeps wrapped text below a refused line from being attached to the row
  // above it; that text becomes a finding too.
  void refuse(std::string_view reason, std::optional<std::string> detail = std::nullopt) {
    reading_.base.record_finding(reason, page_, std::move(detail));
    reading_.after_row = false;
  }

  std::optional<Date> date_of(const Parts& parts) const { return row_date(compact_text(parts.dates), end_); }

  // Accepted once and only before the first row, with a single date word and a lone figure in the
  // balance column. Anything else is a finding and leaves the opening balance as it was.
  void balance_forward(const Parts& parts) {
    std::optional<MoneyValue> figure;
    if (parts.balance.size() == 1 && parts.out.empty() && parts.into.empty()) figure = money(parts.balance.front());
    const std::optional<Date> when = date_of(parts);
    if (!figure || !when || reading_.opening || !reading_.base.rows.empty() || parts.dates.size() != 1) {
      refuse(BALANCE_LINE_UNREADABLE);
      return;
    }
    reading_.opening = figure;
    reading_.opening_date =
        DateValue::make({.value = *when, .words = {parts.dates.front()}, .rule = std::string(DATE_RULE)});
    std::vector<Word> label = {parts.dates.front()};
    label.insert(label.end(), parts.description.begin(), parts.description.end());
    reading_.base.controls.push_back(
        ReadControl{.control_id = std::string(OPENING_BALANCE), .value = *figure, .label_words = std::move(label)});
    reading_.after_row = false;
  }

  // Text alone continues a row only directly after a row or another continuation. `after_row`
  // stays set, so a description may wrap over several lines.
  void without_figures(const Parts& parts) {
    if (parts.dates.empty() && reading_.after_row && !reading_.base.rows.empty()) {
      std::vector<std::string> texts;
      for (const Word& word : parts.description) texts.push_back(word.text);
      std::string joined;
      for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
      reading_.base.continue_last_row(parts.description, norm(joined), TEXT_AS_PRINTED);
      return;
    }
    refuse(UNREADABLE_LINE);
  }

  // Needs one movement, one balance, a description and a single date word. Every check comes
  // before the push, so a refused line adds no partial row.
  void transaction(const Line& line, const Parts& parts) {
    if (parts.out.size() + parts.into.size() != 1 || parts.balance.size() != 1 || parts.description.empty()) {
      refuse(AMBIGUOUS_ROW);
      return;
    }
    const std::optional<Date> when = date_of(parts);
    if (parts.dates.size() != 1 || !when) {
      refuse(reader_kit::ROW_DATE_UNREADABLE);
      return;
    }
    const bool debit = !parts.out.empty();
    const Word& figure = debit ? parts.out.front() : parts.into.front();
    const std::optional<MoneyValue> amount = money(figure);
    const std::optional<MoneyValue> balance = money(parts.balance.front());
    const Decimal zero = Decimal::from_int(0);
    const std::optional<MoneyValue> size = amount ? magnitude(figure) : std::nullopt;
    // The sign must agree with the column: "125.00-" under withdrawals is stored as a debit of
    // 125.00, while "125.00" there, "125.00-" under deposits, or a zero in either column is
    // refused.
    if (!amount || !balance || !size || amount->value() == zero || (debit && amount->value() > zero) ||
        (!debit && amount->value() < zero)) {
      refuse(ROW_FIGURE_UNREADABLE, std::string(SIGN_OR_GRAMMAR));
      return;
    }
    std::string text;
    for (const Word& word : parts.description) text += (text.empty() ? "" : " ") + word.text;
    reading_.base.rows.push_back(ReadRow::make({
        .page = page_,
        .date = DateValue::make({.value = *when, .words = {parts.dates.front()}, .rule = std::string(DATE_RULE)}),
        .description = TextValue::make(
            {.value = norm(text), .words = parts.description, .rule = std::string(TEXT_AS_PRINTED)}),
        .debit = debit ? size : std::nullopt,
        .credit = debit ? std::nullopt : size,
        .balance = balance,
        .words = line,
    }));
    reading_.after_row = true;
  }

  int page_;
  const std::optional<DateValue>& end_;
  CwbReading& reading_;
};

}  // namespace

// The row prints no year, so it is taken from the statement date: with an end of 31 JAN 2024,
// "DEC29" falls in 2023 and "JAN05" in 2024. Without a statement date no row can be dated.
std::optional<Date> row_date(std::string_view compact, const std::optional<DateValue>& end) {
  const auto found = ROW_DATE().fullmatch(compact);
  if (!found || !end) return std::nullopt;
  // One or two digits of any script.
  return year_of_period_end(*MONTHS_UPPER.find(found->str(1)), digits_value(found->str(2)), end->value());
}

// A word starting inside the zone counts whatever its text, so split can refuse it if it is no
// figure. One starting left of the zone counts only if it reaches in and is a figure: with the
// zone at 300, "12,500.00" from 295 to 340 is an amount, a word of letters there is description.
bool is_amount(const Word& word, const Columns& columns) {
  if (word.x0 >= columns.amount_zone_x0) return true;
  return word.x1 > columns.amount_zone_x0 && FIGURE().fullmatch(norm(word.text)).has_value();
}

void read_page(int page, const std::vector<Line>& lines, const std::optional<DateValue>& end, CwbReading& reading) {
  std::size_t at = 0;
  std::optional<Columns> columns;
  // The step runs before the condition is tested again, so on success `at` is one past the header
  // and `lines[at - 1]` is the header itself.
  for (; at < lines.size() && !columns; ++at) columns = header(lines[at]);
  if (!columns) return;
  if (reading.closed) {
    reading.base.record_finding(TABLE_AFTER_TOTAL, page);
    return;
  }
  // Recorded as soon as a header is read, even if no line below it becomes a row.
  reading.base.transaction_pages.push_back(page);
  double previous_y = lines[at - 1].front().y0;
  PageReader reader(page, end, reading);
  for (; at < lines.size(); ++at) {
    const Line& line = lines[at];
    const double y = line.front().y0;
    // Measured from line to line, not from the header, and y falls down the page: after a line at
    // 500, one at 460 is still read and one at 459 ends the table.
    if (previous_y - y > TABLE_GAP) return;
    previous_y = y;
    if (compact_text(line).starts_with(CONTINUED)) return;
    if (!reader.line(line, *columns)) return;
  }
}

}  // namespace cw::cwb_business_account
