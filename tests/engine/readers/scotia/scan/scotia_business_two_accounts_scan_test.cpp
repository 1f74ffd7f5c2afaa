// The statements of two Scotiabank business accounts bound in one file, a shape the
// kit's own statement does not print: each opens with its own summary heading and box.
// Scanned by the office scanner at 200 dpi, the clean file PASSes and its twin, the
// first account one cent off, does not. Lighter print is the one-statement scan
// table's: six pages read twice a scan make this test one of the suite's longest already.
#include <gtest/gtest.h>

#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

TEST(ScotiaBusinessTwoAccountsScan, CleanPassesAndTwinDoesNot) {
  const fixture::ScotiaBusinessLedger first = fixture::scotia_business_ledger();
  fixture::ScotiaBusinessLedger second = fixture::scotia_business_ledger();
  second.account = "12345 98765 43";
  second.opening = "1,975.20";
  const fixture::Document clean = fixture::with_logo_pictured(
      fixture::bound({fixture::scotia_business_statement(first), fixture::scotia_business_statement(second)}));
  const fixture::OcrTableRow row{.instance = "SCOTIA_BUSINESS_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "183.40"};
  fixture::expect_scans_of_shape(row, clean, {fixture::office_scanner(200.0)});
}

}  // namespace
}  // namespace cw::testing
