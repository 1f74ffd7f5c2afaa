// TD Business Chequing scans of shapes the kit's own statement does not print: every
// row on one page, an account overdrawn (its balances printed with OD), wrapped
// descriptions, a new account opening at nil, and rows over three pages. Scanned by the
// office scanner at 200 dpi and in lighter print, each clean statement PASSes and its
// twin one cent off does not; but over three pages a page holds two date boxes of its
// own (each credit's date is boxed with its figure), fewer than a date column is found
// from, so that statement is FAILED on a scan, as the layout's OCR reading rules it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fixture_td_business.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

struct Shape {
  std::string name;
  std::function<void(fixture::TdBusinessLedger&)> shape;
  std::vector<fixture::ScanOptions> scanners = {fixture::office_scanner(200.0),
                                                fixture::light_print_office_scanner(200.0)};
  // The finding that leaves the clean scan FAILED; empty: it PASSes.
  std::string refused_by = "";
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

std::vector<fixture::AccountEntry> all_rows(const fixture::TdBusinessLedger& ledger) {
  std::vector<fixture::AccountEntry> rows;
  for (const auto& page : ledger.pages) rows.insert(rows.end(), page.begin(), page.end());
  return rows;
}

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> list = {
      {"one_page", [](fixture::TdBusinessLedger& ledger) { ledger.pages = {all_rows(ledger)}; }},
      // Opened overdrawn: every balance the rows leave is printed with OD.
      {"overdrawn", [](fixture::TdBusinessLedger& ledger) { ledger.opening = "-4,000.00"; }},
      // In lighter print the second engine reads OCT09 as 0OCT0S, the misread of a day
      // the variant scan table keeps pending, so only the office scan is held.
      {"wrapped_descriptions",
       [](fixture::TdBusinessLedger& ledger) {
         ledger.pages[0][2].continuation = "ACCT 000123456";
         ledger.pages[1][0].continuation = "PAYEE ACME SUPPLY";
         ledger.pages[1][2].continuation = "RUN 2024-10";
       },
       {fixture::office_scanner(200.0)}},
      {"new_account", [](fixture::TdBusinessLedger& ledger) { ledger.opening = "0.00"; }},
      {"three_pages",
       [](fixture::TdBusinessLedger& ledger) {
         const std::vector<fixture::AccountEntry> rows = all_rows(ledger);
         ledger.pages = {{rows.begin(), rows.begin() + 4}, {rows.begin() + 4, rows.begin() + 7},
                         {rows.begin() + 7, rows.end()}};
       },
       {fixture::office_scanner(200.0)},
       "date_column_not_found"},
  };
  return list;
}

class TdBusinessShapesScan : public ::testing::TestWithParam<Shape> {};

// The kit's statement moved to October: the second engine reads July's JUL05 and
// JUL09 as JULOS at every resolution, which the variant scan table keeps pending.
fixture::TdBusinessLedger october_ledger() {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  ledger.period = "SEP28/24 - OCT31/24";
  for (auto& page : ledger.pages) {
    for (fixture::AccountEntry& entry : page) entry.date = "OCT" + entry.date.substr(3);
  }
  return ledger;
}

TEST_P(TdBusinessShapesScan, ReadAsTheShapeAllows) {
  fixture::TdBusinessLedger ledger = october_ledger();
  GetParam().shape(ledger);
  const fixture::Document clean = fixture::with_logo_pictured(fixture::td_business_statement(ledger));
  const fixture::OcrTableRow row{.instance = "TD_BUSINESS_CHEQUING_OCR", .twin_page = 0, .twin_figure = "183.40"};
  if (GetParam().refused_by.empty()) return fixture::expect_scans_of_shape(row, clean, GetParam().scanners);
  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", GetParam().scanners.front()));
  ASSERT_EQ(read.statements.size(), 1u) << fixture::table_outcome(read);
  const StatementResult& statement = read.statements.front();
  EXPECT_EQ(statement.disposition, "FAILED") << fixture::table_outcome(read);
  EXPECT_TRUE(std::any_of(statement.findings.begin(), statement.findings.end(),
                          [&](const Finding& finding) { return finding.reason == GetParam().refused_by; }))
      << fixture::table_outcome(read);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TdBusinessShapesScan, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace cw::testing
