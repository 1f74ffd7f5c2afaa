/*
 * Checks when a ValueWords list points at a document's words in place and when it holds copies,
 * telling the two apart by comparing element addresses. A DocumentWords object on the stack marks
 * a reading of one document. While it lives, unchanged words of that document are viewed and other
 * words are copied; once it is gone, every word is copied. A view points into the document, so the
 * document must outlive the lists made from it.
 */
#include "engine/readers/value_words.h"

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "engine/readers/contract.h"
#include "tests/engine/readers/word_builder.h"

namespace cw {
namespace {

using testing::word;

WordDocument document_of(std::vector<Word> words) {
  return WordDocument{.document_ref = "document_1",
                      .content_digest = "digest",
                      .acquisition = "text_layer",
                      .pages = {PageWords{.number = 1, .width = 600, .height = 800, .words = std::move(words)}}};
}

TEST(ValueWords, WithinAReadingTheDocumentsOwnWordsAreViewedAndAnyOtherIsCopied) {
  const WordDocument document = document_of({word("Jan"), word("5"), word("12.40")});
  const std::vector<Word>& own = document.pages[0].words;
  Word repaired = own[2];
  repaired.text = "12.46";
  Word unnamed = word("CR");
  // With an empty id the word names no word of the document, so its text must survive by copy.
  unnamed.word_id = SharedText();

  const DocumentWords reading(document);
  const ValueWords words({own[0], repaired, own[1], unnamed, word("elsewhere")});
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(&words[0], &own[0]);
  EXPECT_EQ(&words[2], &own[1]);
  // A word the reader changed is its own copy, never the document's word under its id.
  EXPECT_NE(&words[1], &own[2]);
  EXPECT_EQ(words[1].text, "12.46");
  EXPECT_EQ(own[2].text, "12.40");
  EXPECT_EQ(words[3].text, "CR");
  EXPECT_EQ(words[4].text, "elsewhere");
  EXPECT_EQ(line_text(words), "Jan 12.46 5 CR elsewhere");
  EXPECT_EQ(words, (std::vector<Word>{own[0], repaired, own[1], unnamed, words[4]}));
}

TEST(ValueWords, OutsideAReadingEveryWordIsCopied) {
  const WordDocument document = document_of({word("Jan")});
  const Word& own = document.pages[0].words[0];
  {
    // Locals are destroyed in reverse order, so the inner reading ends before the outer one.
    const DocumentWords reading(document);
    const DocumentWords inner(document_of({word("Feb")}));
  }
  // Both readings are over: nothing is viewed, however they nested.
  const ValueWords words({own});
  EXPECT_NE(&words[0], &own);
  EXPECT_EQ(words[0], own);
}

TEST(ValueWords, ACopyHoldsCopiesOfItsOwnAndViewsWhatTheOriginalViewed) {
  const WordDocument document = document_of({word("Jan"), word("5")});
  const Word& own = document.pages[0].words[0];
  const DocumentWords reading(document);
  // Held by pointer so the original can be destroyed before its copies are inspected.
  auto original = std::make_unique<TextValue>(
      TextValue::make({.value = "Jan ACME", .words = {own, word("ACME")}, .rule = "text.as_printed"}));
  const TextValue copy = *original;
  // Starts with another value, so the assignment has words to replace.
  TextValue assigned = TextValue::make({.value = "5", .words = {document.pages[0].words[1]}, .rule = "text.as_printed"});
  assigned = *original;
  original.reset();
  for (const TextValue* value : std::initializer_list<const TextValue*>{&copy, &assigned}) {
    EXPECT_EQ(&value->words()[0], &own);
    EXPECT_EQ(value->words()[1].text, "ACME");
    EXPECT_EQ(value->raw_text(), "Jan ACME");
  }
  // Neither copy shares its ACME with the other.
  EXPECT_NE(&copy.words()[1], &assigned.words()[1]);
}

}  // namespace
}  // namespace cw
