// The identity as running text: the bank's name and the product on any page, the
// account number and the period on page 1 only, each from the first line that gives it.
#include "engine/core/unicode.h"
#include "engine/readers/scotia/internal/scotia_visa.h"

namespace cw::scotia_visa {
namespace {

// Walks the lines of the pages once and fills each field only while it is still empty, so the
// first hit wins and later ones are ignored. Each value keeps the words it was read from and the
// name of the rule that gave it. The helper turns three neighbouring groups of the period pattern
// into a date. The row reader later needs the resulting period to give a year to dates printed
// without one.
std::optional<Date> date_of(const Match& found, std::size_t first_group) {
  const std::optional<int> month = MONTHS.find(found.str(first_group));
  const int day = digits_value(found.str(first_group + 1));
  const int year = digits_value(found.str(first_group + 2));
  if (!month || year < 1) return std::nullopt;
  return make_date(year, static_cast<unsigned>(*month), static_cast<unsigned>(day));
}

}  // namespace

ReadIdentity identity(const WordDocument& document, double tolerance) {
  ReadIdentity result{};
  for (const PageWords& page : document.pages) {
    for (const Line& line : rows_by_y(page.words, tolerance)) {
      if (!result.institution) {
        // Either printed form of the name gives the same fixed value; the words keep what was
        // printed.
        if (auto found = search_line(line, NAME())) {
          result.institution = TextValue::make(
              {.value = "Scotiabank", .words = found->words, .rule = std::string(INSTITUTION_RULE)});
        }
      }
      if (!result.product) {
        const std::string text = line_text(line);
        // The pattern covers the whole line, so all of the line's words back the value.
        if (auto found = PRODUCT().match(text)) {
          result.product = TextValue::make({.value = found->str(1), .words = line, .rule = std::string(TEXT_RULE)});
        }
      }
      if (page.number != 1) continue;
      if (!result.account_label) {
        if (auto found = search_line(line, ACCOUNT())) {
          result.account_label =
              TextValue::make({.value = found->match.str(1), .words = found->words, .rule = std::string(TEXT_RULE)});
        }
      }
      if (!result.period_start) {
        if (auto found = search_line(line, PERIOD())) {
          const std::optional<Date> start = date_of(found->match, 1);
          const std::optional<Date> end = date_of(found->match, 4);
          // Both ends are set together or not at all. If either is no valid date, the fields stay
          // empty and a later line on page 1 may still supply them.
          if (start && end) {
            result.period_start =
                DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
            result.period_end =
                DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
          }
        }
      }
    }
  }
  return result;
}

}  // namespace cw::scotia_visa
