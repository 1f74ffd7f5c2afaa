/*
 * Derives the closing balance once rows and controls have been collected, adding one control, one
 * finding or, for a table without rows under no_closing, nothing. It reads the last row by
 * position and searches the controls gathered so far for an opening balance, so it has to run
 * after both lists are filled.
 */
#include "engine/readers/kit/final_row.h"

#include <algorithm>
#include <string>

namespace cw::reader_kit {

void close_from_final_row(bool any_transaction_page, const std::vector<ReadRow>& rows,
                          std::vector<ReadControl>& controls, std::vector<ReadFinding>& findings,
                          EmptyTables empty) {
  if (!any_transaction_page) {
    findings.push_back(ReadFinding{.reason = std::string(NO_TRANSACTION_PAGE)});
    return;
  }
  if (rows.empty()) {
    if (empty == EmptyTables::no_closing) return;
    const auto opening = std::find_if(controls.begin(), controls.end(), [](const ReadControl& control) {
      return control.control_id == OPENING_BALANCE;
    });
    if (opening == controls.end()) {
      findings.push_back(ReadFinding{.reason = std::string(CLOSING_NOT_ON_FINAL_ROW)});
      return;
    }
    // Held as a copy, because push_back may move the controls and leave the iterator dangling.
    const ControlFigure value = opening->value;
    controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                   .value = value,
                                   .page = std::nullopt,
                                   .label_words = {},
                                   .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
    return;
  }
  // Rows must arrive in statement order, since the last element is taken as the final row; the
  // empty case has returned above.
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
