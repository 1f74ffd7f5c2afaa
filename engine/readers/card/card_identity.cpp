#include "engine/readers/card/card_identity.h"

#include "engine/core/unicode.h"
#include "engine/readers/card/card_detect.h"
#include "engine/readers/card/card_page.h"

namespace cw::card {
namespace {

TextValue text_value(std::string text, std::vector<Word> words) {
  return TextValue::make({.value = std::move(text), .words = std::move(words), .rule = std::string(TEXT_RULE)});
}

// The first word whose first blank-separated part is the issuer's token, as that part.
std::optional<TextValue> institution_of(const CardLayout& layout, const std::vector<Word>& line) {
  for (const Word& word : line) {
    const std::vector<std::string> parts = split_whitespace(word.text);
    if (parts.empty()) continue;
    if (layout.institution_token.match(parts.front())) return text_value(parts.front(), {word});
  }
  return std::nullopt;
}

}  // namespace

ReadIdentity identity(const CardLayout& layout, const PageWords& first, double tolerance) {
  ReadIdentity result;
  const std::vector<Word> left = left_column(first, header(first, tolerance));
  for (const std::vector<Word>& line : rows_by_y(left, tolerance)) {
    const std::string text = line_text(line);
    if (!result.product && layout.product.match(text)) {
      result.product = text_value(text, line);
      result.institution = institution_of(layout, line);
    }
    if (!result.period_start) {
      if (std::optional<Period> period = layout.period(line)) {
        result.period_start =
            DateValue::make({.value = period->dates.first, .words = period->words, .rule = layout.period_rule});
        result.period_end =
            DateValue::make({.value = period->dates.second, .words = period->words, .rule = layout.period_rule});
      }
    }
  }
  // The card numbers are looked for in the left column's lines first: a box's line in
  // the panel beside it may lie within the tolerance and join the number's line.
  for (const std::vector<Word>* words : {&left, &first.words}) {
    for (const std::vector<Word>& line : rows_by_y(*words, tolerance)) {
      if (result.account_label) break;
      if (std::optional<AccountNumber> account = layout.account(line)) {
        result.account_label = text_value(account->label, account->words);
      }
    }
  }
  return result;
}

}  // namespace cw::card
