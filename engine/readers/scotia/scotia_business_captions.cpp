// Captions printed over their values: a caption is one whole word, its value the word
// starting at its left edge on the nearest line below.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/date.h"
#include "engine/core/unicode.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {

// Holds the patterns and the geometry the other readers share. A caption row is found by matching
// whole words on one line, then the nearest line below is divided among the captions by left edge,
// and page_identity turns those shares into product, account and period. Heights grow upward, so a
// lower line has a smaller y0. Each pattern is a function-local static, built on first call and
// reused.
const Regex& MONEY() {
  static const Regex pattern(R"(^-?\$?\d[\d,]*\.\d\d(OD|-)?$)");
  return pattern;
}

const Regex& ZEROS_DROPPED() {
  // The figure shape of the zeros-dropped grammar itself: digits plain or in threes.
  static const Regex pattern(R"(^-?\$?(\d{1,3}(,\d{3})+|\d+)(\.\d{1,2})?(OD|-)?$)");
  // "1,234.5" and "1234" fit, while "12,34" does not, since a comma must be followed by exactly
  // three digits.
  return pattern;
}

const Regex& ROW_DATE() {
  static const Regex pattern(R"(^(\d{2})/(\d{2})/(\d{4})$)");
  return pattern;
}

const Regex& PERIOD_DATE() {
  static const Regex pattern(R"(^([A-Z][a-z]{2}) (\d{1,2}) (\d{4})$)");
  return pattern;
}

const Regex& ACCOUNT() {
  static const Regex pattern(R"(^\d{5} \d{5} \d{2}$)");
  return pattern;
}

const Regex& INSTITUTION() {
  static const Regex pattern(R"(^Scotiabank\W?$)");
  return pattern;
}

const Regex& LEGAL_NAME() {
  static const Regex pattern(R"(\bThe Bank of Nova Scotia\b)");
  return pattern;
}

const Regex& LEGAL_NAME_OCR() {
  // Each space is optional and no word boundary is asked for, so a name whose words ran together,
  // such as "TheBankofNovaScotia", still matches.
  static const Regex pattern(R"(The ?Bank ?of ?Nova ?Scotia)");
  return pattern;
}

const Regex& CHARGE_NOTICE() {
  static const Regex pattern(R"(^Your account [\d ]+ will be charged \$[\d,]+\.\d\d\.$)");
  return pattern;
}

// Callers take the first pattern that matches a line and stop there, so the order of the array
// settles any overlap.
const std::array<Note, 3>& NOTES() {
  static const Regex uncollected(R"(^Uncollected fees and/or ODI owing:)");
  static const Regex overdraft(R"(^Overdraft Interest \w+: )");
  static const Regex deposit_due(R"(^(Total )?[A-Z][a-z]+ ([A-Z][a-z]+ )?Deposit Due\b)");
  static const std::array<Note, 3> notes = {{{uncollected, EXCLUDE_UNCOLLECTED},
                                             {overdraft, EXCLUDE_OVERDRAFT_NOTE},
                                             {deposit_due, EXCLUDE_DEPOSIT_DUE}}};
  return notes;
}

// The reference points into the map passed in, so that map must outlive it. A caption the map
// lacks throws.
const Word& caption_word(const CaptionMap& captions, std::string_view caption) {
  for (const auto& [text, word] : captions) {
    if (text == caption) return word;
  }
  throw NotFound("caption not in the map");
}

std::optional<CaptionMap> captions_of(const Line& line, std::span<const std::string_view> captions) {
  // Of two words printing one caption the rightmost is kept.
  std::map<std::string, const Word*, std::less<>> lookup;
  for (const Word& word : line) lookup[norm(word.text)] = &word;
  CaptionMap found;
  // All or nothing: one missing caption rejects the line. The result follows the order asked for,
  // not the order printed.
  for (std::string_view caption : captions) {
    const auto entry = lookup.find(caption);
    if (entry == lookup.end()) return std::nullopt;
    found.emplace_back(std::string(caption), *entry->second);
  }
  return found;
}

