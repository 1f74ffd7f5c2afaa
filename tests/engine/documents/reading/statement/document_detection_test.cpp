// The documents read beside statements are no statements: no statement reader may
// claim any of them.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "tests/support/fixture_cra.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_subcontract.h"

namespace cw {
namespace {

// Renders payroll, sub-contract and tax documents to words and checks that each registered reader
// scores them below DETECTION_THRESHOLD; the comparison is strict, so a score equal to the
// threshold fails too.
TEST(DocumentDetectionTest, NoStatementReaderReachesTheThreshold) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  const struct {
    const char* name;
    fixture::Document document;
  } documents[] = {
      {"paystub run", fixture::paystub_run(ledger)},
      {"PD7A summary", fixture::pd7a_summary(ledger)},
      {"sub-contract stubs", fixture::subcontract_stubs(fixture::subcontract_ledger())},
      {"GST/HST printout", fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kGstHst))},
      {"payroll printout", fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kPayroll))},
  };
  for (const auto& [name, document] : documents) {
    // Names the document in a failure message, as the reader's id alone would not tell which one
    // it was.
    SCOPED_TRACE(name);
    const WordDocument words = fixture::to_word_document(document);
    // A document without pages could score low for want of words and prove nothing, so the test
    // stops here.
    ASSERT_FALSE(words.pages.empty());
    for (const Reader* reader : READERS) {
      EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD) << reader->id;
    }
  }
}

}  // namespace
}  // namespace cw
