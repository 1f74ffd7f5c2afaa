// The payroll documents are no statements: no statement reader may claim them.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_payroll.h"

namespace cw {
namespace {

TEST(PayrollDetectionTest, NoStatementReaderReachesTheThreshold) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  for (const fixture::Document& document : {fixture::paystub_run(ledger), fixture::pd7a_summary(ledger)}) {
    const WordDocument words = fixture::to_word_document(document);
    ASSERT_FALSE(words.pages.empty());
    for (const Reader* reader : READERS) {
      EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD) << reader->id;
    }
  }
}

}  // namespace
}  // namespace cw