std::vector<CaptionMap> find(const Lines& lines, std::span<const std::string_view> captions) {
  std::vector<CaptionMap> found;
  for (const Line& line : lines) {
    if (auto map = captions_of(line, captions)) found.push_back(std::move(*map));
  }
  return found;
}

// The map must not be empty, as its first entry seeds the height. The result has one entry per
// caption in the same order, with empty lists where nothing lies below.
ValuesMap values_under(const Lines& lines, const CaptionMap& captions) {
  double top = captions.front().second.y0;
  for (const auto& [text, word] : captions) top = std::min(top, word.y0);
  ValuesMap values;
  for (const auto& [text, word] : captions) values.emplace_back(text, std::vector<Word>{});
  const Line* value_line = nullptr;
  for (const Line& line : lines) {
    const double y0 = line.front().y0;
    // The 1.0 margin keeps the captions' own line out: with the lowest caption at 700, a line at
    // 699.5 is skipped and one at 698 is considered. Lines further down than VALUE_LINE_GAP are
    // ignored, so a caption with no value does not pick up distant text.
    if (!(y0 < top - 1.0) || top - y0 > VALUE_LINE_GAP) continue;
    if (!value_line || y0 > value_line->front().y0) value_line = &line;
  }
  if (!value_line) return values;
  for (const Word& word : *value_line) {
    for (std::size_t index = 0; index < captions.size(); ++index) {
      // There is no break after a hit, so a word within CAPTION_ALIGN of two captions' left edges
      // is given to both.
      if (std::abs(word.x0 - captions[index].second.x0) <= CAPTION_ALIGN) values[index].second.push_back(word);
    }
  }
  return values;
}

namespace {

const std::vector<Word>& under_caption(const ValuesMap& values, std::string_view caption) {
  for (const auto& [text, words] : values) {
    if (text == caption) return words;
  }
  throw NotFound("caption not in the values");
}

// No word or several words under the caption both give no value, so a caller never gets one picked
// from many.
std::optional<TextValue> text(const ValuesMap& values, std::string_view caption) {
  const std::vector<Word>& words = under_caption(values, caption);
  if (words.size() != 1) return std::nullopt;
  return TextValue::make(
      {.value = std::string(strip(words.front().text)), .words = {words.front()}, .rule = std::string(TEXT_RULE)});
}

// The whole date must be a single word such as "Jan 5 2024". An unknown month, year 0000 or a day
// the calendar lacks gives no value.
std::optional<DateValue> day(const ValuesMap& values, std::string_view caption) {
  const std::vector<Word>& words = under_caption(values, caption);
  if (words.size() != 1) return std::nullopt;
  const std::optional<Match> found = PERIOD_DATE().match(strip(words.front().text));
  if (!found) return std::nullopt;
  const std::optional<int> month = MONTHS.find(found->str(1));
  if (!month) return std::nullopt;
  const int day_number = digits_value(found->str(2));
  const int year = digits_value(found->str(3));
  if (year < 1) return std::nullopt;
  const std::optional<Date> date =
      make_date(year, static_cast<unsigned>(*month), static_cast<unsigned>(day_number));
  if (!date) return std::nullopt;
  return DateValue::make({.value = *date, .words = {words.front()}, .rule = std::string(PERIOD_RULE)});
}

}  // namespace

PageIdentity page_identity(const Lines& lines) {
  const std::vector<CaptionMap> found = find(lines, IDENTITY_CAPTIONS);
  // With the caption row absent or printed twice, every field stays empty. Past this point each
  // field succeeds or fails alone.
  if (found.size() != 1) return {};
  const ValuesMap values = values_under(lines, found.front());
  PageIdentity identity{.product = text(values, "Statement Of:"),
                        .account = text(values, "Account Number:"),
                        .start = day(values, "From:"),
                        .end = day(values, "To:")};
  // A product outside PRODUCTS is dropped, so later comparisons of the product only meet listed
  // names.
  if (identity.product &&
      std::find(PRODUCTS.begin(), PRODUCTS.end(), identity.product->value()) == PRODUCTS.end()) {
    identity.product.reset();
  }
  if (identity.account && !ACCOUNT().match(identity.account->value())) identity.account.reset();
  return identity;
}

}  // namespace cw::scotia_business
