// The transaction tables: each row opens with two year-less dates and ends with one
// signed amount under "Amount ($)"; the printed sign alone decides the side. One
// `Rows` serves the whole statement, so the payments section may run over a page break.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::amex_card {
namespace {

// Amounts are matched by their right edge, which stays put while the left edge moves with the
// number of digits.
bool at_column(const Word& word, double edge) {
  return is_money_shaped(word.text) && std::abs(word.x1 - edge) <= RIGHT_EDGE_SLACK;
}

// Steps by whole code points, so a character of several bytes is tested once as one character and
// not byte by byte.
bool holds_digit(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (is_digit(code_point)) return true;
    pos += length;
  }
  return false;
}

}  // namespace

// Accepts the two dates as four words, "Jan" "5" "Jan" "7", or as two boxes, "Jan 5" "Jan 7"; a
// mix of the two forms is no date. The first date is the transaction's, the second the posting's,
// and only the posting date goes on to date the row. The width tells the caller where the rest of
// the line begins.
std::optional<Dates> date_words(const Line& line) {
  const Patterns& re = patterns();
  if (line.size() >= 4 && re.month.match(line[0].text) && re.day.match(line[1].text) && re.month.match(line[2].text) &&
      re.day.match(line[3].text)) {
    return Dates{.posting_month = line[2].text,
                 .posting_day = line[3].text,
                 .transaction_words = {line[0], line[1]},
                 .posting_words = {line[2], line[3]},
                 .width = 4};
  }
  if (line.size() >= 2) {
    const auto transaction = re.box_date.match(strip(line[0].text));
    const auto posting = re.box_date.match(strip(line[1].text));
    if (transaction && posting) {
      return Dates{.posting_month = posting->str(1),
                   .posting_day = posting->str(2),
                   .transaction_words = {line[0]},
                   .posting_words = {line[1]},
                   .width = 2};
    }
  }
  return std::nullopt;
}

// The printed dates have no year, so it has to come from the statement's period. A month or day
// that cannot be read gives no date, with the same reason as a date outside the period.
std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end) {
  const std::optional<int> month_number = MONTHS_TITLE.find(month);
  const std::optional<int> day_number = reader_kit::digits_int(day);
  if (!month_number || !day_number) return {std::nullopt, ROW_DATE_OUTSIDE_PERIOD};
  return date_in_period(*month_number, *day_number, start, end);
}

// Puts a line holding nothing but the two dates back in front of the line listed before it, when
// that one has an amount in the column and no dates of its own. Without this, the amount line
// would be reported as unreadable and the row lost.
std::vector<Line> join_date_lines(const std::vector<Line>& lines, double edge) {
  std::vector<Line> out;
  for (const Line& line : lines) {
    const std::optional<Dates> dates = date_words(line);
    // The test looks at the last line put out, not the last one read: once joined, that line has
    // dates, so a second date line cannot join it too.
    bool joins = dates && line.size() == dates->width && !out.empty() && !date_words(out.back());
    if (joins) {
      // A positive drop means the date line's top is the higher one although it is listed later:
      // tops at 102 and 100 give a drop of 2.
      const double drop = out.back().front().y0 - line.front().y0;
      joins = drop > 0 && drop <= DATE_LINE_DROP &&
              std::any_of(out.back().begin(), out.back().end(), [&](const Word& word) { return at_column(word, edge); });
    }
    if (joins) {
      // The dates go first because date_words looks only at the start of a line.
      Line joined = line;
      joined.insert(joined.end(), out.back().begin(), out.back().end());
      out.back() = std::move(joined);
    } else {
      out.push_back(line);
    }
  }
  return out;
}

// Finds a figure recognised as two neighbouring words, such as "1,234" and ".56", when the gap
// between them is small; overlapping boxes pass as well. Writing the bound as index + 1 keeps an
// empty list from wrapping below zero.
bool split_figure(const std::vector<Word>& words) {
  for (std::size_t index = 0; index + 1 < words.size(); ++index) {
    const Word& a = words[index];
    const Word& b = words[index + 1];
    if (is_money_shaped(a.text + b.text) && b.x0 - a.x1 <= SPLIT_GAP) return true;
  }
  return false;
}

std::vector<Word> digit_words(const Line& line, const std::set<SharedText>& used) {
  std::vector<Word> out;
  std::copy_if(line.begin(), line.end(), std::back_inserter(out),
               [&](const Word& word) { return holds_digit(word.text) && !used.contains(word.word_id); });
  return out;
}

