#pragma once
// A statement of one shape through the scan table's route, scanned by each scanner (at
// the office and in lighter print unless told): the genuine scan reads as its row says,
// its one-cent twin never PASSes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ocr_table.h"

namespace cw::fixture {

inline void expect_scans_of_shape(const OcrTableRow& row, const Document& clean,
                                  const std::vector<ScanOptions>& scanners = {office_scanner(200.0),
                                                                              light_print_office_scanner(200.0)}) {
  for (const ScanOptions& scanner : scanners) {
    SCOPED_TRACE(scanner.print_ink == 0 ? "office" : "lighter print");
    const RunResult twin = run_table_scan(table_scan(table_twin(row, clean), "ocr", scanner));
    EXPECT_FALSE(first_statement_passes(twin)) << "one cent off: " << table_outcome(twin);
    const RunResult read = run_table_scan(table_scan(clean, "ocr", scanner));
    EXPECT_TRUE(table_passes(row, read, nullptr)) << table_outcome(read);
  }
}

}  // namespace cw::fixture
