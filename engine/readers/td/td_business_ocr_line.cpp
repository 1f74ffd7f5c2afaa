// One table line of a scanned page: boxes classed by position first and parsed after,
// then read as the balance forward, a row, a continuation, a finding or nothing.
#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/money.h"
#include "engine/readers/kit/months.h"
#include "engine/readers/td/internal/td_business_ocr.h"

namespace cw::td_business_ocr {

using reader_kit::LineParts;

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

// The row's date: glued to a credit ("83.15JUL31", the amount then read under its own
// grammar), else the line's one date box.
reader_kit::Next read_date(reader_kit::LineRead& read, reader_kit::PageRows& state, Reading& reading) {
  const std::string amount_text = flat(*read.amount);
  const auto figure = FIGURE().search(amount_text);
  const auto tail = DATE_TAIL().search(amount_text, figure->end());
  const Word* date_word = nullptr;
  std::string token;
  std::string day;
  if (!read.debit && tail) {
    read.amount_rule = MONEY_BEFORE_DATE;
    date_word = read.amount;
    token = tail->str(1);
    day = tail->str(2);
  } else {
    if (read.parts.dates.size() != 1) {
      reader_kit::record(ROW_DATE_UNREADABLE, read.line, state, reading);
      return reader_kit::Next::line;
    }
    date_word = read.parts.dates.front();
    const auto parts = DATE_BOX().match(flat(*date_word));
    token = parts->str(1);
    day = parts->str(2);
  }
  const std::optional<int> month_number = month(token);
  if (!month_number) {
    reader_kit::record(ROW_DATE_UNREADABLE, read.line, state, reading);
    return reader_kit::Next::line;
  }
  return reader_kit::place_row_date({.month = *month_number, .day = static_cast<int>(parse_count(COUNT_INTEGER, day))},
                                    *date_word, DATE_RULE, read, state, reading);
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

std::optional<int> month(std::string_view token) { return reader_kit::folded_month(to_upper(token), MONTHS); }

std::optional<PrintedDate> printed_row_date(std::string_view raw) {
  const auto found = DATE_TAIL().search(WHITESPACE().replace(raw, ""));
  if (!found) return std::nullopt;
  const std::optional<int> month_number = month(found->str(1));
  if (!month_number) return std::nullopt;
  return PrintedDate{
      .month = *month_number, .day = static_cast<int>(parse_count(COUNT_INTEGER, found->str(2))), .year = std::nullopt};
}

LineParts classify(const Line& line, const Columns& columns, bool forward) {
  const auto [left, right] = columns.band;
  const double date_reach = reach(columns.band);
  // The captions say where the credits stand; the date column's reach only where they
  // cannot be read.
  const double credit_edge = columns.credit_from.value_or(date_reach);
  const double balance_edge = right - DATE_REACH * (right - left);
  LineParts parts{.forward = forward};
  bool garbled = false;
  for (const Word& word : line) {
    const std::string text = flat(word);
    const bool figure = FIGURE_BOX().match(text).has_value();
    if (figure && word.x0 > balance_edge) {
      parts.balances.push_back(&word);
    } else if (figure && word.x1 >= credit_edge) {
      // A box reaching the date column from inside the debit column.
      if (columns.debit_right && word.x0 < *columns.debit_right) {
        parts.stop = AMBIGUOUS_ROW;
        return parts;
      }
      parts.credits.push_back(&word);
    } else if (figure) {
      parts.debits.push_back(&word);
    } else if (DATE_BOX().match(text) && word.x1 >= date_reach) {
      parts.dates.push_back(&word);
    } else if ((DIGIT().search(text) && word.x0 >= columns.money_left - kMoneySlack) ||
               (FIGURE().search(text) && word.x1 > columns.money_left)) {
      garbled = true;
    } else if (word.x1 < date_reach) {
      parts.description.push_back(word);
    }
  }
  if (garbled) parts.unread = ROW_FIGURE_UNREADABLE;
  parts.text = stripped(line_text(parts.description));
  return parts;
}

reader_kit::RowAssembly assembly(const Columns& columns) {
  // The table's first line is its BALANCE FORWARD line.
  return {.classify = [&columns](const Line& line,
                                 const reader_kit::PageRows& state) { return classify(line, columns, state.index == 0); },
          .steps = {reader_kit::stop_on_refusal(), reader_kit::read_balance_forward(reader_kit::ForwardBalance::sole),
                    reader_kit::stop_on_unread(),
                    reader_kit::continue_or_report(
                        {.text_rule = TEXT_RULE, .across_pages = true, .date_alone_unreadable = true}),
                    reader_kit::one_amount({.max_balances = 1}), read_date,
                    reader_kit::close_row({.text_rule = TEXT_RULE, .words = reader_kit::whole_line})}};
}

}  // namespace cw::td_business_ocr
