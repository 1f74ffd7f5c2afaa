/*
 * Checks how named entries become an ordered list of reader pointers, and how that list is then
 * queried. build_registry sorts by entry name and refuses a repeated name or reader id. The
 * lookups work on the finished list: candidates for an acquisition keep its order, while period
 * joins and document kinds are found by reader id, not by entry name. Small stub readers serve
 * these tests, except one that builds the real registry.
 */
#include "engine/readers/registry.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// The stub's detect and read do nothing useful; the tests here look only at its id, acquisitions,
// kind and join.
Reader reader(std::string id, std::set<Acquisition> acquisitions, DocKind kind, PeriodJoin join) {
  return Reader{.id = std::move(id),
                .institution = "test",
                .doc_kind = kind,
                .status = SupportStatus::kSupported,
                .acquisitions = std::move(acquisitions),
                .required_controls = {},
                .page_controls = false,
                .period_join = join,
                .masthead_ocr = false,
                .detect = [](const WordDocument&) { return 0.0; },
                .read = [](const WordDocument&) { return std::vector<ParsedStatement>{}; }};
}

// The lists hold pointers to these objects and are compared by address, so the readers need to
// outlive every list built from them. This one declares two acquisitions and so is a candidate for
// both.
const Reader kCardText = reader("card-statement-text-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                                DocKind::kCardStatement, PeriodJoin::kNextDay);
const Reader kCardOcr = reader("card-statement-ocr-g1", {Acquisition::kOcr}, DocKind::kCardStatement, PeriodJoin::kNextDay);
const Reader kCardOcrG2 =
    reader("card-statement-ocr-g2", {Acquisition::kOcr}, DocKind::kCardStatement, PeriodJoin::kNextDay);
const Reader kBankOcr = reader("bank-statement-ocr-g1", {Acquisition::kOcr}, DocKind::kBankStatement, PeriodJoin::kSameDay);

TEST(RegistryTest, OrderIsTheNamesCharacterOrderWhateverTheWrittenOrder) {
  // Written out of order on purpose: BANK_OCR comes first, then CARD as a prefix of the other two,
  // then CARD_G2_OCR before CARD_OCR because G sorts before O.
  const ReaderList readers = build_registry({{"CARD_OCR", &kCardOcr},
                                             {"BANK_OCR", &kBankOcr},
                                             {"CARD_G2_OCR", &kCardOcrG2},
                                             {"CARD", &kCardText}});
  // A name precedes its extensions, and "_G2_OCR" precedes "_OCR".
  EXPECT_EQ(readers, (ReaderList{&kBankOcr, &kCardText, &kCardOcrG2, &kCardOcr}));
}

TEST(RegistryTest, DuplicateIdOrNameFails) {
  // A separate object with kCardOcr's id, registered under another name, so only the id can clash.
  const Reader twin = reader("card-statement-ocr-g1", {Acquisition::kOcr}, DocKind::kCardStatement, PeriodJoin::kNextDay);
  try {
    (void)build_registry({{"CARD_OCR", &kCardOcr}, {"OTHER_OCR", &twin}});
    ADD_FAILURE();
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "reader id card-statement-ocr-g1 is registered twice");
  }
  // The reverse case: the ids differ and the name CARD_OCR repeats.
  EXPECT_THROW((void)build_registry({{"CARD_OCR", &kCardOcr}, {"CARD_OCR", &kCardOcrG2}}), InvalidValue);
}

TEST(RegistryTest, TheRegisteredReadersFormAValidRegistry) {
  // Building the real registry checks the entries as written down: no duplicate
  // name or id, every entry with a reader.
  EXPECT_NO_THROW((void)READERS.list());
  EXPECT_EQ(READERS.size(), registry_entries().size());
}

TEST(RegistryTest, CandidatesAreTheReadersOfTheAcquisitionInRegistryOrder) {
  const ReaderList readers = build_registry(
      {{"CARD", &kCardText}, {"CARD_OCR", &kCardOcr}, {"BANK_OCR", &kBankOcr}, {"CARD_G2_OCR", &kCardOcrG2}});
  // BANK_OCR leads although it was written third, so candidates follow the sorted order; the text
  // reader is left out.
  EXPECT_EQ(candidate_readers("ocr", readers), (ReaderList{&kBankOcr, &kCardOcrG2, &kCardOcr}));
  EXPECT_EQ(candidate_readers("text_layer", readers), (ReaderList{&kCardText}));
  EXPECT_EQ(candidate_readers("text_layer_ocr_confirmed", readers), (ReaderList{&kCardText}));
  // An acquisition that no reader declares gives an empty list, not an exception. The match is
  // case-sensitive, so "OCR" finds nothing where "ocr" finds three.
  EXPECT_TRUE(candidate_readers("table", readers).empty());
  EXPECT_TRUE(candidate_readers("OCR", readers).empty());
}

TEST(RegistryTest, PeriodJoinsAndDocumentKindsByExactId) {
  const ReaderList readers = build_registry({{"CARD", &kCardText}, {"BANK_OCR", &kBankOcr}});
  const std::map<std::string, PeriodJoin> joins = period_joins(readers);
  EXPECT_EQ(joins, (std::map<std::string, PeriodJoin>{{"bank-statement-ocr-g1", PeriodJoin::kSameDay},
                                                      {"card-statement-text-g1", PeriodJoin::kNextDay}}));
  EXPECT_EQ(doc_kind_for(std::string("card-statement-text-g1"), readers), DocKind::kCardStatement);
  EXPECT_EQ(doc_kind_for(std::string("bank-statement-ocr-g1"), readers), DocKind::kBankStatement);
  // One capital letter is enough to miss. An unknown id and an absent one both give no kind, so
  // callers must handle the empty result.
  EXPECT_EQ(doc_kind_for(std::string("Card-statement-text-g1"), readers), std::nullopt);
  EXPECT_EQ(doc_kind_for(std::nullopt, readers), std::nullopt);
}

}  // namespace
}  // namespace cw
