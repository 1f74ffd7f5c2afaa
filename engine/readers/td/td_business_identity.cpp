// The identity as printed: the institution from the OCR'd masthead (the bank prints
// its name only as a logo), the product, the account and the period from page 1.
#include "engine/readers/td/internal/td_business.h"

namespace cw::td_business {
namespace {

const Regex& INSTITUTION() {
  static const Regex pattern(R"(^TD$|^TD ?Canada Trust$)");
  return pattern;
}

const Regex& PERIOD() {
  static const Regex pattern(R"(([A-Z]{3})\s*(\d{1,2})/(\d{2})\s*-\s*([A-Z]{3})\s*(\d{1,2})/(\d{2}))");
  return pattern;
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
  const auto month_of = [](std::string_view token) { return MONTHS.find(token); };
  reader_kit::scan_identity(rows_by_y(document.pages.front().words, LINE_TOLERANCE), identity_scan(PERIOD(), month_of),
                            result);
  return result;
}

}  // namespace cw::td_business
