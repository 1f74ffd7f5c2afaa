/*
 * Reads a deposit section in two passes that fill one Reading. The summary pass takes the period
 * dates, balances, counts and totals, and notes the words it used. The table pass then skips those
 * lines, finds the column headings, and turns dated lines into rows or findings. The order
 * matters: rows need the period to get a year, and the closing row is compared with the summary's
 * closing balance. read_deposit runs both, then checks the table as a whole and adds the figures
 * from outside the section.
 */
#include "engine/readers/atb/internal/atb_consolidated.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/reading.h"

namespace cw::atb_consolidated {
namespace {

using reader_kit::Reading;

// A word that is not on the line gives line.size(), one past the last index.
std::size_t position_of(const Line& line, const Word& word) {
  for (std::size_t index = 0; index < line.size(); ++index) {
    if (line[index].word_id == word.word_id) return index;
  }
  return line.size();
}

// An empty or reversed range gives no words, and an end past the line is cut back: on a line of 5
// words, 4 to 9 gives just the last.
std::vector<Word> slice(const Line& line, std::size_t from, std::size_t to) {
  if (from >= to || from >= line.size()) return {};
  return {line.begin() + static_cast<std::ptrdiff_t>(from),
          line.begin() + static_cast<std::ptrdiff_t>(std::min(to, line.size()))};
}

// A line the first engine read: its summary lines are matched in the engine's forms.
bool is_ocr(const Line& line) { return !line.empty() && line.front().source == WordSource::kOcr; }

bool has_money_shaped(const Line& line) {
  return std::any_of(line.begin(), line.end(), [](const Word& word) { return is_money_shaped(word.text); });
}

// On this layout a count prints over two words: the parenthesis with the digits, then
// "items)" or "item)".
bool count_word(const Word& word) {
  if (word.text.starts_with("(") || word.text == "items)" || word.text == "item)") return true;
  std::string_view stripped = word.text;
  while (stripped.ends_with(")")) stripped.remove_suffix(1);
  // Covers a singular count printed as one word: "3item)" loses its parenthesis and ends with
  // "item".
  return stripped.ends_with("item");
}

// What the summary pass gives the table pass.
struct Summary {
  std::optional<DateValue> start;
  std::optional<DateValue> end;
  std::set<SharedText> used;
};

// A balance-forward or closing-balance summary line: its date and its balance control.
void read_balance_line(const DocLine& doc_line, const Match& match, std::string_view control_id,
                       std::string_view detail, bool closing, Summary& summary, Reading& reading) {
  // The figure is taken to be the last word of the line; balance adds a minus standing just before
  // it.
  const auto& [page, line] = doc_line;
  auto [value, figure] = balance(line, line.back());
  // An OCR line may carry the closing line's "=" on its figure ("=$2,425.00"): the
  // balance is then the figure after it, as where it stands apart. A sign after the
  // "=" is refused by that grammar, and the line is then reported.
  if (!value && closing && is_ocr(line) && figure.size() == 1 && figure.front().text.starts_with("=") &&
      figure.front().text.size() > 1)
    value = money_value(figure.front(), MONEY_OPERATOR_TOTAL);
  // figure.front() is the detached minus when there is one, so neither the date nor the label runs
  // into the sign.
  const std::size_t figure_at = position_of(line, figure.front());
  // The closing line's date stops before its "=" (which an OCR line may lack).
  const bool equals = figure_at > 0 && line[figure_at - 1].text == "=";
  const std::size_t date_end = closing && equals ? figure_at - 1 : figure_at;
  // The first four words are label, so the date starts at index 4. With "=" at 7 and the figure at
  // 8, date_end is 7 and the date is words 4 to 6. The date is kept even when the balance cannot
  // be read.
  std::optional<DateValue> printed = date(match, slice(line, 4, date_end));
  (closing ? summary.end : summary.start) = std::move(printed);
  if (!value) {
    reading.record_finding(CONTROL_UNREADABLE, page, std::string(detail));
  } else {
    // An empty page marks this as the summary's control; summary_closing relies on that to find
    // it.
    reading.controls.push_back(ReadControl{.control_id = std::string(control_id),
                                           .value = *value,
                                           .page = std::nullopt,
                                           .label_words = slice(line, 0, figure_at)});
  }
}

// A debits or credits summary line: its item count and its total.
void read_count_line(const DocLine& doc_line, bool debits, Reading& reading) {
  const auto& [page, line] = doc_line;
  const Word& figure = line.back();
  std::vector<Word> count_words;
  std::vector<Word> label;
  for (const Word& word : line) {
    // Splits the line three ways: count words, the total at the end, and the rest as label. An
    // operator printed as its own word stays in the label.
    if (count_word(word)) {
      count_words.push_back(word);
    } else if (word.word_id != figure.word_id) {
      label.push_back(word);
    }
  }
  std::optional<CountValue> count;
  try {
    count = CountValue::make({.value = parse_count(COUNT_ITEMS, line_text(count_words, " ")),
                              .words = count_words,
                              .rule = std::string(COUNT_ITEMS)});
  } catch (const GrammarError&) {
    // No count words at all reads as nothing under the grammar too.
    reading.record_finding(CONTROL_UNREADABLE, page, "control=count");
  }
  // An OCR line may carry the line's own operator on the figure ("-$3,668.25" on the
  // debits line): the total is then the figure after it, as where it stands apart.
  const bool operator_on_figure =
      is_ocr(line) && figure.text.starts_with(debits ? "-" : "+") && figure.text.size() > 1;
  const std::optional<MoneyValue> total =
      operator_on_figure ? money_value(figure, MONEY_OPERATOR_TOTAL) : money_value(figure);
  if (!total) reading.record_finding(CONTROL_UNREADABLE, page, "control=total");
  // Count and total are recorded independently, so one unreadable half does not cost the other.
  if (count) {
    reading.controls.push_back(ReadControl{
        .control_id = std::string(debits ? DEBIT_COUNT : CREDIT_COUNT), .value = *count, .label_words = label});
  }
  if (total) {
    reading.controls.push_back(ReadControl{
        .control_id = std::string(debits ? TOTAL_DEBITS : TOTAL_CREDITS), .value = *total, .label_words = label});
  }
}

Summary summary_pass(const Section& section, Reading& reading) {
  Summary summary;
  for (const DocLine& doc_line : section.lines) {
    const Line& line = doc_line.second;
    const std::string line_text = text(line);
    bool bound = true;
    const bool ocr = is_ocr(line);
    // The first form that matches wins, so a line feeds at most one kind of control. The forward
    // line has one form for both sources.
    if (auto match = FORWARD().match(line_text)) {
      read_balance_line(doc_line, *match, OPENING_BALANCE, "control=opening", false, summary, reading);
    } else if (auto closing = (ocr ? CLOSING_OCR() : CLOSING()).match(line_text)) {
      read_balance_line(doc_line, *closing, CLOSING_BALANCE, "control=closing", true, summary, reading);
    } else if ((ocr ? DEBITS_OCR() : DEBITS()).match(line_text)) {
      read_count_line(doc_line, true, reading);
    } else if ((ocr ? CREDITS_OCR() : CREDITS()).match(line_text)) {
      read_count_line(doc_line, false, reading);
    } else {
      bound = false;
    }
    if (bound) {
      // The words are marked as used even when a value on the line could not be read. That line
      // already has its finding, and the table pass would otherwise report it again.
      for (const Word& word : line) summary.used.insert(word.word_id);
    }
  }
  return summary;
}

// The table pass's state over the section's lines.
struct Table {
  // The edges hold for columns_page only; a new page needs its own heading before lines are read
  // as rows.
  std::optional<Columns> columns;
  std::optional<int> columns_page;
  // Points into section.lines, so the section has to outlive the pass.
  const DocLine* previous_line = nullptr;
  std::set<std::string> caption_codes;
  // open means lines are being read as rows, closed that the closing row was met, and seen that a
  // heading was found at all. Once closed is set, a later heading cannot open the table again.
  bool open = false;
  bool closed = false;
  bool seen = false;
  bool forward_bound = false;
  // Height of the last line that a continuation may follow; empty means the next undated line has
  // nothing to attach to.
  std::optional<double> last_y;
  int continuation = 0;
  std::set<int> transaction_pages;
};

// A table line's words sorted into the columns.
struct Parts {
  // These pointers refer to words of the line given to parts_of, so Parts must not outlive that
  // line.
  const Word* month = nullptr;
  const Word* day = nullptr;
  std::vector<const Word*> balance;
  std::vector<const Word*> credit;
  std::vector<const Word*> debit;
  std::vector<const Word*> stray;
  std::vector<Word> description;
  std::string described;
};

Parts parts_of(const Line& line, const Columns& columns) {
  Parts parts;
  // Reads line[0] without a check, so the line must not be empty. The month must also stand near
  // the date column; a month name further right is description.
  if (MONTHS.contains(line[0].text) && std::abs(line[0].x0 - columns.date_x0) <= DATE_COLUMN_SLACK) {
    parts.month = &line[0];
    if (line.size() > 1 && DAY().match(line[1].text)) parts.day = &line[1];
  }
  std::set<const Word*> taken = {parts.month, parts.day};
  for (const Word& word : line) {
    if (!MONEY().match(word.text)) continue;
    taken.insert(&word);
    // The right edge decides the column, tested from the rightmost column inwards. With edges at
    // 300, 400 and 500, a figure ending at 450 is a credit, one ending at 500 is still a credit,
    // and one ending at 501 is a balance. One ending at 300 or less is stray.
    if (word.x1 > columns.balance_x0) {
      parts.balance.push_back(&word);
    } else if (word.x1 > columns.credit_x0) {
      parts.credit.push_back(&word);
    } else if (word.x1 > columns.debit_x0) {
      parts.debit.push_back(&word);
    } else {
      parts.stray.push_back(&word);
    }
  }
  for (const Word& word : line) {
    // A lone minus at the balance column belongs to the balance and must not end up in the
    // description. Further left, a "-" stays as text.
    if (word.text == "-" && word.x0 > columns.balance_x0 - SIGN_LEAD) taken.insert(&word);
  }
  for (const Word& word : line) {
    if (!taken.contains(&word)) parts.description.push_back(word);
  }
  parts.described = line_text(parts.description, " ");
  return parts;
}

bool figures_empty(const Parts& parts) {
  return parts.balance.empty() && parts.credit.empty() && parts.debit.empty() && parts.stray.empty();
}

// An undated line: a continuation of the row above, a reported figure, or nothing.
void undated_line(const DocLine& doc_line, const Parts& parts, const Columns& columns, Table& table,
                  Reading& reading) {
  const auto& [page, line] = doc_line;
  const double y0 = line.front().y0;
  const bool indented = std::all_of(parts.description.begin(), parts.description.end(), [&](const Word& word) {
    return word.x0 >= columns.description_x0 - CONTINUATION_INDENT_SLACK;
  });
  // The row above takes this line only if it is pure indented text, lies below the last line
  // within CONTINUATION_GAP, and the row has not reached MAX_CONTINUATION. The test for an empty
  // description is needed because indented is true when there are no words.
  if (figures_empty(parts) && !parts.description.empty() && !reading.rows.empty() && table.last_y &&
      *table.last_y - y0 > 0 && *table.last_y - y0 <= CONTINUATION_GAP && table.continuation < MAX_CONTINUATION &&
      indented) {
    reading.continue_last_row(parts.description, parts.described, TEXT_RULE);
    // The gap is measured from line to line, not from the row: after a row at 500 and a
    // continuation at 490, the next line is measured from 490.
    table.last_y = y0;
    ++table.continuation;
    return;
  }
  if (has_money_shaped(line)) {
    reading.record_finding(UNREADABLE_LINE, page);
    return;
  }
  // Plain text that does not fit ends the run, so an indented line further down cannot join the
  // row.
  table.last_y.reset();
}

std::optional<MoneyValue> summary_closing(const Reading& reading) {
  for (const ReadControl& control : reading.controls) {
    // The page test leaves out any control bound to a page. Controls with this id hold a
    // MoneyValue, which std::get requires.
    if (control.control_id == CLOSING_BALANCE && !control.page) return std::get<MoneyValue>(control.value);
  }
  return std::nullopt;
}

// The caller has checked that month and day are set. The two balance-only rows are handled before
// the period tests, so they are read even when the period is too long or missing.
void dated_line(const DocLine& doc_line, const Parts& parts, const Summary& summary, bool too_long, Table& table,
                Reading& reading) {
  const auto& [page, line] = doc_line;
  // The page counts once a dated line stands on it, even if the row is then refused.
  table.transaction_pages.insert(page);
  table.last_y = line.front().y0;
  table.continuation = 0;
  if (!parts.stray.empty() || parts.balance.size() > 1) {
    reading.record_finding(AMBIGUOUS_ROW, page);
    return;
  }
  const bool no_amount = parts.debit.empty() && parts.credit.empty() && parts.balance.size() == 1;
  if (no_amount && parts.described == "Balance forward") {
    const auto [forward, words] = balance(line, *parts.balance.front());
    // Checked first, so a second balance forward is reported and does not become another opening
    // control. An unreadable one leaves forward_bound unset, and a later readable one can still
    // bind.
    if (table.forward_bound) {
      reading.record_finding(BALANCE_FORWARD_REPEATED, page);
    } else if (!forward) {
      reading.record_finding(BALANCE_FORWARD_UNREADABLE, page);
    } else {
      // The balance carried in, bound as its page's opening: the running balance must arrive at it.
      reading.controls.push_back(ReadControl{.control_id = std::string(OPENING_BALANCE),
                                             .value = *forward,
                                             .page = page,
                                             .label_words = parts.description});
      table.forward_bound = true;
    }
    return;
  }
  if (no_amount && parts.described == "Closing balance") {
    const auto [repeated, words] = balance(line, *parts.balance.front());
    const std::optional<MoneyValue> printed = summary_closing(reading);
    // A missing value on either side counts as disagreement too: 1,250.00 here against no readable
    // summary balance gives the finding.
    if (!repeated || !printed || repeated->value() != printed->value()) {
      reading.record_finding(CLOSING_BALANCE_REPEATS_DISAGREE, page);
    }
    // The row repeats the summary's closing balance, which is read from the summary line.
    reading.exclude(words, EXCLUDE_CLOSING_ROW);
    table.open = false;
    table.closed = true;
    return;
  }
  // A long period can hold the same month and day twice: from January 2022 to June 2023 there are
  // two days printed as "Mar 5". The figures are excluded and no year is guessed.
  if (too_long) {
    reading.exclude(figure_words(line), EXCLUDE_UNDATED);
    return;
  }
  // Exactly one amount is required: a debit with a credit adds up to 2 and neither gives 0, and
  // both are refused. Past this test the two period dates can be dereferenced.
  if (parts.debit.size() + parts.credit.size() != 1 || !summary.start || !summary.end) {
    reading.record_finding(AMBIGUOUS_ROW, page);
    return;
  }
  const auto [placed, reason] = row_date(parts.month->text, parts.day->text, summary.start->value(),
                                         summary.end->value());
  if (!placed) {
    reading.record_finding(reason, page);
    return;
  }
  const bool debit = !parts.debit.empty();
  const Word& figure = debit ? *parts.debit.front() : *parts.credit.front();
  const std::optional<MoneyValue> amount = money_value(figure);
  std::optional<MoneyValue> printed_balance;
  // Only the balance may take a detached minus; the amount is read from its single word, and its
  // column says which way it counts.
  if (!parts.balance.empty()) printed_balance = balance(line, *parts.balance.front()).first;
  // A row without a readable balance is reported and dropped whole, not stored with a gap.
  if (!printed_balance) {
    reading.record_finding(ROW_BALANCE_UNREADABLE, page);
    return;
  }
  if (!amount || parts.description.empty()) {
    reading.record_finding(ROW_FIGURE_UNREADABLE, page);
    return;
  }
  reading.rows.push_back(ReadRow::make(
      {.page = page,
       .date = DateValue::make({.value = *placed, .words = {*parts.month, *parts.day}, .rule = std::string(DATE_RULE)}),
       .description = TextValue::make(
           {.value = parts.described, .words = parts.description, .rule = std::string(TEXT_RULE)}),
       .debit = debit ? amount : std::nullopt,
       .credit = debit ? std::nullopt : amount,
       .balance = printed_balance,
       .words = line}));
}

void table_pass(const Section& section, const Summary& summary, bool too_long, Table& table, Reading& reading) {
  for (const DocLine& doc_line : section.lines) {
    const auto& [page, line] = doc_line;
    // This skip comes before previous_line is updated, so a summary line is not offered as the
    // caption line above a heading.
    if (std::any_of(line.begin(), line.end(), [&](const Word& word) { return summary.used.contains(word.word_id); }))
      continue;
    // Drops the edges at a page change, so lines ahead of the new page's heading are not sorted by
    // the old page's columns.
    if (table.columns_page != page) table.columns.reset();
    const Line* above = nullptr;
    if (table.previous_line != nullptr && table.previous_line->first == page) {
      // Heights grow up the page: a line at 612 above one at 600 gives a rise of 12, which must
      // not exceed CAPTION_LINE_GAP. A line on another page does not count as above.
      const double rise = table.previous_line->second.front().y0 - line.front().y0;
      if (rise > 0 && rise <= CAPTION_LINE_GAP) above = &table.previous_line->second;
    }
    auto found = columns(line, above);
    table.previous_line = &doc_line;
    if (found) {
      table.columns = found->first;
      table.columns_page = page;
      for (const Word& code : found->second) table.caption_codes.insert(code.text);
      table.open = !table.closed;
      table.seen = true;
      // Keeps text under a repeated heading from joining a row above it, whose height may belong
      // to another page.
      table.last_y.reset();
      continue;
    }
    // Outside an open table, text is passed over but a figure is reported, so a row that falls
    // outside the columns leaves a trace.
    if (!table.open || !table.columns) {
      if (has_money_shaped(line)) reading.record_finding(UNREADABLE_LINE, page);
      continue;
    }
    const Parts parts = parts_of(line, *table.columns);
    if (parts.month == nullptr || parts.day == nullptr) {
      undated_line(doc_line, parts, *table.columns, table, reading);
    } else {
      dated_line(doc_line, parts, summary, too_long, table, reading);
    }
  }
}

}  // namespace

ParsedStatement read_deposit(const Section& section, const DocLines& own,
                             const std::optional<TextValue>& institution, const Tags& tags) {
  auto [account, product, currency] = account_value(section.lines);
  Reading reading;
  const Summary summary = summary_pass(section, reading);
  // Without both dates the length is unknown and too_long stays false; ordinary rows are then
  // refused in dated_line.
  const bool too_long =
      summary.start && summary.end && days_between(summary.start->value(), summary.end->value()) > MAX_PERIOD_DAYS;
  if (too_long) reading.record_finding(PERIOD_LONGER_THAN_A_YEAR);

  Table table;
  table_pass(section, summary, too_long, table, reading);

  // The codes from all headings must come down to the one currency in the account heading. {USD}
  // with USD passes; {CAD, USD}, or any code with no currency in the heading, is a conflict.
  // Headings without codes are not tested.
  if (!table.caption_codes.empty() &&
      (!currency || table.caption_codes != std::set<std::string>{currency->value()})) {
    reading.record_finding(CURRENCY_EVIDENCE_CONFLICT);
  }
  // A missing table is a finding only when a summary count is not zero, since an account with 0
  // items has no rows to show. The id test comes first because std::get needs a CountValue.
  const bool counted_items = std::any_of(reading.controls.begin(), reading.controls.end(), [](const ReadControl& c) {
    return (c.control_id == DEBIT_COUNT || c.control_id == CREDIT_COUNT) && std::get<CountValue>(c.value).value() != 0;
  });
  if (!table.seen && counted_items) reading.record_finding(TRANSACTION_TABLE_NOT_FOUND);
  if (table.seen && !table.forward_bound) reading.record_finding(TABLE_BALANCE_FORWARD_MISSING);
  // Without the closing row there is no sign that the table was read to its end, so rows may be
  // missing.
  if (table.seen && !table.closed) reading.record_finding(TABLE_END_NOT_FOUND);

  auto [attached_excluded, attached_findings] = attached(section, own, tags);
  reading.excluded.insert(reading.excluded.end(), attached_excluded.begin(), attached_excluded.end());
  reading.findings.insert(reading.findings.end(), attached_findings.begin(), attached_findings.end());
  reading.transaction_pages.assign(table.transaction_pages.begin(), table.transaction_pages.end());
  // freeze consumes the Reading, so exclusions, findings and transaction pages have to be added
  // before this call.
  return std::move(reading).freeze(ReadIdentity{.institution = institution,
                                                .product = std::move(product),
                                                .account_label = std::move(account),
                                                .period_start = summary.start,
                                                .period_end = summary.end,
                                                .currency = std::move(currency)},
                                   distinct_pages(own));
}

}  // namespace cw::atb_consolidated
