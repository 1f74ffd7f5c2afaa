// A CIBC account scan of a shape the kit's own statement does not print: deposits
// only, the withdrawals column empty on every page and its summary line nil. Scanned
// by the office scanner at 200 dpi and in lighter print, the clean statement PASSes
// and its twin one cent off does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/support/fixture_cibc_account.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

TEST(CibcAccountShapesScan, DepositsOnly) {
  fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
  std::erase_if(ledger.entries, [](const fixture::BankEntry& entry) { return !entry.deposit; });
  // January's rows still begin a page of their own.
  const auto january = std::find_if(ledger.entries.begin(), ledger.entries.end(),
                                    [](const fixture::BankEntry& entry) { return entry.date.year() == std::chrono::year{2025}; });
  ASSERT_NE(january, ledger.entries.end());
  january->page_break_before = true;
  const fixture::Document clean = fixture::cibc_account_statement(ledger);
  const fixture::OcrTableRow row{.instance = "CIBC_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "3,200.00"};
  fixture::expect_scans_of_shape(row, clean);
}

}  // namespace
}  // namespace cw::testing
