/*
 * Builds words, money values, controls, rows and parsed statements in memory, so tests can script
 * what a reader returns without a file. word() is the base: money(), control() and row() take a
 * printed word and keep it as the evidence of the value, and parsed() gathers rows and controls
 * under a list of pages.
 */
#pragma once
// Words and parsed statements built in code for the run tests.
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::testing {

// The box is always 40 wide and 10 high, so only its origin can be chosen; a test that needs a
// word in the masthead passes a high y0.
inline Word word(std::string id, std::string text, int page, double y0 = 100.0, double x0 = 10.0) {
  return Word{.word_id = std::move(id),
              .text = text,
              .page = page,
              .source = WordSource::kText,
              .x0 = x0,
              .y0 = y0,
              .x1 = x0 + 40.0,
              .y1 = y0 + 10.0,
              .confidence = 1.0};
}

// The amount is parsed from the word's own text, so that text must be a plain decimal such as
// "12.00".
inline MoneyValue money(const Word& printed) {
  return MoneyValue::make({.value = Decimal::from_text(printed.text), .words = {printed}, .rule = "test_money"});
}

inline ReadControl control(std::string control_id, const Word& printed) {
  return ReadControl{.control_id = std::move(control_id), .value = money(printed)};
}

// Makes a debit row on the amount's page. The date and description ids derive from the amount's:
// "a" gives "a.date" and "a.desc", so distinct amount ids keep the words of two rows distinct.
inline ReadRow row(const Word& amount, std::vector<Word> extra_words = {}) {
  const Word date_word = word(std::string(amount.word_id) + ".date", "2024-01-02", amount.page);
  const Word description_word = word(std::string(amount.word_id) + ".desc", "Coffee", amount.page);
  std::vector<Word> words = {date_word, description_word, amount};
  words.insert(words.end(), extra_words.begin(), extra_words.end());
  return ReadRow::make({.page = amount.page,
                        .date = DateValue::make({.value = *make_date(2024, 1, 2), .words = {date_word}, .rule = "t"}),
                        .description = TextValue::make({.value = "Coffee", .words = {description_word}, .rule = "t"}),
                        .debit = money(amount),
                        .credit = std::nullopt,
                        .words = words});
}

// Every page given is also marked as a transaction page, and the identity is left empty.
inline ParsedStatement parsed(std::vector<int> pages, std::vector<ReadRow> rows = {},
                              std::vector<ReadControl> controls = {}, std::vector<Exclusion> excluded = {}) {
  return ParsedStatement{.identity = {},
                         .pages = pages,
                         .transaction_pages = pages,
                         .rows = std::move(rows),
                         .controls = std::move(controls),
                         .excluded = std::move(excluded)};
}

}  // namespace cw::testing
