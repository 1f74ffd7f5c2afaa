// The identity, from page 1 alone, each field from the topmost line that gives it:
// the footer's institution name, the product and account number printed together,
// and the period as two full dates.
#include "engine/core/unicode.h"
#include "engine/readers/dates.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "engine/readers/kit/identity.h"

namespace cw::eqbank_account {
namespace {

const Regex& INSTITUTION_NAME() {
  static const Regex pattern(R"(\bEquitable Bank\b)");
  return pattern;
}

const Regex& PERIOD() {
  static const Regex pattern(R"(\b([A-Z][a-z]+) (\d{1,2}), (\d{4}) to ([A-Z][a-z]+) (\d{1,2}), (\d{4})\b)");
  return pattern;
}

std::optional<Date> full_date(const Match& match, std::size_t first_group) {
  const auto month = MONTHS_FULL.find(match.str(first_group));
  if (!month) return std::nullopt;
  // The pattern's digit runs may be of any script, and are short enough for an int.
  // The calendar has no year 0000.
  const int year = digits_value(match.str(first_group + 2));
  if (year == 0) return std::nullopt;
  return make_date(year, static_cast<unsigned>(*month),
                   static_cast<unsigned>(digits_value(match.str(first_group + 1))));
}

}  // namespace

ReadIdentity identity(const WordDocument& document) {
  ReadIdentity result{};
  const std::string text_rule(TEXT_AS_PRINTED);
  for (const Line& line : rows_by_y(document.pages.front().words, LINE_TOLERANCE)) {
    if (!result.institution) {
      if (auto found = search_line(line, INSTITUTION_NAME())) {
        result.institution = reader_kit::text_value("Equitable Bank", found->words, text_rule);
      }
    }
    if (!result.product) {
      if (auto found = search_line(line, ACCOUNT())) {
        result.product = reader_kit::text_value(norm(found->match.str(1)), found->words, text_rule);
        result.account_label = reader_kit::text_value(found->match.str(2), found->words, text_rule);
      }
    }
    if (!result.period_start) {
      if (auto found = search_line(line, PERIOD())) {
        const auto start = full_date(found->match, 1);
        const auto end = full_date(found->match, 4);
        if (start && end) {
          result.period_start = DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
          result.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
        }
      }
    }
  }
  return result;
}

}  // namespace cw::eqbank_account
