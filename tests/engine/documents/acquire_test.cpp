/*
 * Checks how a line turns a value into evidence, how an OCR value is compared with a second
 * reading, and how words are grouped into lines. The helpers build words, lines and pages by hand,
 * so no document is opened. Evidence carries a page, box, text, source and confirmed flag; the
 * agreement checks use its page, box and text to find the matching words of the second reading.
 * lines_of goes from a page's words to its lines. Table rows carry a reason that SCOPED_TRACE
 * prints when a row fails.
 */
#include "engine/documents/acquire.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

// Corners in page points, with y growing upwards: the grouping tests expect the word with the
// larger y on the earlier line. Being an aggregate, it lets a call pass a bare {x0, y0, x1, y1}.
struct Box {
  double x0, y0, x1, y1;
};

// The text doubles as word_id, so two words with the same text share an id. The defaults give a
// confirmed text-layer word on page 1.
Word word(std::string text, Box box, WordSource source = WordSource::kText, bool confirmed = true, int page = 1) {
  return Word{.word_id = text,
              .text = text,
              .page = page,
              .source = source,
              .confirmed = confirmed,
              .x0 = box.x0,
              .y0 = box.y0,
              .x1 = box.x1,
              .y1 = box.y1,
              .confidence = 1.0};
}

// Joins the words with single spaces, so Total and $12.50 read "Total $12.50". The line's source
// is the caller's choice and is not derived from the words, which lets a text line hold form-field
// words.
Line line_of(std::vector<Word> words, DocSource source = DocSource::kText, int page = 1, int index = 0) {
  std::string text;
  for (const Word& w : words) text += (text.empty() ? "" : " ") + w.text;
  return Line{.page = page, .index = index, .text = text, .words = std::move(words), .source = source};
}

// Returns an optional so that the result compares directly with box() and fits the box of an
// Evidence.
std::optional<BoundingBox> bbox(double x0, double y0, double x1, double y1) { return BoundingBox{x0, y0, x1, y1}; }

// An office line has text but no words, so there is nothing to take a box from. It still counts as
// confirmed, and a narrower value replaces the line's text in the evidence.
TEST(LineTest, WithoutWords) {
  const Line office{.page = 2, .index = 5, .text = "Total 12.50", .words = {}, .source = DocSource::kDocx};
  EXPECT_EQ(office.box(), std::nullopt);
  EXPECT_TRUE(office.confirmed());
  EXPECT_EQ(office.evidence(), (Evidence{.page = 2, .line = 5, .raw_text = "Total 12.50", .source = DocSource::kDocx}));
  EXPECT_EQ(office.evidence("12.50"),
            (Evidence{.page = 2, .line = 5, .raw_text = "12.50", .source = DocSource::kDocx}));
}

