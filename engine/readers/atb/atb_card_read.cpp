// One statement from the whole input: the identity and summary box of page 1, then
// every page line by line; caption lines open tables whose lines become rows, and
// every other figure is excluded by its label or reported. Last, the summary's total
// of payments and credits is bound as the debit total only when every debit row was
// read under "PAYMENTS AND CREDITS" and every credit row elsewhere.
#include <algorithm>
#include <cmath>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/readers/atb/internal/atb_card.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"

namespace cw::atb_card {
namespace {

const Regex& PAYMENTS_SECTION() {
  static const Regex pattern(R"(^PAYMENTS AND CREDITS\b)");
  return pattern;
}

// Interest is absent here because its section has no rows to place; `read` handles it through its
// own heading.
const Regex& OTHER_SECTION() {
  static const Regex pattern(R"(^(PURCHASES AND RETURNS|FEES|CASH ADVANCES)\b)");
  return pattern;
}

// The whole line must be the heading, in capitals. The summary's own interest line, with its
// figure, therefore does not open the section.
const Regex& INTEREST_HEADING() {
  static const Regex pattern(R"(^INTEREST CHARGES$)");
  return pattern;
}

// Matched against `label_text`, which has already taken the figure out, so the end anchor holds on
// a line that prints the total.
const Regex& INTEREST_TOTAL() {
  static const Regex pattern(R"(^Total interest charges$)");
  return pattern;
}

// The colon tells the stub's "Your new balance :" from the summary box's line of the same name.
const Regex& PANEL() {
  static const Regex pattern(
      R"(\b(Minimum payment due|Your credit limit|Available credit on|Your new balance :|Payment due date))");
  return pattern;
}

// The first engine reads the stub's "Your new balance :" with its colon glued on.
const Regex& PANEL_OCR() {
  // The blank before the colon is optional here, but the colon itself is still required, so the
  // box's line stays out of the panel.
  static const Regex pattern(
      R"(\b(Minimum payment due|Your credit limit|Available credit on|Your new balance ?:|Payment due date))");
  return pattern;
}

// Tested on one word at a time, so the caption must arrive as a single word, "Amount ($)", for a
// table to open.
const Regex& AMOUNT() {
  static const Regex pattern(R"(^Amount \(\$\)$)");
  return pattern;
}

const Regex& POSTED() {
  static const Regex pattern(R"((^|\s)Date Posted(\s|$))");
  return pattern;
}

// The blank after "for" lets a cardholder's total match whatever name follows.
const Regex& SECTION_TOTAL() {
  static const Regex pattern(R"(^Total (payments and credits|for |purchases and returns|fees|cash ))");
  return pattern;
}

// The same shape that `row_date` tests, so a word picked with it can fail there on its month or
// its place in the period, but not on its form.
const Regex& ROW_DATE() {
  static const Regex pattern(R"(^([A-Z][a-z]{2}) (\d{1,2})$)");
  return pattern;
}

// The first engine may box a panel label with its figure ("Available credit on JAN 15
// $10,312.45"), a box the label text leaves out whole: on an OCR line the panel is named
// by the parts of every word that are not figures.
std::string ocr_label_text(const std::vector<Word>& line) {
  std::string out;
  for (const Word& word : line) {
    for (const std::string& part : split_whitespace(word.text)) {
      if (is_money_shaped(part)) continue;
      if (!out.empty()) out += ' ';
      out += part;
    }
  }
  return out;
}

// Uses the same test as `label_text`, so the two split a line between them: a word is either a
// figure or part of the label.
std::vector<Word> money_words(const std::vector<Word>& line) {
  std::vector<Word> figures;
  std::copy_if(line.begin(), line.end(), std::back_inserter(figures),
               [](const Word& word) { return is_money_shaped(word.text); });
  return figures;
}

}  // namespace

std::string label_text(const std::vector<Word>& line) {
  std::vector<Word> label;
  std::copy_if(line.begin(), line.end(), std::back_inserter(label),
               [](const Word& word) { return !is_money_shaped(word.text); });
  return std::string(strip(line_text(label)));
}

// Reading starts at the previous balance and stops at the new balance. Between them each line with
// a figure becomes a control, the payments total, an excluded component or a finding.
Summary summary(const std::vector<Line>& lines, double width) {
  Summary read;
  const double edge = SUMMARY_PANEL_FRACTION * width;
  bool open = false;
  for (const Line& line : lines) {
    std::vector<Word> box;
    // A word must end left of the edge to belong to the box; one that crosses it is left to the
    // page pass in `read`.
    std::copy_if(line.begin(), line.end(), std::back_inserter(box), [&](const Word& word) { return word.x1 <= edge; });
    const std::string label = label_text(box);
    const std::vector<Word> figures = money_words(box);
    // Set before the test below, so the previous balance's own line is read too.
    if (label.starts_with(PREVIOUS)) open = true;
    if (!open || figures.empty()) continue;
    std::optional<MoneyValue> value;
    // Two figures on one line leave the value empty, since nothing says which one the label names.
    // Such a line becomes a finding and its figures stay out of `used`, so the page pass meets
    // them again.
    if (figures.size() == 1) value = money_value(figures.front());
    if (!value) {
      read.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_LINE_UNREADABLE), .page = 1});
      continue;
    }
    std::vector<Word> label_words;
    std::copy_if(box.begin(), box.end(), std::back_inserter(label_words),
                 [](const Word& word) { return !is_money_shaped(word.text); });
    read.used.insert(figures.front().word_id);
    if (label == PREVIOUS || label == NEW) {
      read.controls.push_back(ReadControl{.control_id = std::string(label == PREVIOUS ? OPENING_BALANCE : CLOSING_BALANCE),
                                          .value = *value,
                                          .label_words = label_words});
      // Lines further down are not part of the box; reading on would exclude their figures as
      // summary components.
      if (label == NEW) break;
    } else if (label == TOTAL_PAYMENTS) {
      // Read as a magnitude because it may be bound as the debit total, and the debit rows carry
      // their amounts without a sign too.
      if (std::optional<MoneyValue> magnitude = money_value(figures.front(), MONEY_MAGNITUDE))
        read.payments_total = std::pair{*magnitude, label_words};
    } else {
      // Kept beside the exclusion because `read` needs the value to decide what the interest
      // section's figures mean.
      if (label == INTEREST) read.interest = value->value();
      read.excluded.emplace_back(figures.front(), std::string(EXCLUDE_COMPONENT));
    }
  }
  if (!open) read.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_NOT_FOUND), .page = 1});
  return read;
}

