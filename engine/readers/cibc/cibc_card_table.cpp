// One page's transaction tables: titles set the table's kind, each caption line sets
// the page's columns, rows are read below it in the card account's terms, and the
// subtotals, foreign-currency notes and spend report are excluded by name. The summary
// page is followed for its titles, captions and spend report only.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/cibc/internal/cibc_card.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"

namespace cw::cibc_card {
namespace {

const Regex& SPEND() {
  static const Regex pattern(R"(^SpendCategories.*Transactions)");
  return pattern;
}

// Compared with the line's words after its figure is taken out, so the amount has no place in the
// pattern.
const Regex& SUBTOTAL() {
  static const Regex pattern(R"(^Total(payments|interestthisperiod|for\d{4}[\dA-Z*]{8}\d{4})$)");
  return pattern;
}

// The first engine may read a star of the card's mask away ("4500 12***** 3456").
const Regex& SUBTOTAL_OCR() {
  // "450012*****3456" has fifteen characters, one short of the sixteen the first card form needs;
  // the second form takes it with four to six stars.
  static const Regex pattern(
      R"(^Total(payments|interestthisperiod|for(?:\d{4}[\dA-Z*]{8}\d{4}|\d{6}\*{4,6}\d{4}))$)");
  return pattern;
}

const Regex& FX_NOTE() {
  static const Regex pattern(R"(^\d[\d,]*\.\d\d[A-Z]{3}@\d+\.\d+\**$)");
  return pattern;
}

// The day is checked for length, not range: "Feb31" matches and goes on to date_in_period.
const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(\d{1,2})$)");
  return pattern;
}

// Steps by whole UTF-8 characters, so an accented letter is tested as one code point and not as
// separate bytes.
bool has_letter(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (is_alpha(code_point)) return true;
    pos += length;
  }
  return false;
}

// A category or total line of the spend report: a lettered label left of its figures.
bool spend_line(const Line& line, const std::vector<Word>& figures) {
  // Needs at least one figure. The label must end at or before the leftmost one, so text between
  // or after the figures does not count.
  double edge = figures.front().x0;
  for (const Word& figure : figures) edge = std::min(edge, figure.x0);
  std::vector<Word> label;
  std::copy_if(line.begin(), line.end(), std::back_inserter(label), [&](const Word& w) { return w.x1 <= edge; });
  return !label.empty() && has_letter(compact_text(label));
}

// The reason matters only when the date is empty. Without both ends of the period no row can be
// dated, and each is refused as ROW_DATE_UNREADABLE.
std::pair<std::optional<Date>, std::string_view> row_date(const std::vector<Word>& words, const PeriodValues& period) {
  const std::optional<Match> found = ROW_DATE().fullmatch(compact_text(words));
  if (!found || !period.first || !period.second) return {std::nullopt, ROW_DATE_UNREADABLE};
  return date_in_period(*MONTHS_TITLE.find(found->str(1)), *reader_kit::digits_int(found->str(2)),
                        period.first->value(), period.second->value());
}

// Adds one complete row or records one finding and adds nothing, so a doubtful line does not leave
// a partial row behind.
void row(int page, const std::vector<Word>& words, const std::vector<Word>& dates, const Columns& columns,
         const PeriodValues& period, Reading& reading) {
  std::vector<Word> amounts;
  std::vector<Word> description;
  for (const Word& word : words) {
    const bool dated = std::any_of(dates.begin(), dates.end(), [&](const Word& d) { return d.word_id == word.word_id; });
    if (word.x0 > columns.description_x0 && is_figure(word)) {
      amounts.push_back(word);
    } else if (!dated) {
      description.push_back(word);
    }
  }
  // Exactly two date words, one amount ending within COLUMN_SLACK of the amount caption's right
  // edge, and a description. A money-shaped word in the description refuses the row, since it
  // could be a second amount.
  const bool shaped = dates.size() == 2 && amounts.size() == 1 &&
                      std::abs(amounts.front().x1 - columns.amount_x1) <= COLUMN_SLACK && !description.empty() &&
                      std::none_of(description.begin(), description.end(),
                                   [](const Word& word) { return is_money_shaped(word.text); });
  if (!shaped) {
    reading.kit.record_finding(ROW_FIGURE_UNREADABLE, page, "row_shape");
    return;
  }
  if (!reading.kind) {
    reading.kit.record_finding(ROW_OUTSIDE_A_TABLE, page);
    return;
  }
  // The second date dates the row; the first serves only to prove the row's shape.
  const auto [date, reason] = row_date({dates[1]}, period);
  if (!date) {
    reading.kit.record_finding(reason, page);
    return;
  }
  // The same word is read twice: with its sign to choose the side, and as a magnitude to store.
  // Zero is refused because it has no side.
  const std::optional<MoneyValue> printed = money_value(amounts, MONEY_SIGNED_SUFFIX);
  const std::optional<MoneyValue> amount = money_value(amounts, MONEY_MAGNITUDE);
  if (!printed || !amount || printed->value().is_zero()) {
    reading.kit.record_finding(ROW_FIGURE_UNREADABLE, page, "grammar");
    return;
  }
  // A positive payment or a negative charge lowers the balance owed and becomes a debit. Under
  // charges, 50.00 is therefore a credit and a refund of 50.00 a debit; a negative payment is a
  // credit.
  const bool lowers = (*reading.kind == KIND_PAYMENTS) == !printed->value().is_negative();
  reading.kit.rows.push_back(ReadRow::make({
      .page = page,
      .date = DateValue::make({.value = *date, .words = {dates[1]}, .rule = std::string(DATE_RULE)}),
      .description = TextValue::make({.value = norm(line_text(description)), .words = description,
                                      .rule = std::string(TEXT_RULE)}),
      .debit = lowers ? amount : std::nullopt,
      .credit = lowers ? std::nullopt : amount,
      .words = words,
  }));
}

}  // namespace