// Takes the body lines in printed order, since in_payments carries over from line to line and page
// to page. Headings and totals are settled first, then lines without dates, and what remains must
// pass every check to become a row; a dated line that fails one leaves a finding instead.
void Rows::line(const Line& line, int page, double edge, double details_x0, reader_kit::Reading& reading) {
  const Patterns& re = patterns();
  const std::string text = line_text(line);
  std::vector<const Word*> figures;
  std::vector<const Word*> at_amount;
  for (const Word& word : line) {
    if (!is_money_shaped(word.text)) continue;
    figures.push_back(&word);
    if (at_column(word, edge)) at_amount.push_back(&word);
  }
  if (re.payments_heading.match(text)) {
    in_payments = true;
    return;
  }
  // Another section's heading ends the payments section without closing it, so payments_closed
  // stays unset and the read will not bind the Payments figure on that section's account.
  if (in_payments && re.other_section.match(text)) in_payments = false;
  if (re.section_total.match(text)) {
    const bool payments_line = re.payments_total.search(text).has_value();
    if (payments_line && in_payments) {
      payments_closed = true;
      // With several figures on the line the total stays empty while the section still counts as
      // closed, and the read then reports a disagreement if the summary has a Payments figure.
      if (figures.size() == 1) payments_total = money_value(*figures.front(), MONEY_MAGNITUDE);
    }
    if (payments_line) in_payments = false;
    reading.exclude(digit_words(line), EXCLUDE_SECTION_TOTAL);
    return;
  }
  const std::optional<Dates> dates = date_words(line);
  if (!dates) {
    // An amount in the column without dates is reported before the continuation test, so it cannot
    // vanish into the previous row's description.
    if (!at_amount.empty()) return reading.record_finding(UNREADABLE_LINE, page);
    // A continuation needs a row already on this page and a start no further left of the Details
    // column than CONTINUATION_LEAD, so text at the top of a page is not added to a row of the
    // page before.
    if (!reading.rows.empty() && reading.rows.back().page() == page &&
        line.front().x0 >= details_x0 - CONTINUATION_LEAD) {
      return reading.continue_last_row(line, text, TEXT_RULE);
    }
    if (!figures.empty()) reading.record_finding(UNREADABLE_LINE, page);
    return;
  }
  std::vector<Word> description;
  for (std::size_t index = dates->width; index < line.size(); ++index) {
    if (!at_column(line[index], edge)) description.push_back(line[index]);
  }
  // A row needs exactly one figure, and that in the column: with "12.00" in the description and
  // "50.00" at the edge there are two figures, so the row is refused, not guessed.
  if (at_amount.size() != 1 || figures.size() != 1 || description.empty())
    return reading.record_finding(AMBIGUOUS_ROW, page);
  if (!start || !end) return reading.record_finding(reader_kit::ROW_DATE_UNREADABLE, page);
  const auto [date, reason] = row_date(dates->posting_month, dates->posting_day, *start, *end);
  if (!date) return reading.record_finding(reason, page);
  const Word& figure = *at_amount.front();
  // The figure is read twice: the sign only picks the side, and the magnitude is what is stored,
  // so -50.00 becomes a debit of 50.00.
  const std::optional<MoneyValue> amount = money_value(figure, MONEY_MAGNITUDE);
  const std::optional<MoneyValue> signed_value = money_value(figure, MONEY_SIGNED_SUFFIX);
  if (!amount || !signed_value) return reading.record_finding(ROW_FIGURE_UNREADABLE, page);
  const bool debit = signed_value->value().is_negative();
  // Counted only after the checks above, so refused rows do not count. The read needs both
  // counters at zero before it binds the Payments figure as the debit total.
  if (in_payments && !debit) ++payment_section_credits;
  if (!in_payments && debit) ++debits_outside_payments;
  // The transaction date's words are attached to the description as its source, while its text is
  // made from the description words alone.
  std::vector<Word> description_words = dates->transaction_words;
  description_words.insert(description_words.end(), description.begin(), description.end());
  reading.rows.push_back(ReadRow::make({
      .page = page,
      .date = DateValue::make({.value = *date, .words = dates->posting_words, .rule = std::string(DATE_RULE)}),
      .description = reader_kit::text_value(line_text(description), description_words, TEXT_RULE),
      .debit = debit ? amount : std::nullopt,
      .credit = debit ? std::nullopt : amount,
      .words = line,
  }));
}

}  // namespace cw::amex_card
