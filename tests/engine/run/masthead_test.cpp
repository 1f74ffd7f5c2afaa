/*
 * Checks how an institution is recognised from text, from the words at the top of a statement's
 * first page, and from an OCR read of that band when the words name none. The table tests call the
 * matcher directly. The WithOcrMasthead fixture feeds with_ocr_masthead a one-page document and a
 * scripted recogniser that logs each request, so a test can tell a skipped recognition from one
 * that ran. The last step joins both halves: the recognised words go through masthead_words into
 * institution_of.
 */
#include "engine/run/masthead.h"

#include <gtest/gtest.h>

#include "tests/engine/run/parsed_builder.h"

namespace cw {
namespace {

using testing::word;

// Each text pins one matching rule, so a change to the terms or guards shows up as a named
// failure. In "Bank of Nova Scotia" more than one term can match at the same place, and the
// longest decides.
TEST(InstitutionIn, LeadingGuardLongestTermAndCompactForms) {
  struct Case {
    const char* text;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"Acme Ltd", std::nullopt},                         // "td" preceded by the letter l
      {"Scotiabank", "scotiabank"},                       // no trailing guard
      {"TD Canada Trust", "td"},
      {"RBC Royal Bank", "rbc"},
      {"BMO Bank of Montreal", "bmo"},
      {"Banque Nationale", "national"},
      {"Visa 1td", "td"},                                 // a digit does not block
      {"R O Y A L B A N K", "rbc"},                       // compact pass
      {"C I B C", std::nullopt},                          // too short to compact
      {"mytdbank", "td"},                                 // compact has no guard
      {"ATB Financial and Canadian Western", "atb"},      // leftmost wins
      {"Bank of Nova Scotia", "scotiabank"},              // longest term at the leftmost place
      {"President's Choice Financial", "pcfinancial"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(institution_in(entry.text), entry.key);
  }
}

// Pins the table sizes: adding or dropping a term means changing these numbers too, so an
// accidental edit cannot pass unnoticed.
TEST(InstitutionTables, TermAndCompactCounts) {
  EXPECT_EQ(institution_term_count(), 68u);
  EXPECT_EQ(compact_form_count(), 55u);
}

TEST(InstitutionOf, TopMostNamingLineDecides) {
  // Heights grow upward, so the line at 750 stands above the one at 700. "Royal" and "Bank" share
  // that height and are read together as one line, which beats the "TD" below it.
  const std::vector<Word> words = {word("a", "TD", 1, 700.0), word("b", "Royal", 1, 750.0, 10.0),
                                   word("c", "Bank", 1, 750.0, 60.0)};
  EXPECT_EQ(institution_of(words), "rbc");
  EXPECT_EQ(institution_of({}), std::nullopt);
}

TEST(MastheadWords, TopFifthOfTheFirstPageThenMastheadWords) {
  // On a page 1000 high the top fifth starts at 800, and a word exactly there counts; the next
  // one, at 799.999, does not.
  const Word at_edge = word("edge", "TD", 1, 0.8 * 1000.0);
  const Word below = word("below", "RBC", 1, 0.8 * 1000.0 - 0.001);
  // Sits at height 0, far below the band, yet is kept: words carried in the masthead list are not
  // filtered by position.
  const Word carried = word("m", "logo", 1, 0.0);
  const WordDocument document{.document_ref = "document_1",
                              .content_digest = "d",
                              .acquisition = "text_layer",
                              .pages = {PageWords{.number = 1, .width = 600, .height = 1000, .words = {at_edge, below}}},
                              .masthead = {carried}};
  EXPECT_EQ(masthead_words(document), (std::vector{at_edge, carried}));
  WordDocument empty = document;
  empty.pages.clear();
  EXPECT_EQ(masthead_words(empty), std::vector{carried});
}

class WithOcrMasthead : public ::testing::Test {
 protected:
  // The single word stands at 900 of 1000, inside the top fifth, so its text alone settles whether
  // the document already names an institution.
  WordDocument document(std::string band_text) const {
    return WordDocument{
        .document_ref = "document_2",
        .content_digest = "d",
        .acquisition = "ocr",
        .pages = {PageWords{.number = 1, .width = 600, .height = 1000, .words = {word("w", band_text, 1, 900.0)}}}};
  }
  // The returned function holds the fixture's this pointer, so it reads fail at the time of the
  // call. The request is recorded before the throw, which means failed attempts are counted as
  // well.
  run::PageRecogniser recogniser() {
    return [this](const std::filesystem::path&, const run::PageRequest& request) {
      requests.push_back(request);
      if (fail) throw Error("engine down");
      OcrPage page{.number = 1, .width = 600, .height = 1000, .boxes = {}};
      for (const char* text : {"ROYAL", "BANK", "Statement"}) {
        page.boxes.push_back(OcrBox{.x0 = 0, .y0 = 950, .x1 = 50, .y1 = 960, .text = text, .raw_text = text,
                                    .confidence = 0.9});
      }
      return std::vector{page};
    };
  }
  std::vector<run::PageRequest> requests;
  bool fail = false;
};

TEST_F(WithOcrMasthead, RecognisesTheBandOnlyWhenNeeded) {
  // "Chequing" names no institution, so the band is recognised and the three scripted boxes become
  // three masthead words.
  EXPECT_EQ(with_ocr_masthead(document("Chequing"), "f.pdf", recogniser()).masthead.size(), 3u);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].pages, std::vector{1});
  EXPECT_EQ(requests[0].top_band, 0.2);
  EXPECT_EQ(requests[0].region_key, "-masthead");
  EXPECT_FALSE(requests[0].upright);