// Each line is tested in a fixed order: title, spend report, caption, subtotal, currency note,
// row. What is left over is reported if it holds money. Columns start empty on each page, so
// nothing is read as a row before that page's own caption, while the kind set by a title lasts
// into the next page.
void read_page(int page, const std::vector<Line>& lines, const PeriodValues& period, Reading& reading, bool summary,
               bool ocr) {
  reading.columns.reset();
  bool spend = false;
  const Line* above = nullptr;
  for (const Line& line : lines) {
    // Taken before any of the branches can skip the line, so upper is always the line directly
    // above, even one that was itself skipped.
    const Line* upper = above;
    above = &line;
    const std::string compact = compact_text(line);
    if (SPEND().search(compact)) spend = true;
    if (compact.starts_with(PAYMENTS_TITLE)) {
      reading.kind = KIND_PAYMENTS;
      spend = false;
    } else if (compact.starts_with(CHARGES_TITLE) || compact.starts_with(INTEREST_TITLE)) {
      reading.kind = KIND_CHARGES;
      spend = false;
    }
    // Inside the report, lines without money are passed over and labelled figures are excluded.
    // One of the table titles closes it, and so does a figure line without a lettered label, which
    // then goes on to the table tests below.
    if (spend) {
      std::vector<Word> figures;
      std::copy_if(line.begin(), line.end(), std::back_inserter(figures),
                   [](const Word& w) { return is_money_shaped(w.text); });
      if (figures.empty()) continue;
      if (spend_line(line, figures)) {
        reading.kit.exclude(figures, EXCLUDE_SPEND);
        continue;
      }
      spend = false;
    }
    std::optional<Columns> columns = header(line, ocr);
    if (!columns && ocr && upper && HEADER_LOWER_OCR().fullmatch(compact) &&
        HEADER_UPPER_OCR().fullmatch(compact_text(*upper))) {
      // y grows upwards here, so a positive rise means the other line stands higher. With bottoms
      // at 500 and 492 the rise is 8, within the band of 12, and the upper line's Amount word is
      // added to a copy of the lower line.
      const double rise = upper->front().y0 - line.front().y0;
      if (rise > 0 && rise <= HEADER_SPLIT_BAND) {
        Line joined = line;
        std::copy_if(upper->begin(), upper->end(), std::back_inserter(joined),
                     [](const Word& w) { return compact_text({w}).starts_with("Amount"); });
        columns = header(joined, ocr);
      }
    }
    if (columns) {
      reading.columns = columns;
      std::vector<int>& pages = reading.kit.transaction_pages;
      // A page may carry several captions but is listed once. The summary page is listed too,
      // though its rows are not read.
      if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
      continue;
    }
    // On the summary page, and above the first caption of any other, the line's work ends here.
    if (summary || !reading.columns) continue;
    std::vector<Word> words;
    // Drops print in the left margin, which would otherwise be taken for date words.
    std::copy_if(line.begin(), line.end(), std::back_inserter(words),
                 [&](const Word& w) { return w.x0 >= reading.columns->trans_x0 - MARGIN_SLACK; });
    if (words.empty()) continue;
    std::vector<Word> figures;
    std::vector<Word> others;
    for (const Word& word : words) (is_figure(word) ? figures : others).push_back(word);
    // Tested before the rows, so that a subtotal is excluded by name and does not end as an
    // unreadable line.
    if (figures.size() == 1 && (ocr ? SUBTOTAL_OCR() : SUBTOTAL()).fullmatch(compact_text(others))) {
      reading.kit.exclude(figures, EXCLUDE_SUBTOTAL);
      continue;
    }
    if (words.size() == 1 && FX_NOTE().fullmatch(compact_text(words))) {
      reading.kit.exclude(words, EXCLUDE_FX_NOTE);
      continue;
    }
    std::vector<Word> dates;
    std::copy_if(words.begin(), words.end(), std::back_inserter(dates),
                 [&](const Word& w) { return w.x1 <= reading.columns->description_x0; });
    // Three or more words in the date zone are let through on purpose of the count: row() then
    // refuses the shape and leaves a finding.
    if (dates.size() >= 2 && ROW_DATE().fullmatch(compact_text({dates[0]})) &&
        ROW_DATE().fullmatch(compact_text({dates[1]}))) {
      row(page, words, dates, *reading.columns, period, reading);
      continue;
    }
    // Lines without money, such as wrapped text, pass silently; one with money that fitted no test
    // above leaves a finding.
    if (std::any_of(words.begin(), words.end(), [](const Word& w) { return is_money_shaped(w.text); }))
      reading.kit.record_finding(UNREADABLE_LINE, page);
  }
}

}  // namespace cw::cibc_card
