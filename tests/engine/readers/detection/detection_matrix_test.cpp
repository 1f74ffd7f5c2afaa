// Every generated statement against every registered reader: detection must choose
// the fixture's own reader and no other, on every route it reads.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"

namespace cw {
namespace {

struct Fixture {
  const char* name;
  fixture::Document document;
  std::string acquisition;
  bool ocr_shaped;
  const char* reader_id;
};

std::vector<Fixture> fixtures() {
  fixture::CardLedger spaced = fixture::default_td_visa_ledger();
  // The first OCR engine runs closely set words together; scans are spaced apart.
  spaced.word_gap = 12;
  return {
      {"td visa text", fixture::td_visa_statement(fixture::default_td_visa_ledger()), "text_layer", false,
       "td-visa-statement-text-g1"},
      {"td visa scan", fixture::td_visa_statement(spaced), "ocr", true, "td-visa-statement-ocr-g1"},
      {"td visa refused text", fixture::td_visa_statement(spaced), "ocr_text_layer_refused", true,
       "td-visa-statement-refused-text-ocr-g1"},
      {"td business text", fixture::td_business_statement(fixture::td_business_ledger()), "text_layer", false,
       "td-business-chequing-statement-g1"},
      {"td business scan", fixture::td_business_statement(fixture::td_business_ocr_ledger()), "ocr", true,
       "td-business-chequing-statement-ocr-g1"},
      {"td business refused text", fixture::td_business_statement(fixture::td_business_ocr_ledger()),
       "ocr_text_layer_refused", true, "td-business-chequing-statement-refused-text-ocr-g1"},
  };
}

TEST(DetectionMatrixTest, EachFixtureChoosesOnlyItsOwnReader) {
  for (const Fixture& entry : fixtures()) {
    SCOPED_TRACE(entry.name);
    fixture::WordOptions options{.acquisition = entry.acquisition};
    if (entry.ocr_shaped) options.ocr = fixture::OcrShape{.jitter = 0.4};
    const WordDocument words = fixture::to_word_document(entry.document, options);
    const auto candidates = candidate_readers(entry.acquisition);
    const Detection detection = detect(words, candidates);
    ASSERT_NE(detection.reader, nullptr) << detection.reason.value_or("");
    EXPECT_EQ(detection.reader->id, entry.reader_id);
    // Every other candidate of the route stays below the threshold, not merely behind.
    for (const Reader* reader : candidates) {
      if (reader->id != entry.reader_id) {
        EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD) << reader->id;
      }
    }
  }
}

}  // namespace
}  // namespace cw