  // The words already name an institution: no recognition unless forced.
  const WordDocument named = document("Scotiabank");
  EXPECT_EQ(with_ocr_masthead(named, "f.pdf", recogniser()), named);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(with_ocr_masthead(named, "f.pdf", recogniser(), true).masthead.size(), 3u);
  EXPECT_EQ(requests.size(), 2u);

  // A document already carrying masthead words, or holding no pages, is never recognised.
  const WordDocument carrying = named.with_masthead({word("m", "x", 1)});
  // Both calls pass the force flag, which overrides a named institution but not these two
  // conditions; the request count staying at 2 proves it.
  EXPECT_EQ(with_ocr_masthead(carrying, "f.pdf", recogniser(), true), carrying);
  WordDocument no_pages = document("x");
  no_pages.pages.clear();
  EXPECT_EQ(with_ocr_masthead(no_pages, "f.pdf", recogniser(), true), no_pages);
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(WithOcrMasthead, MastheadWordsCarryTheirBoxesAndIds) {
  const WordDocument read = with_ocr_masthead(document("Chequing"), "f.pdf", recogniser());
  ASSERT_EQ(read.masthead.size(), 3u);
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(read.masthead[index].word_id, "document_2.masthead.o" + std::to_string(index));
    EXPECT_EQ(read.masthead[index].page, 1);
    EXPECT_EQ(read.masthead[index].source, WordSource::kOcr);
    EXPECT_TRUE(read.masthead[index].confirmed);
  }
  // The page's own word still names nothing, so "rbc" can come only from the recognised "ROYAL"
  // and "BANK".
  EXPECT_EQ(institution_of(masthead_words(read)), "rbc");
}

// The recogniser's Error must not escape: a missing masthead is tolerated, and the caller gets
// back the document it passed in.
TEST_F(WithOcrMasthead, FailedRecognitionLeavesTheDocumentUnchanged) {
  fail = true;
  const WordDocument unnamed = document("Chequing");
  EXPECT_EQ(with_ocr_masthead(unnamed, "f.pdf", recogniser()), unnamed);
}

}  // namespace
}  // namespace cw
