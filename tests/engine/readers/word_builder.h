/*
 * Makes single words and the date, text and money values built on them, so a test can state a
 * value without laying out a page. Each value carries one word as its printed source, made by
 * word(), and period() combines such values into an identity.
 */
#pragma once
// Small builders for the words and values the reader-kit tests read.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "tests/support/word_at.h"

namespace cw::testing {

inline Word word(std::string_view text, int page = 1, double x0 = 0.0) {
  return word_at(text, x0, 700.0, 10.0, 10.0, page);
}

// Dereferences the result of make_date unchecked, so pass only days that exist.
inline Date date(int year, unsigned month, unsigned day) { return *make_date(year, month, day); }

// `printed` is independent of `value`: the word says "Jan 1" for whatever date is given, unless
// the test passes its own text.
inline DateValue date_value(const Date& value, std::string_view printed = "Jan 1", std::string rule = "date.test") {
  return DateValue::make({.value = value, .words = {word(printed)}, .rule = std::move(rule)});
}

inline TextValue text_value(std::string_view text) {
  return TextValue::make({.value = std::string(text), .words = {word(text)}, .rule = "text.as_printed"});
}

// The rule is fixed, whatever sign or suffix the text has.
inline MoneyValue money(std::string_view text) {
  return MoneyValue::make({.value = Decimal::from_text(text), .words = {word(text)}, .rule = "money.signed_suffix"});
}

// An identity whose printed period runs from start to end.
inline ReadIdentity period(const Date& start, const Date& end) {
  // The currency is left unset.
  return ReadIdentity{.institution = text_value("TD"),
                      .product = text_value("Visa"),
                      .account_label = text_value("1234"),
                      .period_start = date_value(start),
                      .period_end = date_value(end)};
}

}  // namespace cw::testing
