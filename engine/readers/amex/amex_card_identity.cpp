// The identity printed on page 1: each value found by its own printed shape on
// whichever line carries it, never by its caption, the first line from the top winning.
#include "engine/core/unicode.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::amex_card {
namespace {

std::optional<Date> calendar(const std::string& year, const std::string& month, const std::string& day) {
  const std::optional<int> month_number = MONTHS_TITLE.find(month);
  // The pattern's digits may be of any script; year 0 is no calendar year.
  const std::optional<int> year_number = reader_kit::digits_int(year);
  const std::optional<int> day_number = reader_kit::digits_int(day);
  if (!month_number || !year_number || !day_number || *year_number < 1) return std::nullopt;
  return make_date(*year_number, static_cast<unsigned>(*month_number), static_cast<unsigned>(*day_number));
}

}  // namespace

ReadIdentity identity(const WordDocument& document, double tolerance) {
  const Patterns& re = patterns();
  const PageWords& first = document.pages.front();
  ReadIdentity out;
  // The later text generation draws the product as one word, which may share its line.
  for (const Word& word : first.words) {
    const std::string text(strip(word.text));
    if (re.product.match(text)) {
      out.product = reader_kit::text_value(text, {word}, TEXT_RULE);
      break;
    }
  }
  for (const Line& line : rows_by_y(first.words, tolerance)) {
    if (!out.institution) {
      if (auto found = search_line(line, re.institution))
        out.institution = reader_kit::text_value(std::string(INSTITUTION_NAME), found->words, TEXT_RULE);
    }
    if (!out.product) {
      if (auto found = search_line(line, re.product))
        out.product = reader_kit::text_value(found->match.str(0), line, TEXT_RULE);
    }
    if (!out.account_label) {
      if (auto found = search_line(line, re.account))
        out.account_label = reader_kit::text_value(found->match.str(0), found->words, TEXT_RULE);
    }
    if (!out.period_start) {
      if (auto found = search_line(line, re.period)) {
        const Match& m = found->match;
        const std::optional<Date> start = calendar(m.str(3), m.str(1), m.str(2));
        const std::optional<Date> end = calendar(m.str(6), m.str(4), m.str(5));
        if (start && end) {
          out.period_start = DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
          out.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
        }
      }
    }
  }
  return out;
}

}  // namespace cw::amex_card
