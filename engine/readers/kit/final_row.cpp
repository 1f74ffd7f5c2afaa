#include "engine/readers/kit/final_row.h"

#include <string>

namespace cw::reader_kit {

void close_from_final_row(bool any_transaction_page, const std::vector<ReadRow>& rows,
                          std::vector<ReadControl>& controls, std::vector<ReadFinding>& findings) {
  if (!any_transaction_page) {
    findings.push_back(ReadFinding{.reason = std::string(NO_TRANSACTION_PAGE)});
    return;
  }
  if (rows.empty()) return;
  const ReadRow& last = rows.back();
  if (!last.balance()) {
    // An earlier row's balance is not the closing one: it would hide the rows after it.
    findings.push_back(ReadFinding{.reason = std::string(CLOSING_NOT_ON_FINAL_ROW)});
    return;
  }
  controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                 .value = *last.balance(),
                                 .page = std::nullopt,
                                 .label_words = {},
                                 .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
}

}  // namespace cw::reader_kit
