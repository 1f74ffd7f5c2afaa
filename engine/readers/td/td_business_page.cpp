// One transaction page: its columns from its own header line, its control box, the
// figures above the table and in the footer set apart by name, BALANCE FORWARD as an
// opening balance, and every other line read as a row, a continuation or a finding.
#include <set>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/td/td_business.h"
#include "engine/readers/kit/money.h"

namespace cw::td_business {
namespace {

const Regex& MONEY() {
  static const Regex pattern = reader_kit::money_word(
      {.minus = true, .digits = reader_kit::MoneyDigits::last_digit, .suffix = "OD|-"});
  return pattern;
}

const Regex& EDGE_SPACE() {
  static const Regex pattern(R"(^\s+|\s+$)");
  return pattern;
}

const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)(\d{2})$)");
  return pattern;
}

// Offsets in points against the page's own captions.
constexpr double kHeaderSlack = 1.0;
constexpr double kFooterSlack = 1.0;
constexpr double kBalanceLead = 2.0;
constexpr double kCreditReach = 5.0;
constexpr double kDescriptionGap = 2.0;

constexpr std::string_view kForward = "BALANCE FORWARD";

struct Groups {
  std::vector<const Word*> balance;
  std::vector<const Word*> debit;
  std::vector<const Word*> credit;
  const Word* date_word = nullptr;
  std::vector<Word> description;
  std::string text;
};

Calibration calibrate(const HeaderMap& header) {
  return Calibration{.credit_x0 = header.at("DEPOSIT/CREDIT").x0,
                     .date_x0 = header.at("DATE").x0,
                     .date_x1 = header.at("DATE").x1,
                     .header_y = header.at("DESCRIPTION").y0};
}

bool is_footer_caption(const Line& line) {
  bool number = false;
  bool amount = false;
  for (const Word& word : line) {
    if (word.text == "CHQS") return true;
    number = number || word.text == "No.";
    amount = amount || word.text == "Amount";
  }
  return number && amount;
}

Groups sort_words(const Line& line, const Calibration& columns) {
  Groups groups;
  for (const Word& word : line) {
    const bool amount = MONEY().match(word.text).has_value();
    if (amount) {
      if (word.x0 >= columns.date_x1 - kBalanceLead) groups.balance.push_back(&word);
      if (word.x1 < columns.credit_x0) groups.debit.push_back(&word);
      if (word.x1 >= columns.credit_x0 && word.x1 <= columns.date_x0 + kCreditReach) groups.credit.push_back(&word);
    }
    if (!groups.date_word && ROW_DATE().match(word.text) && std::abs(word.x0 - columns.date_x0) < DATE_COLUMN_SLACK) {
      groups.date_word = &word;
    }
  }
  for (const Word& word : line) {
    if (word.x1 <= columns.credit_x0 - kDescriptionGap && !MONEY().match(word.text) && &word != groups.date_word) {
      groups.description.push_back(word);
    }
  }
  groups.text = EDGE_SPACE().replace(line_text(groups.description), "");
  return groups;
}

struct PageState {
  const PageWords& page;
  const std::optional<Period>& period;
  bool first;
  reader_kit::Reading& reading;
  // A continuation line continues a row of its own page only.
  std::size_t rows_before;

  void record(std::string_view reason) { reading.record_finding(reason, page.number); }
};

