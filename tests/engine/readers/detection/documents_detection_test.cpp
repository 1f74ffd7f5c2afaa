// A supplier's invoice or a till receipt is no bank or card statement: no statement
// reader may claim one, on the text layer or as OCR'd words.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"

namespace cw {
namespace {

TEST(DocumentsDetectionTest, InvoicesAndReceiptsScoreBelowEveryStatementReader) {
  const struct Case {
    const char* what;
    fixture::Document document;
  } cases[] = {
      {"invoice", fixture::invoice(fixture::invoice_ledger())},
      {"sectioned invoice", fixture::invoice(fixture::sectioned_invoice_ledger())},
      {"receipt", fixture::receipt()},
  };
  for (const Case& c : cases) {
    for (const char* acquisition : {"text_layer", "ocr"}) {
      fixture::WordOptions options;
      options.acquisition = acquisition;
      if (std::string_view(acquisition) == "ocr") options.ocr = fixture::OcrShape{.jitter = 0.4};
      const WordDocument words = fixture::to_word_document(c.document, options);
      for (const Reader* reader : READERS.list()) {
        EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD)
            << c.what << " " << acquisition << " " << reader->id;
      }
    }
  }
}

}  // namespace
}  // namespace cw