// A value is looked for in the line's words after compaction, which drops spaces and the currency
// sign. The words that hold it give the box, source and confirmed flag. Where no word holds it, or
// nothing is left of it, the whole line answers.
TEST(LineTest, EvidenceOfAValueOnALine) {
  const Word total = word("Total", {10, 100, 40, 110});
  const Word amount = word("$12.50", {50, 100, 80, 110});
  const Word again = word("12.50", {90, 101, 120, 111});
  // One amount cut in two: "1 234.56" compacts to 1234.56, which neither word holds, so the
  // evidence falls back to the line. Its box runs from x 10 to 40, and the unconfirmed second word
  // makes it unconfirmed.
  const Word thousands = word("1", {10, 80, 14, 90});
  const Word rest = word("234.56", {16, 80, 40, 90}, WordSource::kText, false);
  const Word label = word("Amount", {0, 60, 30, 70});
  const Word field_amount = word("99.00", {40, 60, 60, 70}, WordSource::kFormField, false);
  const Word field_ref = word("A-17", {70, 61, 90, 71}, WordSource::kFormField);

  struct Case {
    const char* why;
    Line line;
    std::optional<std::string> raw_text;
    Evidence expected;
  };
  // Expected values are listed as page, line, raw_text, source, box, confirmed. In the two-word
  // case both $12.50 and 12.50 hold the key, so the box is their union: x from 50 to 120 and y
  // from 100 to 111, as the second word reaches one point higher.
  const std::vector<Case> cases = {
      {"the whole line when no text is given",
       line_of({total, amount}),
       std::nullopt,
       {1, 0, "Total $12.50", DocSource::kText, bbox(10, 100, 80, 110), true}},
      {"empty text is kept and carries the whole line",
       line_of({total, amount}),
       "",
       {1, 0, "", DocSource::kText, bbox(10, 100, 80, 110), true}},
      {"a lone currency sign compacts to nothing: the whole line",
       line_of({total, amount}),
       "$",
       {1, 0, "$", DocSource::kText, bbox(10, 100, 80, 110), true}},
      {"the one word that holds the amount",
       line_of({total, amount}),
       "12.50",
       {1, 0, "12.50", DocSource::kText, bbox(50, 100, 80, 110), true}},
      {"an amount two words hold: the box spans both",
       line_of({total, amount, again}),
       "$12.50",
       {1, 0, "$12.50", DocSource::kText, bbox(50, 100, 120, 111), true}},
      {"an amount across two words: the line, confirmed only if every word is",
       line_of({thousands, rest}),
       "1 234.56",
       {1, 0, "1 234.56", DocSource::kText, bbox(10, 80, 40, 90), false}},
      {"a value held only by form-field words",
       line_of({label, field_amount, field_ref}),
       "99.00",
       {1, 0, "99.00", DocSource::kFormField, bbox(40, 60, 60, 70), false}},
      {"a confirmed form-field value",
       line_of({label, field_amount, field_ref}),
       "A-17",
       {1, 0, "A-17", DocSource::kFormField, bbox(70, 61, 90, 71), true}},
      {"a value held by a text-layer word on the same line",
       line_of({label, field_amount, field_ref}),
       "Amount",
       {1, 0, "Amount", DocSource::kText, bbox(0, 60, 30, 70), true}},
      {"no single word holds it: the mixed line is not all form field",
       line_of({label, field_amount, field_ref}),
       "Amount 99.00",
       {1, 0, "Amount 99.00", DocSource::kText, bbox(0, 60, 90, 71), false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Absent and empty text are different cases: nullopt calls the overload without a value and
    // yields the line's text, while an empty string goes through the other one and stays empty in
    // raw_text.
    const Evidence evidence = c.raw_text ? c.line.evidence(*c.raw_text) : c.line.evidence();
    EXPECT_EQ(evidence, c.expected);
  }
}

// A word read by OCR counts as unconfirmed even with its flag set. One such word makes the whole
// line unconfirmed, but evidence narrowed to the text-layer word Total stays confirmed.
TEST(LineTest, AnOcrWordIsNeverConfirmedByItsOwnFlag) {
  const Line line =
      line_of({word("Total", {0, 0, 20, 10}), word("12.50", {30, 0, 50, 10}, WordSource::kOcr, true)}, DocSource::kOcr);
  EXPECT_FALSE(line.confirmed());
  EXPECT_FALSE(line.evidence("12.50").confirmed);
  EXPECT_FALSE(line.evidence().confirmed);
  EXPECT_TRUE(line.evidence("Total").confirmed);
  // A form-field word, unlike an OCR word, keeps its own flag, so with both words confirmed the
  // line is too.
  const Line mixed = line_of({word("Total", {0, 0, 20, 10}), word("99.00", {30, 0, 50, 10}, WordSource::kFormField)});
  EXPECT_TRUE(mixed.confirmed());
  EXPECT_EQ(mixed.box(), bbox(0, 0, 50, 10));
}

// An OCR-read page: the second reading's words on page 1, the first reading's value at `box`.
Acquired with_second(std::vector<Word> second_words, int second_page = 1) {
  PageWords page{.number = second_page, .width = 612, .height = 792, .words = std::move(second_words)};
  WordDocument second{.document_ref = "d", .content_digest = "0", .acquisition = "ocr", .pages = {page}};
  // The lines stay empty because the agreement checks can answer from the evidence and the second
  // reading's words.
  return Acquired{.lines = {}, .mode = AcquisitionMode::kOcr, .page_count = 1, .second = std::move(second)};
}

Evidence ocr_evidence(std::string raw_text, std::optional<BoundingBox> box, int page = 1) {
  return Evidence{.page = page,
                  .line = 0,
                  .raw_text = std::move(raw_text),
                  .source = DocSource::kOcr,
                  .box = box,
                  .confirmed = false};
}

// second_read_agrees wants one word of the second reading that both overlaps the value's box and
// contains its compacted text, with case and punctuation kept.
TEST(SecondReadingTest, SamePlace) {
  const auto value_box = bbox(100, 100, 140, 110);
  struct Case {
    const char* why;
    std::vector<Word> second;
    std::string raw_text;
    bool agrees;
  };
  // The value box spans x 100 to 140 and y 100 to 110. A word starting at x 140 or y 110 shares
  // just an edge, an overlap of zero, and does not count. 112.50 agrees because it contains 12.50.
  // In the last row Total overlaps but lacks the value, so the search must go on to the next word.
  const std::vector<Case> cases = {
      {"the same value over the same place", {word("12.50", {101, 99, 139, 111}, WordSource::kOcr)}, "12.50", true},
      {"the currency sign is dropped on both sides", {word("$12.50", {101, 99, 139, 111})}, "12.50", true},
      {"touching edge to edge is not overlapping", {word("12.50", {140, 100, 180, 110})}, "12.50", false},
      {"touching at the top", {word("12.50", {100, 110, 140, 120})}, "12.50", false},
      {"the key need only occur inside the word", {word("112.50", {95, 100, 140, 110})}, "12.50", true},
      {"a comma is not a full stop", {word("12,50", {100, 100, 140, 110})}, "12.50", false},
      {"case counts", {word("abc", {100, 100, 140, 110})}, "ABC", false},
      {"the right value elsewhere on the page", {word("12.50", {300, 100, 340, 110})}, "12.50", false},
      {"the value has nothing left after compaction", {word("$", {100, 100, 140, 110})}, "$", false},
      {"the first overlapping word need not qualify",
       {word("Total", {90, 100, 110, 110}), word("12.50", {110, 100, 140, 110})},
       "12.50",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(with_second(c.second).second_read_agrees(ocr_evidence(c.raw_text, value_box)), c.agrees);
  }
}

TEST(SecondReadingTest, AcrossWords) {
  const auto value_box = bbox(100, 100, 220, 110);
  struct Case {
    const char* why;
    std::vector<Word> second;
    std::string raw_text;
    bool agrees;
  };
  // The first value reduces to 123456789RT0001, and 1234, 5678 and 9RT0001 joined give the same
  // string although the groups break elsewhere. A value with no letter or digit reduces to nothing
  // and must be refused, since an empty key is found in any text.
  const std::vector<Case> cases = {
      {"three groups split otherwise by the second reading",
       {word("1234", {100, 100, 140, 110}), word("5678", {145, 100, 180, 110}), word("9RT0001", {185, 100, 219, 110})},
       "123 456 789 RT 0001",
       true},
      {"a comma and a full stop both drop out", {word("12,50", {100, 100, 140, 110})}, "12.50", true},
      {"case aside", {word("abc", {100, 100, 140, 110})}, "ABC", true},
      {"full case mapping: sharp s reads as SS", {word("STRASSE", {100, 100, 140, 110})}, "Straße", true},
      {"stored right to left, read by left edge",
       {word("456", {150, 100, 180, 110}), word("123", {100, 100, 140, 110})},
       "123456",
       true},
      {"a word off the box is not read",
       {word("123", {100, 100, 140, 110}), word("456", {300, 100, 340, 110})},
       "123456",
       false},
      {"no letter or number in the value", {word("$", {100, 100, 140, 110})}, "$ -", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(with_second(c.second).second_read_agrees_across(ocr_evidence(c.raw_text, value_box)), c.agrees);
  }
}

TEST(SecondReadingTest, NothingToCompareIsNoAgreement) {
  const std::vector<Word> agreeing = {word("12.50", {100, 100, 140, 110})};
  const Evidence good = ocr_evidence("12.50", bbox(100, 100, 140, 110));
  // Both checks must first agree on the full input; otherwise the refusals below could come from
  // the fixture and not from the one piece taken away.
  ASSERT_TRUE(with_second(agreeing).second_read_agrees(good));
  ASSERT_TRUE(with_second(agreeing).second_read_agrees_across(good));

  const Acquired without_second{.lines = {}, .mode = AcquisitionMode::kTextLayer, .page_count = 1};
  const Evidence no_box = ocr_evidence("12.50", std::nullopt);
  const Evidence other_page = ocr_evidence("12.50", bbox(100, 100, 140, 110), 2);
  // Each pair lacks one thing: the second reading, the value's box, or a matching page, the
  // evidence being on page 2 and the words on page 1.
  for (const auto& [acquired, evidence] : std::vector<std::pair<Acquired, Evidence>>{
           {without_second, good}, {with_second(agreeing), no_box}, {with_second(agreeing), other_page}}) {
    EXPECT_FALSE(acquired.second_read_agrees(evidence));
    EXPECT_FALSE(acquired.second_read_agrees_across(evidence));
  }
}

TEST(AcquiredTest, PagesAndText) {
  const Line a = line_of({word("one", {0, 0, 1, 1})}, DocSource::kText, 1, 0);
  const Line b = line_of({word("two", {0, 0, 1, 1})}, DocSource::kText, 1, 1);
  const Line c = line_of({word("three", {0, 0, 1, 1})}, DocSource::kText, 3, 0);
  const Acquired three_pages{.lines = {a, b, c}, .mode = AcquisitionMode::kTextLayer, .page_count = 3};
  // Page 2 has no lines and gets no empty group, so three pages give two groups and a group's
  // position is not its page number.
  EXPECT_EQ(three_pages.pages(), (std::vector<std::vector<Line>>{{a, b}, {c}}));
  EXPECT_EQ(three_pages.text(), "one\ntwo\nthree");

  // A refused document has no mode and no pages; both calls must still answer, with an empty
  // result.
  const Acquired refused{
      .lines = {}, .mode = std::nullopt, .page_count = 0, .refusal = AcquireRefusal::kFileUnreadable};
  EXPECT_TRUE(refused.pages().empty());
  EXPECT_EQ(refused.text(), "");
}

// A text-layer word 20 points wide from `y0` up to `y1`.
Word at(std::string text, double x0, double y0, double y1) { return word(std::move(text), {x0, y0, x0 + 20, y1}); }

PageWords page_of(int number, std::vector<Word> words) {
  return PageWords{.number = number, .width = 612, .height = 792, .words = std::move(words)};
}

// Runs lines_of and flattens each line to page:index and text, so "1:0 A B" is the first line of
// page 1 with A left of B.
std::vector<std::string> grouped(const std::vector<PageWords>& pages) {
  const WordDocument document{.document_ref = "d", .content_digest = "0", .acquisition = "text_layer", .pages = pages};
  std::vector<std::string> out;
  for (const Line& line : lines_of(document)) {
    out.push_back(std::to_string(line.page) + ":" + std::to_string(line.index) + " " + line.text);
  }
  return out;
}

// Words share a line when their vertical middles lie within 0.35 times the page's median word
// height, but at least 2.0. Height 9 gives 3.15 and height 20 gives 7.0; heights 4 and 5 give less
// than 2 and are raised to it. Lines run from the top down and words within a line from left to
// right, so A precedes B even where B sits higher.
TEST(LinesOfTest, ToleranceFromEachPagesWordHeights) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    std::vector<std::string> lines;
  };
  // Middle heights are chosen so that their differences are exact in binary.
  const std::vector<Case> cases = {
      {"median height 9 gives 3.15: exactly that apart is one line",
       {at("A", 0, -4.5, 4.5), at("B", 30, 0.0, 6.3), at("C", 0, -104.5, -95.5)},
       {"1:0 A B", "1:1 C"}},
      {"median height 9: a little more is two lines",
       {at("A", 0, -4.5, 4.5), at("B", 30, 0.0, 6.32), at("C", 0, -104.5, -95.5)},
       {"1:0 B", "1:1 A", "1:2 C"}},
      {"heights 4 and 5 give 2.0: exactly 2 apart is one line",
       {at("A", 0, 98, 102), at("B", 30, 99.5, 104.5)},
       {"1:0 A B"}},
      {"heights 4 and 5: just over 2 apart is two lines",
       {at("A", 0, 98, 102), at("B", 30, 99.51, 104.51)},
       {"1:0 B", "1:1 A"}},
      {"zero heights give 2.0",
       {at("A", 0, 100, 100), at("B", 30, 102, 102), at("C", 60, 104.01, 104.01)},
       {"1:0 C", "1:1 A B"}},
      {"recognised boxes of height 20 give 7.0",
       {at("A", 0, 90, 110), at("B", 30, 97, 117), at("C", 60, 83, 103)},
       {"1:0 A B", "1:1 C"}},
      {"recognised boxes of height 20: just over 7 apart",
       {at("A", 0, 90, 110), at("B", 30, 97.01, 117.01)},
       {"1:0 B", "1:1 A"}},
  };
  // In the first two rows C is there for its height: with it the median is 9 and not an average
  // with B's smaller one. At height 20, C lies 7 below A but 14 below B and starts its own line,
  // so a line does not grow by chaining from neighbour to neighbour.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(grouped({page_of(1, c.words)}), c.lines);
  }
}

// The empty page 2 yields no line, and page 3 starts again at index 0.
TEST(LinesOfTest, EveryPageCountsItsOwnLinesFromZero) {
  const std::vector<PageWords> pages = {
      page_of(1, {at("Total", 0, 700, 710), at("12.50", 30, 700, 710), at("Thanks", 0, 600, 610)}),
      page_of(2, {}),
      page_of(3, {at("Page", 0, 700, 710), word("7", {30, 700, 40, 710}, WordSource::kOcr)}),
  };
  EXPECT_EQ(grouped(pages), (std::vector<std::string>{"1:0 Total 12.50", "1:1 Thanks", "3:0 Page 7"}));
  const WordDocument document{.document_ref = "d", .content_digest = "0", .acquisition = "ocr", .pages = pages};
  const std::vector<Line> lines = lines_of(document);
  EXPECT_EQ(lines[0].source, DocSource::kText);
  // One OCR word beside a text-layer word is enough to mark the line as OCR.
  EXPECT_EQ(lines[2].source, DocSource::kOcr);
  EXPECT_EQ(lines[2].words.size(), 2u);
}

}  // namespace
}  // namespace cw::documents