void read_line(PageState& state, const Line& line, const Calibration& columns) {
  const Groups groups = sort_words(line, columns);
  if (groups.text.starts_with(kForward)) {
    std::optional<MoneyValue> balance;
    if (!groups.balance.empty()) balance = money_value(*groups.balance.front());
    if (!balance) return state.record(BALANCE_FORWARD_UNREADABLE);
    state.reading.controls.push_back(
        reader_kit::balance_forward(*balance, state.first, state.page.number, groups.description));
    return;
  }
  if (groups.debit.empty() && groups.credit.empty()) {
    if (!groups.description.empty() && state.reading.rows.size() > state.rows_before && !groups.date_word && groups.balance.empty()) {
      return state.reading.continue_last_row(groups.description, groups.text, TEXT_RULE);
    }
    if (!groups.description.empty() || !groups.balance.empty()) state.record(UNREADABLE_LINE);
    return;
  }
  if (groups.debit.size() + groups.credit.size() != 1 || !groups.date_word || !state.period) {
    return state.record(AMBIGUOUS_ROW);
  }
  const auto date_match = ROW_DATE().match(groups.date_word->text);
  const int month = *MONTHS.find(date_match->str(1));
  const int day = static_cast<int>(parse_count(COUNT_INTEGER, date_match->str(2)));
  const auto [placed, reason] = date_in_period(month, day, state.period->first, state.period->second);
  if (!placed) return state.record(reason);

  const bool debit = !groups.debit.empty();
  const std::optional<MoneyValue> amount = money_value(debit ? *groups.debit.front() : *groups.credit.front());
  std::optional<MoneyValue> balance;
  if (!groups.balance.empty()) balance = money_value(*groups.balance.front());
  if (!amount || (!groups.balance.empty() && !balance) || groups.description.empty()) {
    return state.record(ROW_FIGURE_UNREADABLE);
  }
  // The row accounts for its amount and its balance, never for another figure printed
  // on its line (a second balance right of the first): coverage reports that one.
  const Word* amount_word = debit ? groups.debit.front() : groups.credit.front();
  const Word* balance_word = groups.balance.empty() ? nullptr : groups.balance.front();
  std::vector<Word> row_words;
  for (const Word& word : line) {
    if (MONEY().match(word.text) && &word != amount_word && &word != balance_word) continue;
    row_words.push_back(word);
  }
  state.reading.rows.push_back(reader_kit::account_row(
      {.page = state.page.number,
       .date = DateValue::make({.value = *placed, .words = {*groups.date_word}, .rule = std::string(DATE_RULE)}),
       .text = groups.text,
       .description = groups.description,
       .text_rule = TEXT_RULE,
       .amount = *amount,
       .debit = debit,
       .balance = balance,
       .words = std::move(row_words)}));
}

}  // namespace

PageReading read_page(const PageWords& page, const std::vector<Line>& lines, const HeaderMap& header,
                      const std::optional<Period>& period, bool first) {
  PageReading reading;
  read_page(page, lines, header, period, first, reading);
  return reading;
}

void read_page(const PageWords& page, const std::vector<Line>& lines, const HeaderMap& header,
               const std::optional<Period>& period, bool first, reader_kit::Reading& reading) {
  const Calibration columns = calibrate(header);
  PageState state{.page = page, .period = period, .first = first, .reading = reading, .rows_before = reading.rows.size()};

  std::set<std::string> control_words;
  for (const std::string_view label : {"Credits", "Debits"}) {
    ControlBox box = control_box(lines, label, columns, page.number);
    state.reading.controls.insert(state.reading.controls.end(), box.controls.begin(), box.controls.end());
    if (box.finding) state.reading.findings.push_back(*box.finding);
    for (const Word& word : box.used) control_words.insert(word.word_id);
  }

  std::optional<double> footer_y;
  for (const Line& line : lines) {
    if (is_footer_caption(line)) footer_y = std::max(footer_y.value_or(0.0), line.front().y0);
  }

  for (const Line& line : lines) {
    const double y = line.front().y0;
    if (y >= columns.header_y - kHeaderSlack) {
      reading.exclude_money_words(line, EXCLUDE_ABOVE_TABLE, control_words);
      continue;
    }
    if (footer_y && y <= *footer_y + kFooterSlack) {
      reading.exclude_money_words(line, EXCLUDE_FOOTER, control_words);
      continue;
    }
    const bool in_box =
        std::any_of(line.begin(), line.end(), [&](const Word& word) { return control_words.contains(word.word_id); });
    if (in_box) continue;
    read_line(state, line, columns);
  }
}

}  // namespace cw::td_business
