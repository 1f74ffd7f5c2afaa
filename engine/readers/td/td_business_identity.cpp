// The identity as printed: the institution from the OCR'd masthead (the bank prints
// its name only as a logo), the product, the account and the period from page 1.
#include "engine/readers/grammar.h"
#include "engine/readers/td/td_business.h"

namespace cw::td_business {
namespace {

const Regex& INSTITUTION() {
  static const Regex pattern(R"(^TD$|^TD ?Canada Trust$)");
  return pattern;
}

const Regex& ACCOUNT() {
  static const Regex pattern(R"(\b(\d{4})\s+(\d{4}-\d{7})\b)");
  return pattern;
}

const Regex& PERIOD() {
  static const Regex pattern(R"(([A-Z]{3})\s*(\d{1,2})/(\d{2})\s*-\s*([A-Z]{3})\s*(\d{1,2})/(\d{2}))");
  return pattern;
}

// The groups are one or two digits, so the count grammar reads them without risk.
int number(const Match& match, std::size_t group) {
  return static_cast<int>(parse_count(COUNT_INTEGER, match.str(group)));
}

std::optional<Date> printed_date(const Match& match, std::size_t first_group) {
  const std::optional<int> month = MONTHS.find(match.str(first_group));
  if (!month) return std::nullopt;
  const int day = number(match, first_group + 1);
  if (day < 1 || day > 31) return std::nullopt;
  return make_date(2000 + number(match, first_group + 2), static_cast<unsigned>(*month), static_cast<unsigned>(day));
}

TextValue text(std::string value, std::vector<Word> words) {
  return TextValue::make({.value = std::move(value), .words = std::move(words), .rule = std::string(TEXT_RULE)});
}

}  // namespace

ReadIdentity identity(const WordDocument& document) {
  ReadIdentity result{};
  for (const Word& word : document.masthead) {
    if (INSTITUTION().search(word.text)) {
      result.institution = TextValue::make({.value = "TD", .words = {word}, .rule = std::string(OCR_MASTHEAD_RULE)});
      break;
    }
  }
  // Detection never picks a document without pages; were one read, it has no identity.
  if (document.pages.empty()) return result;
  for (const Line& line : rows_by_y(document.pages.front().words, LINE_TOLERANCE)) {
    if (!result.product) {
      if (auto found = search_line(line, PRODUCT())) result.product = text("BUSINESS CHEQUING", found->words);
    }
    if (!result.account_label) {
      if (auto found = search_line(line, ACCOUNT())) {
        result.account_label = text(found->match.str(1) + "-" + found->match.str(2), found->words);
      }
    }
    if (!result.period_start) {
      const auto found = search_line(line, PERIOD());
      if (!found) continue;
      const std::optional<Date> start = printed_date(found->match, 1);
      const std::optional<Date> end = printed_date(found->match, 4);
      // A month that is no month, or a day the calendar lacks: this line gives no period.
      if (!start || !end) continue;
      result.period_start = DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
      result.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
    }
  }
  return result;
}

}  // namespace cw::td_business
