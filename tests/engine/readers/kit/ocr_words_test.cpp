/*
 * Tests cutting a recognised word at its blanks into pieces that keep their own place, raw text
 * and repairs, and giving back a closing stop that the repairs removed. Both compare a word's text
 * with its raw text to tell which part was changed. Both also depend on the word's source: OCR
 * boxes are processed, while text-layer words come back as they are. An overload splits a whole
 * document, its masthead included.
 */
#include "engine/readers/kit/ocr_words.h"

#include <gtest/gtest.h>

#include "engine/model/closer_reading.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// The source has to be kOcr, or splitting would return the word whole. Leave raw out when the
// recognised text equals the final text; each piece's raw text is then expected to equal its text.
Word box(std::string_view text, double x0, double width, std::string_view raw = {}) {
  Word word = word_at(text, x0, 500, width, 10);
  word.source = WordSource::kOcr;
  word.confidence = 0.93;
  if (!raw.empty()) word.set_raw_text(std::string(raw));
  return word;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.push_back(word.text);
  return out;
}

TEST(KitOcrWords, BoxSplitsAtItsBlanksIntoPlacedPieces) {
  struct Case {
    std::string_view text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"USD 1,200.00 @ 1.3682", {"USD", "1,200.00", "@", "1.3682"}},
      {"Jan 1", {"Jan", "1"}},
      {"- 162.35", {"-", "162.35"}},
      {"Business Operating Account - 00312345678 Transit # 01234-567",
       {"Business", "Operating", "Account", "-", "00312345678", "Transit", "#", "01234-567"}},
      // Runs of blanks and blanks at either end make no empty piece.
      {"  Jan   12 ", {"Jan", "12"}},
      {"2,518.31", {"2,518.31"}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.text);
    const Word read = box(item.text, 100, 120);
    const std::vector<Word> split = split_at_blanks(read);
    EXPECT_EQ(texts(split), item.pieces);
    // The engine's own ends hold; the pieces run left to right without overlapping.
    EXPECT_EQ(split.front().x0, read.x0);
    // This holds even for the text with blanks at both ends: its first and last pieces still reach
    // the ends of the box.
    EXPECT_EQ(split.back().x1, read.x1);
    for (std::size_t index = 0; index < split.size(); ++index) {
      EXPECT_LT(split[index].x0, split[index].x1);
      // Neighbouring pieces may touch but not overlap.
      if (index > 0) { EXPECT_LE(split[index - 1].x1, split[index].x0); }
      EXPECT_EQ(split[index].y0, read.y0);
      EXPECT_EQ(split[index].confidence, read.confidence);
      EXPECT_EQ(split[index].raw_text(), split[index].text);
    }
    // Pieces take the box's id with .1, .2 and so on, counted from one. A box with nothing to
    // split comes back equal to the original, id included.
    if (split.size() > 1) {
      EXPECT_EQ(split[0].word_id, std::string(read.word_id) + ".1");
      EXPECT_EQ(split[1].word_id, std::string(read.word_id) + ".2");
    } else {
      EXPECT_EQ(split[0], read);
    }
  }
}

TEST(KitOcrWords, PiecesArePlacedByTheirShareOfCharacters) {
  // Nine characters over 90 pt: each takes 10 pt.
  const std::vector<Word> split = split_at_blanks(box("Jan 12 CR", 0, 90));
  ASSERT_EQ(split.size(), 3u);
  // Jan fills characters 0 to 3, 12 fills 4 to 6 and CR starts at 7. Each blank keeps its own 10
  // pt, which becomes the gap between two pieces.
  EXPECT_DOUBLE_EQ(split[0].x1, 30);
  EXPECT_DOUBLE_EQ(split[1].x0, 40);
  EXPECT_DOUBLE_EQ(split[1].x1, 60);
  EXPECT_DOUBLE_EQ(split[2].x0, 70);
}

TEST(KitOcrWords, RepairsStayWithThePieceTheyChanged) {
  // Text and raw text differ in one character of the middle word, so the repair can be traced to
  // that piece and the outer two carry none.
  Word read = box("Your closing balance", 50, 140, "Your c1osing balance");
  read.set_repairs({"digit_letter"});
  const std::vector<Word> split = split_at_blanks(read);
  ASSERT_EQ(split.size(), 3u);
  EXPECT_TRUE(split[0].repairs().empty());
  EXPECT_EQ(split[1].raw_text(), "c1osing");
  EXPECT_EQ(split[1].repairs(), std::vector<std::string>{"digit_letter"});
  EXPECT_TRUE(split[2].repairs().empty());

  // A word read closer says so in every piece.
  read.set_repairs({"digit_letter", std::string(READ_CLOSER)});
  const std::vector<Word> closer = split_at_blanks(read);
  ASSERT_EQ(closer.size(), 3u);
  EXPECT_EQ(closer[0].repairs(), std::vector<std::string>{std::string(READ_CLOSER)});
  EXPECT_EQ(closer[1].repairs(), read.repairs());
  EXPECT_EQ(closer[2].repairs(), std::vector<std::string>{std::string(READ_CLOSER)});
}

