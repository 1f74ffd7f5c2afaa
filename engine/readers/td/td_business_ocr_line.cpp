// One table line of a scanned page: boxes classed by position first and parsed after,
// then read as the balance forward, a row, a continuation, a finding or nothing.
#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/td/td_business_ocr.h"
#include "engine/readers/kit/money.h"

namespace cw::td_business_ocr {
namespace {

const Regex& FIGURE() {
  static const Regex pattern = reader_kit::money_anywhere({.dollar = false});
  return pattern;
}
const Regex& FIGURE_BOX() {
  // A figure alone, or glued to the date a recogniser ran into it.
  static const Regex pattern("^(?:" + reader_kit::money_pattern({.suffix = "OD|-"}) + ")$|^" +
                             reader_kit::money_pattern({}) + R"([|/Il]?[A-Z0-9]{3}\d{1,2}$)");
  return pattern;
}
const Regex& DATE_TAIL() {
  static const Regex pattern(R"(([A-Z0-9]{3})\s?(\d{1,2})$)");
  return pattern;
}
const Regex& WHITESPACE() {
  static const Regex pattern(R"(\s+)");
  return pattern;
}
const Regex& EDGES() {
  static const Regex pattern(R"(^\s+|\s+$)");
  return pattern;
}

// A credit may stop this far short of the date column at least.
constexpr double kReachFloor = 3.0;
// A money column ends this far left of money_left at most, for a stray digit.
constexpr double kMoneySlack = 2.0;
// The digits a recogniser prints for month letters.
constexpr std::pair<char, char> kMonthFold[] = {{'0', 'O'}, {'1', 'I'}, {'5', 'S'}, {'8', 'B'}};

struct Classes {
  std::vector<const Word*> balances;
  std::vector<const Word*> debits;
  std::vector<const Word*> credits;
  std::vector<const Word*> dates;
  std::vector<Word> description;
  bool garbled = false;
  // A box reaching the date column from inside the debit column.
  bool straddles = false;
};

Classes classify(const Line& line, const LineContext& context) {
  const auto [left, right] = context.band;
  const double date_reach = reach(context.band);
  const double balance_edge = right - DATE_REACH * (right - left);
  Classes classes;
  for (const Word& word : line) {
    const std::string text = flat(word);
    const bool figure = FIGURE_BOX().match(text).has_value();
    if (figure && word.x0 > balance_edge) {
      classes.balances.push_back(&word);
    } else if (figure && word.x1 >= date_reach) {
      if (context.debit_right && word.x0 < *context.debit_right) {
        classes.straddles = true;
        return classes;
      }
      classes.credits.push_back(&word);
    } else if (figure) {
      classes.debits.push_back(&word);
    } else if (DATE_BOX().match(text) && word.x1 >= date_reach) {
      classes.dates.push_back(&word);
    } else if ((DIGIT().search(text) && word.x0 >= context.money_left - kMoneySlack) ||
               (FIGURE().search(text) && word.x1 > context.money_left)) {
      classes.garbled = true;
    } else if (word.x1 < date_reach) {
      classes.description.push_back(word);
    }
  }
  return classes;
}

}  // namespace

const Regex& DIGIT() {
  static const Regex pattern(R"(\d)");
  return pattern;
}

const Regex& DATE_BOX() {
  static const Regex pattern(R"(^([A-Z0-9]{3})(\d{1,2})$)");
  return pattern;
}

double reach(const Band& band) { return band.first - std::max(DATE_REACH * (band.second - band.first), kReachFloor); }

std::string flat(const Word& word) { return WHITESPACE().replace(word.text, ""); }

std::string stripped(std::string_view text) { return EDGES().replace(text, ""); }

bool is_figure(const Word& word) { return FIGURE_BOX().match(flat(word)).has_value(); }

std::optional<int> month(std::string_view token) {
  std::string upper = to_upper(token);
  if (auto found = MONTHS.find(upper)) return found;
  const auto digits = std::count_if(upper.begin(), upper.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits != 1) return std::nullopt;
  for (char& c : upper) {
    for (const auto& [digit, letter] : kMonthFold) {
      if (c == digit) c = letter;
    }
  }
  return MONTHS.find(upper);
}

std::optional<PrintedDate> printed_row_date(std::string_view raw) {
  const auto found = DATE_TAIL().search(WHITESPACE().replace(raw, ""));
  if (!found) return std::nullopt;
  const std::optional<int> month_number = month(found->str(1));
  if (!month_number) return std::nullopt;
  return PrintedDate{
      .month = *month_number, .day = static_cast<int>(parse_count(COUNT_INTEGER, found->str(2))), .year = std::nullopt};
}

void read_line(const Line& line, const LineContext& context, Reading& reading) {
  const int number = context.number;
  const Classes classes = classify(line, context);
  if (classes.straddles) return reading.record_finding(AMBIGUOUS_ROW, number);
  const std::string text = stripped(line_text(classes.description));

  if (context.forward) {
    std::optional<MoneyValue> balance;
    if (classes.balances.size() == 1) balance = money_value(*classes.balances.front());
    if (!balance) return reading.record_finding(BALANCE_FORWARD_UNREADABLE, number);
    reading.controls.push_back(reader_kit::balance_forward(*balance, context.first, number, classes.description));
    return;
  }
  if (classes.garbled) return reading.record_finding(ROW_FIGURE_UNREADABLE, number);
  if (classes.debits.empty() && classes.credits.empty()) {
    if (!classes.description.empty() && classes.dates.empty() && classes.balances.empty() && !reading.rows.empty()) {
      return reading.continue_last_row(classes.description, text, TEXT_RULE);
    }
    if (!classes.description.empty() || !classes.balances.empty() || !classes.dates.empty()) {
      reading.record_finding(UNREADABLE_LINE, number);
    }
    return;
  }
  if (classes.debits.size() + classes.credits.size() != 1 || classes.balances.size() > 1 || !context.period) {
    return reading.record_finding(AMBIGUOUS_ROW, number);
  }

  const bool debit = !classes.debits.empty();
  const Word& amount_box = debit ? *classes.debits.front() : *classes.credits.front();
  const std::string amount_text = flat(amount_box);
  const auto figure = FIGURE().search(amount_text);
  const auto tail = DATE_TAIL().search(amount_text, figure->end());
  std::optional<MoneyValue> amount;
  const Word* date_word = nullptr;
  std::string token;
  std::string day;
  if (!debit && tail) {
    amount = money_value(amount_box, MONEY_BEFORE_DATE);
    date_word = &amount_box;
    token = tail->str(1);
    day = tail->str(2);
  } else {
    amount = money_value(amount_box);
    if (classes.dates.size() != 1) return reading.record_finding(ROW_DATE_UNREADABLE, number);
    date_word = classes.dates.front();
    const auto parts = DATE_BOX().match(flat(*date_word));
    token = parts->str(1);
    day = parts->str(2);
  }
  const std::optional<int> month_number = month(token);
  if (!month_number) return reading.record_finding(ROW_DATE_UNREADABLE, number);
  const auto [placed, reason] = date_in_period(*month_number, static_cast<int>(parse_count(COUNT_INTEGER, day)),
                                               context.period->first, context.period->second);
  if (!placed) return reading.record_finding(reason, number);

  std::optional<MoneyValue> balance;
  if (!classes.balances.empty()) balance = money_value(*classes.balances.front());
  if (!amount || (!classes.balances.empty() && !balance) || classes.description.empty()) {
    return reading.record_finding(ROW_FIGURE_UNREADABLE, number);
  }
  reading.rows.push_back(reader_kit::account_row(
      {.page = number,
       .date = DateValue::make({.value = *placed, .words = {*date_word}, .rule = std::string(DATE_RULE)}),
       .text = text,
       .description = classes.description,
       .text_rule = TEXT_RULE,
       .amount = *amount,
       .debit = debit,
       .balance = balance,
       .words = line}));
}

}  // namespace cw::td_business_ocr
