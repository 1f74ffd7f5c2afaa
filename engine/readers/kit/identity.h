#pragma once
// The identity scan of an account statement: line by line, the first institution,
// product, account and period lines the layout's patterns find, each value with the
// words it was read from.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::reader_kit {

using MonthOf = std::function<std::optional<int>(std::string_view)>;

// The layout's identity lines. A null pattern is not looked for.
struct IdentityScan {
  std::string_view text_rule;
  std::string_view period_rule;
  // A word naming the institution; `institution_value` is what it names.
  std::function<bool(const Word&)> institution_word = nullptr;
  std::string institution_value = {};
  const Regex* product = nullptr;
  std::string product_value = {};
  // The account line; the label from its match.
  const Regex* account = nullptr;
  std::function<std::string(const Match&)> account_label = nullptr;
  // The period line: month, day and two-digit year from group `start_group` on, then
  // the same three for the end from `end_group` on.
  const Regex* period = nullptr;
  std::size_t start_group = 1;
  std::size_t end_group = 4;
  MonthOf month_of = nullptr;
};

// Fills what `identity` still lacks from the lines, in order. A period line whose
// month is no month, or whose day the calendar lacks, gives no period.
void scan_identity(const std::vector<std::vector<Word>>& lines, const IdentityScan& scan, ReadIdentity& identity);

// Month (through `month_of`), day (1 to 31) and a two-digit year of this century,
// from three groups of a match starting at `first_group`.
std::optional<Date> month_day_year2(const Match& match, std::size_t first_group, const MonthOf& month_of);

TextValue text_value(std::string value, std::vector<Word> words, std::string_view rule);

}  // namespace cw::reader_kit
