// Two RBC business account statements bound in one file, a month apart, a shape the
// kit's own statement does not print. Scanned by the office scanner at 200 dpi, the
// clean file PASSes and its twin, the first statement one cent off, does not. Lighter
// print is the one-statement scan table's: six pages read twice a scan make this test
// one of the suite's longest already.
#include <gtest/gtest.h>

#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

TEST(RbcBusinessTwoStatementsScan, CleanPassesAndTwinDoesNot) {
  const fixture::RbcBusinessLedger first = fixture::rbc_business_ledger();
  const fixture::RbcBusinessLedger second =
      fixture::rbc_business_next_ledger(first, "September 3, 2025", "October 3, 2025");
  const fixture::Document clean =
      fixture::bound({fixture::rbc_business_statement(first), fixture::rbc_business_statement(second)});
  const fixture::OcrTableRow row{.instance = "RBC_BUSINESS_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "183.40"};
  fixture::expect_scans_of_shape(row, clean, {fixture::office_scanner(200.0)});
}

}  // namespace
}  // namespace cw::testing
