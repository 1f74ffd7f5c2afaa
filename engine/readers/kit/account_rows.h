#pragma once
// What account statements print alike: a row of one amount (debit or credit) and an
// optional running balance, the balance-forward line as an opening balance, and a
// page control box of counts and totals captioned "Credits" and "Debits".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::reader_kit {

struct AccountRow {
  int page;
  DateValue date;
  std::string text;
  std::vector<Word> description;
  std::string_view text_rule;
  MoneyValue amount;
  bool debit;
  std::optional<MoneyValue> balance;
  // The words the row accounts for: its printed line, less any figure the reader leaves to coverage.
  std::vector<Word> words;
};
ReadRow account_row(AccountRow row);

// The balance-forward line's figure: a control of the whole statement on the first
// transaction page, else of its own page.
ReadControl balance_forward(const MoneyValue& balance, bool first, int page, std::vector<Word> label_words);

// The control ids of a "Credits" or "Debits" control-box line.
struct CountTotal {
  std::string count_id;
  std::string total_id;
};
CountTotal count_total_ids(std::string_view label);

// Where, relative to a control-box caption, its figures stand: their bottom edges from
// `drop` below to `rise` above the caption's, starting right of its right edge less
// `lead`.
struct Window {
  double drop;
  double rise;
  double lead;
};
// The words of the lines inside the window that match the pattern whole, left to right.
std::vector<const Word*> figures_in_window(const std::vector<std::vector<Word>>& lines, const Word& caption,
                                           const Window& window, const Regex& pattern);

}  // namespace cw::reader_kit
