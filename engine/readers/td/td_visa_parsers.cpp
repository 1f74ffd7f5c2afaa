/*
 * Finds the statement period and the account number in a single line of words and returns each
 * with the words it was read from. Both parsers search the line with a pattern and return nothing
 * when it does not match; the period also needs both of its dates to convert. The patterns are
 * built once, on first use.
 */
#include <string>

#include "engine/readers/card/card_page.h"
#include "engine/readers/dates.h"
#include "engine/readers/td/internal/td_visa.h"

namespace cw::td_visa {
namespace {

// Joins the names with bars and adds no parentheses: the pattern that uses the result must supply
// the group.
std::string month_names() {
  std::string joined;
  for (std::string_view name : MONTH_NAMES) {
    if (!joined.empty()) joined += "|";
    joined += name;
  }
  return joined;
}

const Regex& period_pattern() {
  // Groups 1 to 3 are the start's month, day and year, groups 4 to 6 the end's; td_period relies
  // on this numbering.
  static const Regex pattern(R"(\bSTATEMENT PERIOD: ?()" + month_names() + R"() ?(\d{1,2}) ?, ?(\d{4}) to ()" +
                             month_names() + R"() ?(\d{1,2}) ?, ?(\d{4})\b)");
  return pattern;
}

const Regex& account_pattern() {
  // The middle eight characters may be masked with X or *; the first and last four must be digits.
  static const Regex pattern(R"(\bAccount Number: ?(\d{4} ?[0-9X*]{4} ?[0-9X*]{4} ?\d{4})\b)");
  return pattern;
}

// The first engine may lose the colon before the number ("Account Number4520 12XX ..."):
// on its lines the colon is optional, the number still as printed.
const Regex& account_pattern_ocr() {
  static const Regex pattern(R"(\bAccount Number:? ?(\d{4} ?[0-9X*]{4} ?[0-9X*]{4} ?\d{4})\b)");
  return pattern;
}

}  // namespace

std::optional<Date> full_date(std::string_view month, std::string_view day, std::string_view year) {
  const std::optional<int> month_number = MONTHS_FULL.find(month);
  const std::optional<int> day_number = card::digits_int(day);
  const std::optional<int> year_number = card::digits_int(year);
  if (!month_number || !day_number || !year_number) return std::nullopt;
  // The range test comes before the casts to unsigned. It does not know month lengths: day 30 of
  // February passes and is left to make_date.
  if (*year_number < 1 || *year_number > 9999 || *day_number < 1 || *day_number > 31) return std::nullopt;
  return make_date(*year_number, static_cast<unsigned>(*month_number), static_cast<unsigned>(*day_number));
}

std::optional<card::Period> td_period(const std::vector<Word>& line) {
  std::optional<LineMatch> found = search_line(line, period_pattern());
  if (!found) return std::nullopt;
  const Match& match = found->match;
  const std::optional<Date> start = full_date(match.str(1), match.str(2), match.str(3));
  const std::optional<Date> end = full_date(match.str(4), match.str(5), match.str(6));
  if (!start || !end) return std::nullopt;
  return card::Period{.dates = {*start, *end}, .words = std::move(found->words)};
}

std::optional<card::AccountNumber> td_account(const std::vector<Word>& line) {
  // The first word's source decides for the whole line; an empty line takes the strict pattern.
  const bool recognised = !line.empty() && line.front().source == WordSource::kOcr;
  std::optional<LineMatch> found = search_line(line, recognised ? account_pattern_ocr() : account_pattern());
  if (!found) return std::nullopt;
  return card::AccountNumber{.label = found->match.str(1), .words = std::move(found->words)};
}

}  // namespace cw::td_visa