// All three captions must stand on one line. The amount column is held by its right edge, where
// its figures line up, and the date column by the left edge of the line's first word.
std::optional<Table> captions(const Line& line) {
  const std::string text = line_text(line);
  const auto amount = std::find_if(line.begin(), line.end(), [](const Word& word) { return AMOUNT().fullmatch(word.text); });
  if (amount == line.end() || !POSTED().search(text) || text.find("Description") == std::string::npos)
    return std::nullopt;
  return Table{.amount_x1 = amount->x1, .date_x0 = line.front().x0};
}

// Adds at most one row a call, and reports a line it cannot settle through `reading`. The checks
// run from section total, to undated line, to row, and each step relies on the ones before it
// having returned.
void Table::line(const Line& words, const std::string& text, const std::vector<Word>& figures, int page,
                 const std::optional<Date>& start, const std::optional<Date>& end,
                 reader_kit::Reading& reading) const {
  // Tested first, because a total has a figure in the amount column and no date, and would
  // otherwise be reported as an unreadable line.
  if (SECTION_TOTAL().search(text)) {
    reading.exclude(figures, EXCLUDE_SECTION_TOTAL);
    return;
  }
  std::vector<Word> at_edge;
  std::copy_if(figures.begin(), figures.end(), std::back_inserter(at_edge),
               [&](const Word& word) { return std::abs(word.x1 - amount_x1) <= RIGHT_EDGE_SLACK; });
  std::vector<Word> dates;
  std::copy_if(words.begin(), words.end(), std::back_inserter(dates),
               [](const Word& word) { return ROW_DATE().fullmatch(word.text).has_value(); });
  const Word* posted = nullptr;
  // The first date must stand in the date column, but the last one is the posting date: "Jan 3"
  // followed by "Jan 5" gives Jan 5. A line with one date uses that one.
  if (!dates.empty() && std::abs(dates.front().x0 - date_x0) <= DATE_SLACK) posted = &dates.back();
  // Words are compared by id, not by text, so a description word that happens to repeat a date or
  // an amount is not dropped with it.
  const auto among = [](const std::vector<Word>& set, const Word& word) {
    return std::any_of(set.begin(), set.end(), [&](const Word& other) { return other.word_id == word.word_id; });
  };
  std::vector<Word> description;
  std::copy_if(words.begin(), words.end(), std::back_inserter(description),
               [&](const Word& word) { return !among(dates, word) && !among(at_edge, word); });

  if (!posted) {
    // A wrapped description needs a row above it on the same page, a start indented from the date
    // column and a start well left of the amount edge. The page check keeps a new page's text off
    // the previous page's last row.
    const bool wrap = !reading.rows.empty() && reading.rows.back().page() == page && !description.empty() &&
                      words.front().x0 >= date_x0 + WRAP_INDENT && words.front().x0 <= amount_x1 - WRAP_RIGHT;
    // This comes before the wrap test, so a line with a figure in the amount column, or with a
    // figure and a date, is reported and never swallowed as description. A figure elsewhere may
    // still belong to wrapped text; a line with no figure that is no wrap is passed over.
    if (!figures.empty() && (!at_edge.empty() || !dates.empty())) {
      reading.record_finding(UNREADABLE_LINE, page);
    } else if (wrap) {
      reading.continue_last_row(words, text, TEXT_RULE);
    } else if (!figures.empty()) {
      reading.record_finding(UNREADABLE_LINE, page);
    }
    return;
  }
  // A row has one figure in all, and it stands in the amount column. A second figure anywhere on
  // the line could be the amount as well, so the row is reported instead of chosen.
  if (at_edge.size() != 1 || figures.size() != 1 || description.empty()) {
    reading.record_finding(AMBIGUOUS_ROW, page);
    return;
  }
  // A row prints no year, so without the statement's period its date cannot be completed.
  if (!start || !end) {
    reading.record_finding(ROW_DATE_UNREADABLE, page);
    return;
  }
  const auto [date, reason] = row_date(posted->text, *start, *end);
  if (!date) {
    reading.record_finding(reason, page);
    return;
  }
  // The figure is read twice: without its sign for the amount, with its sign for the side.
  // "-$50.00" becomes a debit of 50.00 and "$50.00" a credit of 50.00; a zero counts as a credit.
  const std::optional<MoneyValue> amount = money_value(at_edge.front(), MONEY_MAGNITUDE);
  const std::optional<MoneyValue> printed = money_value(at_edge.front());
  if (!amount || !printed) {
    reading.record_finding(ROW_FIGURE_UNREADABLE, page);
    return;
  }
  const bool debit = printed->value().is_negative();
  reading.rows.push_back(ReadRow::make({
      .page = page,
      .date = DateValue::make({.value = *date, .words = {*posted}, .rule = std::string(DATE_RULE)}),
      .description = TextValue::make(
          {.value = line_text(description), .words = description, .rule = std::string(TEXT_RULE)}),
      .debit = debit ? amount : std::nullopt,
      .credit = debit ? std::nullopt : amount,
      .words = words,
  }));
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  // Detection never chooses this reader for an input without pages; read alone, such an
  // input holds no statement rather than reading past its end.
  if (document.pages.empty()) return {};
  const ReadIdentity read_identity = identity(document);
  const PageWords& first = document.pages.front();
  Summary box = summary(lines(first.words, first.width, document.acquisition), first.width);
  // The summary has to be read before the pages, because its used words and its interest value
  // steer the loop below. Its controls, findings and exclusions open the statement's own lists.
  reader_kit::Reading reading{.controls = box.controls, .findings = box.findings, .excluded = box.excluded};
  // The interest section never becomes rows, so a charge other than zero would be missing from
  // them; the finding says so.
  if (box.interest && !box.interest->is_zero()) reading.record_finding(INTEREST_NOT_ITEMISED, 1);
  std::optional<Date> start;
  std::optional<Date> end;
  if (read_identity.period_start) start = read_identity.period_start->value();
  if (read_identity.period_end) end = read_identity.period_end->value();

  std::vector<Word> section_totals;
  int misplaced = 0;
  std::vector<int> pages;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    // Section, table and interest state start afresh on each page. Rows need a caption line on
    // their own page, and a debit row before any section heading there counts as misplaced.
    std::optional<std::string_view> section;
    std::optional<Table> table;
    bool in_interest = false;
    for (const Line& line : lines(page.words, page.width, document.acquisition)) {
      const std::string text = line_text(line);
      if (std::optional<Table> opened = captions(line)) {
        table = opened;
        std::vector<int>& transaction = reading.transaction_pages;
        if (std::find(transaction.begin(), transaction.end(), page.number) == transaction.end())
          transaction.push_back(page.number);
        continue;
      }
      // No `continue` follows, so a figure printed on the heading's line is still accounted for
      // below.
      if (PAYMENTS_SECTION().search(text)) {
        section = "payments";
      } else if (OTHER_SECTION().search(text)) {
        section = "other";
      }
      if (INTEREST_HEADING().fullmatch(text)) {
        in_interest = true;
        // Rows after the interest section need a new caption line.
        table.reset();
        continue;
      }
      const std::vector<Word> figures = money_words(line);
      std::vector<Word> free;
      // Figures the summary has taken are left out by id, or the box on page 1 would be reported
      // as unread.
      std::copy_if(figures.begin(), figures.end(), std::back_inserter(free),
                   [&](const Word& word) { return !box.used.contains(word.word_id); });
      if (in_interest) {
        // Figures here may be dropped only when the summary printed zero interest. If it printed
        // another amount, or none was read, each line with figures is a finding.
        if (!free.empty() && box.interest && box.interest->is_zero()) {
          reading.exclude(free, EXCLUDE_INTEREST);
        } else if (!free.empty()) {
          reading.record_finding(FIGURE_NOT_READ, page.number);
        }
        // Checked after the figures, so the total's own line is still handled as part of the
        // section.
        if (INTEREST_TOTAL().fullmatch(label_text(line))) in_interest = false;
        continue;
      }
      if (!table) {
        // Judged by the line's first word, not by the document's route.
        const bool ocr = line.front().source == WordSource::kOcr;
        const auto names_panel = [&] {
          return ocr ? PANEL_OCR().search(ocr_label_text(line)).has_value()
                     : PANEL().search(label_text(line)).has_value();
        };
        if (!free.empty() && page.number == 1 && names_panel()) {
          reading.exclude(free, EXCLUDE_PANEL);
        } else if (!free.empty()) {
          reading.record_finding(PAGE_NOT_READ, page.number);
        }
        continue;
      }
      // Collected with a table open, so these are the section's totals and not the summary box's.
      // `Table::line` then excludes them as usual.
      if (text.starts_with(TOTAL_PAYMENTS)) section_totals.insert(section_totals.end(), figures.begin(), figures.end());
      const std::size_t before = reading.rows.size();
      table->line(line, text, figures, page.number, start, end, reading);
      // `Table::line` returns nothing, so a longer row list is the sign that this line became a
      // row.
      if (reading.rows.size() > before) {
        // Compares two truths: a debit under payments and a credit elsewhere both agree. A debit
        // under purchases, or a credit under payments, does not, and one such row keeps the total
        // from being bound.
        const bool in_place = reading.rows.back().is_debit() == (section == "payments");
        if (!in_place) ++misplaced;
      }
    }
  }

  if (box.payments_total) {
    const auto& [value, labels] = *box.payments_total;
    std::optional<MoneyValue> repeat;
    // There must be exactly one printed repeat. None or several leave it empty, which is reported
    // like a different value; the finding does not affect the binding below.
    if (section_totals.size() == 1) repeat = money_value(section_totals.front(), MONEY_MAGNITUDE);
    if (!repeat || repeat->value() != value.value()) reading.record_finding(PAYMENTS_TOTAL_REPEAT_DISAGREES);
    if (misplaced == 0) {
      reading.controls.push_back(ReadControl{.control_id = std::string(TOTAL_DEBITS), .value = value, .label_words = labels});
    } else {
      reading.exclude(value.words().copies(), EXCLUDE_PAYMENTS_UNBOUND);
    }
  }
  if (reading.transaction_pages.empty()) reading.record_finding(NO_TRANSACTION_PAGE);
  // `pages` lists the number of every page, with or without a table, while `transaction_pages` has
  // those where a caption line was found.
  return {std::move(reading).freeze(read_identity, std::move(pages))};
}

}  // namespace cw::atb_card
