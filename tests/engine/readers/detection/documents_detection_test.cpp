// The documents read beside statements (invoices, till receipts, payroll papers,
// sub-contract stubs, tax agency printouts) are no bank or card statements: no
// statement reader may claim one, on the text layer or as OCR'd words.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "tests/support/fixture_cra.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_subcontract.h"

namespace cw {
namespace {

TEST(DocumentsDetectionTest, NoDocumentScoresAsAStatementForAnyReader) {
  const fixture::PayrollLedger payroll = fixture::payroll_ledger();
  const struct Case {
    const char* what;
    fixture::Document document;
  } cases[] = {
      {"invoice", fixture::invoice(fixture::invoice_ledger())},
      {"sectioned invoice", fixture::invoice(fixture::sectioned_invoice_ledger())},
      {"receipt", fixture::receipt()},
      {"paystub run", fixture::paystub_run(payroll)},
      {"PD7A summary", fixture::pd7a_summary(payroll)},
      {"sub-contract stubs", fixture::subcontract_stubs(fixture::subcontract_ledger())},
      {"GST/HST printout", fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kGstHst))},
      {"payroll printout", fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kPayroll))},
  };
  for (const Case& c : cases) {
    for (const char* acquisition : {"text_layer", "ocr"}) {
      fixture::WordOptions options;
      options.acquisition = acquisition;
      if (std::string_view(acquisition) == "ocr") options.ocr = fixture::OcrShape{.jitter = 0.4};
      const WordDocument words = fixture::to_word_document(c.document, options);
      ASSERT_FALSE(words.pages.empty()) << c.what;
      for (const Reader* reader : READERS.list()) {
        EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD)
            << c.what << " " << acquisition << " " << reader->id;
      }
    }
  }
}

}  // namespace
}  // namespace cw