TEST(KitOcrWords, PiecesARepairJoinedOrSplitKeepTheRecognisedStretch) {
  struct Case {
    std::string_view text;
    std::string_view raw;
    std::vector<std::string> raw_pieces;
  };
  // In the first case a blank was removed, so the last piece keeps the recognised 1, 2025 with its
  // blank. In the other two a blank was added inside one recognised word; both pieces then report
  // that whole word, as there is no telling which part of it is whose, while the pieces before it
  // still pair one to one.
  const Case cases[] = {
      {"Your balance forward on Jan 1,2025", "Your balance forward on Jan 1, 2025",
       {"Your", "balance", "forward", "on", "Jan", "1, 2025"}},
      {"Jan 12", "Jan12", {"Jan12", "Jan12"}},
      {"DEC 22 DEC 27", "DEC 22 DEC27", {"DEC", "22", "DEC27", "DEC27"}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.text);
    std::vector<std::string> raw;
    for (const Word& part : split_at_blanks(box(item.text, 10, 150, item.raw))) raw.push_back(part.raw_text());
    EXPECT_EQ(raw, item.raw_pieces);
  }
}

TEST(KitOcrWords, TextLayerWordsComeBackWhole) {
  // The text layer's words are the PDF's own, blanks and all.
  const Word text_word = word_at("DEPOSIT / CREDIT", 10, 500, 80);
  const std::vector<Word> split = split_at_blanks(text_word);
  // An OCR box with the same text would give three pieces.
  ASSERT_EQ(split.size(), 1u);
  EXPECT_EQ(split[0], text_word);
}

TEST(KitOcrWords, DocumentPagesAndMastheadAreSplit) {
  WordDocument document = testing::word_document({{box("Jan 3", 50, 30), box("250.00", 300, 30)}}, "ocr");
  // The masthead is held apart from the pages, so splitting the pages alone would leave it in one
  // box.
  document.masthead = {box("TD Canada Trust", 20, 90)};
  const WordDocument split = split_at_blanks(document);
  EXPECT_EQ(texts(split.pages[0].words), (std::vector<std::string>{"Jan", "3", "250.00"}));
  EXPECT_EQ(texts(split.masthead), (std::vector<std::string>{"TD", "Canada", "Trust"}));
  // A piece stays on the page of the box it was cut from.
  EXPECT_EQ(split.pages[0].words[0].page, 1);
}

TEST(KitOcrWords, ClosingStopGivenBackOnlyWhereTheRepairsTookIt) {
  struct Case {
    const char* why;
    std::string_view text;
    std::string_view raw;
    std::string_view given;
  };
  // The stop comes back only when the raw text is the text plus that stop. In the third case a
  // letter O in the raw text differs as well, so the repaired text is returned without it.
  const Case cases[] = {
      {"the stop the repairs took after a figure", "$16.70", "$16.70.", "$16.70."},
      {"no stop read", "$16.70", "$16.70", "$16.70"},
      // Other repairs in the box are not undone: its repaired text stands.
      {"the figure repaired too", "$16.70", "$16.7O.", "$16.70"},
      {"a box of a sentence", "charged $16.70", "charged $16.70.", "charged $16.70."},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(text_with_closing_stop(box(item.text, 100, 40, item.raw)), item.given);
  }
  // A text-layer word is as printed.
  Word printed = word_at("$16.70", 100, 500, 40, 10);
  // The same text and raw text as in the first case above, so the source alone makes the
  // difference.
  printed.set_raw_text("$16.70.");
  EXPECT_EQ(text_with_closing_stop(printed), "$16.70");
  // The rule is applied word by word and the results are joined with one blank, so only the second
  // word gains a stop.
  EXPECT_EQ(line_text_with_closing_stop({box("charged", 60, 30), box("$16.70", 100, 40, "$16.70.")}),
            "charged $16.70.");
}

}  // namespace
}  // namespace cw::reader_kit
