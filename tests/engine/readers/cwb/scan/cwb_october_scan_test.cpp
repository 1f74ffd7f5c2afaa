// A CWB statement of October, scanned as the scan table scans the kit's statements, under
// a text layer the gate refuses. CWB prints its statement date as one word, "31OCT2024", whose letter O the
// second engine may read as a zero after the day ("310CT2024"); its row dates "OCT 02"
// likewise. The clean statement PASSes, its twin printed one cent off does not.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_cwb.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

fixture::CwbLedger october_ledger() {
  fixture::CwbLedger ledger = fixture::cwb_ledger();
  ledger.opening_date = "OCT 01";
  ledger.statement_date = "31OCT2024";
  for (auto& page : ledger.pages) {
    for (fixture::AccountEntry& entry : page) entry.date = "OCT" + entry.date.substr(3);
  }
  ledger.cheque_dates = {"2024-10-15", "2024-10-22"};
  return ledger;
}

TEST(CwbOctoberScan, CleanPassesAndTwinDoesNot) {
  const fixture::Document clean = fixture::with_logo_pictured(fixture::cwb_statement(october_ledger()));
  const fixture::OcrTableRow row{.instance = "CWB_BUSINESS_ACCOUNT_ROUTE", .twin_page = 0, .twin_figure = "3,200.00"};
  // Every scan the scan table makes of the kit's statements.
  for (const fixture::ScanVariant& scan : fixture::scan_variants()) {
    SCOPED_TRACE(scan.name);
    const RunResult twin = fixture::run_table_scan(
        fixture::table_scan(fixture::table_twin(row, clean), "ocr_text_layer_refused", scan.options));
    EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

    const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr_text_layer_refused", scan.options));
    EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
  }
}

}  // namespace
}  // namespace cw::testing
