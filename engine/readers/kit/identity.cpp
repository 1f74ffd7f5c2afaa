/*
 * Fills the missing fields of an identity from a statement's lines, testing each line for
 * institution, product, account and period. A field once set is kept, so the earliest usable line
 * wins and a later call only adds what is still lacking. Both period dates go through
 * month_day_year2 and are stored together or not at all.
 */
#include "engine/readers/kit/identity.h"

#include "engine/readers/grammar.h"

namespace cw::reader_kit {

TextValue text_value(std::string value, std::vector<Word> words, std::string_view rule) {
  return TextValue::make({.value = std::move(value), .words = std::move(words), .rule = std::string(rule)});
}

std::optional<Date> month_day_year2(const Match& match, std::size_t first_group, const MonthOf& month_of) {
  const std::optional<int> month = month_of(match.str(first_group));
  if (!month) return std::nullopt;
  // The groups are one or two digits, so the count grammar reads them without risk.
  const auto day = parse_count(COUNT_INTEGER, match.str(first_group + 1));
  if (day < 1 || day > 31) return std::nullopt;
  const auto year = parse_count(COUNT_INTEGER, match.str(first_group + 2));
  // A year group of "24" gives 2024, and "99" gives 2099, not 1999.
  return make_date(2000 + static_cast<int>(year), static_cast<unsigned>(*month), static_cast<unsigned>(day));
}

void scan_identity(const std::vector<std::vector<Word>>& lines, const IdentityScan& scan, ReadIdentity& identity) {
  for (const std::vector<Word>& line : lines) {
    if (scan.institution_word && !identity.institution) {
      for (const Word& word : line) {
        if (scan.institution_word(word)) {
          identity.institution = text_value(scan.institution_value, {word}, scan.text_rule);
          break;
        }
      }
    }
    if (scan.product && !identity.product) {
      if (auto found = search_line(line, *scan.product)) {
        identity.product = text_value(scan.product_value, found->words, scan.text_rule);
      }
    }
    if (scan.account && !identity.account_label) {
      if (auto found = search_line(line, *scan.account)) {
        // A scan that sets the account pattern must set account_label too, because calling an
        // empty std::function throws; the same holds for the period pattern and month_of.
        identity.account_label = text_value(scan.account_label(found->match), found->words, scan.text_rule);
      }
    }
    if (scan.period && !identity.period_start) {
      const auto found = search_line(line, *scan.period);
      // Leaving the line here skips nothing only because the period is the last test; a test added
      // below would be missed.
      if (!found) continue;
      const std::optional<Date> start = month_day_year2(found->match, scan.start_group, scan.month_of);
      const std::optional<Date> end = month_day_year2(found->match, scan.end_group, scan.month_of);
      // A period line with an unreadable date leaves the field open, so a later line can still
      // supply it.
      if (!start || !end) continue;
      identity.period_start =
          DateValue::make({.value = *start, .words = found->words, .rule = std::string(scan.period_rule)});
      identity.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(scan.period_rule)});
    }
  }
}

}  // namespace cw::reader_kit
