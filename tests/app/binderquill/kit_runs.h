#pragma once
// Run results the real engine and wire wrote from kit statements: a TD Visa card
// statement of 15 February to 15 March 2024 and a TD Business statement of July
// 2024. Each is built once per process.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/wire_runs.h"

namespace cw::matching_kit {

namespace fs = std::filesystem;

inline std::string engine_result(const fixture::Document& statement, const std::string& name) {
  return cw::testing::wire_of_run({{name, fixture::to_pdf(statement)}});
}

// Charges from 16 February to 11 March 2024, the card's payments among them.
inline const std::string& td_visa_result() {
  static const std::string text = [] {
    fixture::CardLedger ledger = fixture::default_td_visa_ledger();
    ledger.period_start = add_days(ledger.period_start, 31);
    ledger.period_end = add_days(ledger.period_end, 31);
    ledger.due_date = "April 10, 2024";
    for (fixture::CardTransaction& row : ledger.transactions) {
      row.transacted = add_days(row.transacted, 31);
      row.posted = add_days(row.posted, 31);
    }
    return engine_result(fixture::td_visa_statement(ledger), "visa.pdf");
  }();
  return text;
}

inline const std::string& td_business_result() {
  static const std::string text = engine_result(fixture::td_business_statement(fixture::td_business_ledger()),
                                                "chequing.pdf");
  return text;
}

}  // namespace cw::matching_kit
