// The ATB consolidated statement scanned by the office scanner with other sensor noise
// than the scan table's, on the OCR route. Two words are on a knife's edge there: the
// second engine reads the row date "Jan 8" as "Jans" on the page, and the USD account's
// "Balance forward", which the first engine reads as printed, as "Balance fonward",
// which the first engine too reads closer at one resolution but not at another. The
// clean statement PASSes (the USD account where no currency is asserted), its twin
// printed one cent off does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

struct Noise {
  std::string name;
  unsigned seed;
};

void PrintTo(const Noise& noise, std::ostream* out) { *out << noise.name; }

const fixture::OcrTableRow& consolidated_row() {
  const auto& rows = fixture::ocr_table_rows();
  return *std::find_if(rows.begin(), rows.end(),
                       [](const fixture::OcrTableRow& row) { return row.instance == "ATB_CONSOLIDATED_OCR"; });
}

class AtbConsolidatedNoisyScan : public ::testing::TestWithParam<Noise> {};

TEST_P(AtbConsolidatedNoisyScan, CleanPassesAndTwinDoesNot) {
  const fixture::OcrTableRow& row = consolidated_row();
  const fixture::Document clean = fixture::table_statement("atb-consolidated-statement-ocr-g1");
  fixture::ScanOptions options = fixture::office_scanner(200.0);
  options.seed = GetParam().seed;

  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", options));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const std::string scan = fixture::table_scan(clean, "ocr", options);
  const RunResult read = fixture::run_table_scan(scan);
  const RunResult unasserted = fixture::run_table_scan(scan, std::nullopt);
  EXPECT_TRUE(fixture::table_passes(row, read, &unasserted))
      << fixture::table_outcome(read) << " | no currency asserted: " << fixture::table_outcome(unasserted);
}

INSTANTIATE_TEST_SUITE_P(Noises, AtbConsolidatedNoisyScan,
                         ::testing::Values(Noise{"date_read_jans_on_the_page", 2},
                                           Noise{"balance_forward_read_two_ways_closer", 6}),
                         [](const ::testing::TestParamInfo<Noise>& info) { return info.param.name; });

}  // namespace
}  // namespace cw::testing
