// The BMO Mastercard's pages on hand-placed words: how each line of a page is accounted
// for (notice pages, subtotals, rate and cash-back boxes, the credit box, findings), the
// "Page n of m" markers and completeness, detection's marks and the statement identity.
#include <gtest/gtest.h>

#include "engine/readers/bmo/bmo_card.h"
#include "tests/engine/readers/card_words.h"

namespace cw::bmo_card {
namespace {

using testing::card_page;
using testing::card_word;
using testing::right_word;

// One word of a line; at() adds the height, the page and a width of 20.
struct Placed {
  std::string text;
  double x0;
};

// Words at one height form one printed line. The fixed width matters for figures: one placed at
// 540 ends at 560, the amount column's right edge, and one at 320 ends at 340, where the summary
// figures end.
std::vector<Word> at(double y, const std::vector<Placed>& placed, int page = 1) {
  std::vector<Word> out;
  for (const Placed& word : placed) out.push_back(card_word(word.text, word.x0, y, 20, page));
  return out;
}

// The second vector must not be the first one, because inserting a vector's own range into itself
// is undefined.
void add(std::vector<Word>& words, const std::vector<Word>& more) { words.insert(words.end(), more.begin(), more.end()); }

// The caption line of a table: date column at 40, description at 140, amount 520..560.
std::vector<Word> caption_line(double y, int page) {
  // The line opens with DATE, which captions() requires, and carries its amount caption itself, so
  // no line above is needed.
  return {card_word("DATE", 40, y, 20, page), card_word("DATE", 88, y, 20, page),
          card_word("DESCRIPTION", 140, y, 40, page), right_word("AMOUNT ($)", 560, y, 40, page)};
}

// Page 1 names the bank and the period and prints a two-line panel; both pages print
// their marker at the foot.
std::vector<PageWords> two_pages(std::vector<Word> first_extra, std::vector<Word> second_extra) {
  // The summary lines stand at 720 and 710 and the marker at 40. Extra lines belong between them:
  // one at the marker's height would keep the marker from being read on a text layer.
  std::vector<Word> first = {card_word("Bank of Montreal", 40, 760, 60),
                             card_word("Sept. 5, 2024 - Oct. 4, 2024", 400, 740, 120),
                             card_word("Previous balance", 40, 720, 60), right_word("1,000.00", 340, 720, 30),
                             card_word("New balance", 40, 710, 60), right_word("1,000.00", 340, 710, 30),
                             card_word("Page 1 of 2", 280, 40, 40)};
  add(first, first_extra);
  // Without extra words page 2 holds nothing but its marker, so a test that wants a table there
  // has to pass caption_line itself.
  std::vector<Word> second = {card_word("Page 2 of 2", 280, 40, 40, 2)};
  add(second, second_extra);
  return {card_page(first, 1), card_page(second, 2)};
}

// The rows read, then the findings on `page` and every exclusion as text:rule.
std::string describe(const ParsedStatement& statement, int page) {
  std::string out = "rows=" + std::to_string(statement.rows.size());
  // Findings are filtered by page, so one that names no page never shows here; rows and exclusions
  // are counted over the whole statement.
  for (const ReadFinding& finding : statement.read_findings)
    if (finding.page == page) out += " " + finding.reason;
  for (const Exclusion& exclusion : statement.excluded) {
    // Drops the rule's prefix up to its first dot. Without a dot, find gives npos, and npos + 1
    // wraps to 0, so the whole rule is kept.
    const std::string rule = exclusion.second.substr(exclusion.second.find('.') + 1);
    out += " " + exclusion.first.text + ":" + rule;
  }
  return out;
}

// A line with a figure must end up somewhere: as a row, as an exclusion under a named rule, or as
// a finding. The expected text lists all three, so a figure dropped silently fails the case as
// surely as one misread.
TEST(BmoCardPages, EveryLineIsARowAnExclusionOrAFinding) {
  struct Case {
    const char* why;
    // The page that receives the lines and whose findings are described. Some rules depend on it:
    // the interest total is excluded on page 1 but not on page 2.
    int page;
    bool caption;
    std::vector<std::vector<Placed>> lines;
    std::string expected;
  };
  const std::vector<Placed> fee = {{"Fee", 40}, {"25.00", 540}};
  const std::vector<Placed> store_row = {{"Sept. 6", 40}, {"Sept. 9", 88}, {"STORE", 140}, {"12.00", 540}};
  // Most cases come in pairs that differ in one point. A notice heading counts on the third line
  // and not on the fifth; once it counts, the page's dates, figures and even its marker are
  // excluded as prose. A subtotal needs a table above it. A rate needs four decimals, with or
  // without the sign, to mark its line as the interest box. "Continued on page 3" does not close
  // the table, as the row after it is still read. The credit-box line is excluded only outside the
  // table.
  const Case cases[] = {
      {"the notice heading on the third line", 2, false,
       {{{"Notes", 40}}, {{"Example", 40}, {"Jan. 5", 100}}, {{"IMPORTANT INFORMATION ABOUT YOUR ACCOUNT", 40}}, fee},
       "rows=0 Page 2 of 2:notice_page_prose Jan. 5:notice_page_prose 25.00:notice_page_prose"},
      {"the notice heading on the fifth line", 2, false,
       {{{"Notes", 40}}, {{"Notes", 40}}, {{"Notes", 40}}, {{"Notes", 40}},
        {{"IMPORTANT INFORMATION ABOUT YOUR ACCOUNT", 40}}, fee},
       "rows=0 page_not_read"},
      {"a subtotal in a table", 2, true, {store_row, {{"Subtotal for JANE SAMPLE", 140}, {"12.00", 540}}},
       "rows=1 12.00:section_subtotal"},
      {"a subtotal before any caption", 2, false, {{{"Subtotal for JANE SAMPLE", 140}, {"12.00", 540}}},
       "rows=0 page_not_read"},
      {"the interest total on the first page", 1, false, {{{"Total interest charges", 40}, {"0.00", 320}}},
       "rows=0 0.00:interest_rate_box"},
      {"the interest total on a later page", 2, false, {{{"Total interest charges", 40}, {"0.00", 320}}},
       "rows=0 page_not_read"},
      {"a rate with four decimals", 2, false, {{{"Purchases", 40}, {"19.9900%", 200}, {"12.34", 320}}},
       "rows=0 12.34:interest_rate_box"},
      {"a rate with four decimals and no sign", 2, false, {{{"Purchases", 40}, {"19.9900", 200}, {"12.34", 320}}},
       "rows=0 12.34:interest_rate_box"},
      {"a rate with three decimals", 2, false, {{{"Purchases", 40}, {"19.990%", 200}, {"12.34", 320}}},
       "rows=0 page_not_read"},
      {"a dated line without a figure in a table", 2, true, {{{"Sept. 6", 40}, {"Sept. 9", 88}, {"STORE", 140}}},
       "rows=0 unreadable_line"},
      {"a row after the table's end line", 2, true, {{{"Continued on page 3", 140}}, store_row}, "rows=1"},
      {"a figure line on a page without a caption", 2, false, {{{"Adjustment", 40}, {"5.00", 540}}},
       "rows=0 page_not_read"},
      {"a credit-box line above the caption", 1, false, {{{"Credit Limit", 400}, {"$5,000.00", 520}}},
       "rows=0 $5,000.00:credit_box_or_payment_stub"},
      {"the same line inside the table", 1, true, {{{"Credit Limit", 400}, {"$5,000.00", 520}}},
       "rows=0 unreadable_line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> extra;
    // The caption, when wanted, takes 690; each line then steps down 10 before it is placed, so
    // the first stands at 680 and never shares the caption's height.
    double y = 690;
    if (c.caption) add(extra, caption_line(y, c.page));
    for (const auto& line : c.lines) add(extra, at(y -= 10, line, c.page));
    // When the lines go on page 1, page 2 gets a bare caption line, so the statement still has a
    // table page. Otherwise page 1 keeps only its summary and marker.
    const auto pages = c.page == 1 ? two_pages(extra, caption_line(690, 2)) : two_pages({}, extra);
    EXPECT_EQ(describe(READER.read_pages(pages, "text_layer"), c.page), c.expected);
  }
}

// Page 1 as the first engine boxes it: a credit-box figure set a few points off the
// summary line beside it is still read with its own label below it, and a rate boxed
// with its label still marks the interest box.
TEST(BmoCardPages, RecognisedFirstPageBoxes) {
  // Marks each word as coming from a recogniser. The vector is taken by value, so the words passed
  // in are changed in a copy and returned.
  const auto recognised = [](std::vector<Word> words) {
    for (Word& word : words) word.source = WordSource::kOcr;
    return words;
  };
  struct Case {
    const char* why;
    std::vector<Word> words;
    std::string expected;
  };
  // In the first case the figure is at 707, 3 points from "New balance" at 710 and 2.5 from its
  // own label at 704.5. It must go with the label and leave the closing balance of 1,000.00 alone.
  // In the second the rate is not a word of its own, so it has to be found inside the box's text.
  const Case cases[] = {
      // The stub's figure stands 3 points below the closing line's middle, its label
      // 5.5 points: one line tolerance apart on the panel's side of the page.
      {"a credit-box figure beside the closing line",
       recognised({right_word("$10.00", 560, 707, 30), card_word("Minimum payment due", 400, 704.5, 60)}),
       "rows=0 $10.00:credit_box_or_payment_stub"},
      {"a rate in one box with its label",
       recognised({card_word("Purchases 19.9900%", 40, 500, 80), right_word("0.00", 340, 500, 20)}),
       "rows=0 0.00:interest_rate_box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(OCR_READER.read_pages(two_pages(c.words, caption_line(690, 2)), "ocr"), 1), c.expected);
  }
}

// A figure line ending within 6.0 points of the "Amount earned" caption's right edge is
// cash back earned; the zone lasts until a line without figures.
TEST(BmoCardPages, CashBackUnderItsCaption) {
  // The caption's right edge is at 500, so figures ending from 494 to 506 lie in the zone. The
  // first figure stays at 494 and only the second moves.
  struct Case {
    const char* why;
    double second_x1;
    bool closed_between;
    std::string expected;
  };
  // The line is judged as a whole: with the second figure at 506.5 the first is not excluded
  // either, although it lies in reach, and the page is reported as not read.
  const Case cases[] = {
      {"figures 6.0 either side", 506, false, "rows=0 4.00:cash_back_earned 5.00:cash_back_earned"},
      {"one figure 6.5 away", 506.5, false, "rows=0 page_not_read"},
      {"a line without figures between", 506, true, "rows=0 page_not_read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> extra = {card_word("Cash back", 300, 680, 40, 2), right_word("Amount earned", 500, 680, 60, 2)};
    // "Groceries" stands at 670, between the caption at 680 and the figures at 660. It has no
    // figure and so closes the zone before they are reached.
    if (c.closed_between) extra.push_back(card_word("Groceries", 40, 670, 40, 2));
    add(extra, {card_word("Gas", 40, 660, 20, 2), right_word("4.00", 494, 660, 20, 2),
                right_word("5.00", c.second_x1, 660, 12, 2)});
    EXPECT_EQ(describe(READER.read_pages(two_pages({}, extra), "text_layer"), 2), c.expected);
  }
}

// A page with two captions is listed once among the transaction pages. With no caption on any page
// the reader adds a finding for the statement as a whole, which is why it carries no page; it
// comes last in the list.
TEST(BmoCardPages, TablePagesAndNoTable) {
  std::vector<Word> two_captions = caption_line(690, 2);
  add(two_captions, caption_line(500, 2));
  EXPECT_EQ(READER.read_pages(two_pages({}, two_captions), "text_layer").transaction_pages, std::vector<int>{2});
  const ParsedStatement none = READER.read_pages(two_pages({}, {}), "text_layer");
  ASSERT_FALSE(none.read_findings.empty());
  EXPECT_EQ(none.read_findings.back().reason, "no_transaction_page");
  EXPECT_EQ(none.read_findings.back().page, std::nullopt);
}

TEST(BmoCardMarkers, MarkerLinesAsPrinted) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    const char* acquisition;
    std::vector<std::pair<int, int>> markers;
  };
  // Lowers the two numbers against the words "Page" and "of". A drop of 3 still counts as one line
  // on a text layer, and 4.5 does not, whereas the OCR route accepts 4.5: its line tolerance is
  // wider.
  const auto split = [](double drop) {
    return std::vector<Word>{card_word("Page", 280, 40), card_word("2", 302, 40 - drop, 5), card_word("of", 310, 40),
                             card_word("4", 322, 40 - drop, 5)};
  };
  std::vector<Word> twice = {card_word("Page 2 of 3", 280, 760, 40)};
  add(twice, {card_word("Page 2 of 3", 280, 40, 40)});
  // On a text layer a marker must have its line to itself. The match is sensitive to case and
  // takes no three-digit page number, but blanks inside and between boxes are evened out. Two
  // markers on one page are both returned, top first; what a repeat means is left to
  // pages_complete.
  const Case cases[] = {
      {"numbers 3 points lower on a text layer", split(3), "text_layer", {{2, 4}}},
      {"numbers 4.5 points lower on a text layer", split(4.5), "text_layer", {}},
      {"numbers 4.5 points lower on an OCR route", split(4.5), "ocr", {{2, 4}}},
      {"another word at the same height", {card_word("Page 2 of 4", 280, 40, 40), card_word("Thank you", 40, 40)},
       "text_layer", {}},
      {"boxes carrying extra blanks", {card_word("Page 2", 280, 40), card_word(" of  4", 302, 40)}, "ocr", {{2, 4}}},
      {"lower case", {card_word("page 2 of 4", 280, 40, 40)}, "text_layer", {}},
      {"a page number of three digits", {card_word("Page 100 of 4", 280, 40, 40)}, "text_layer", {}},
      {"top and foot, the top first", twice, "text_layer", {{2, 3}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(markers(card_page(c.words), c.acquisition), c.markers);
  }
}

// Completeness takes a page's number from its marker or, for a notice page without one, from its
// position in the statement.
TEST(BmoCardMarkers, CompletenessByPositionAndNoticePages) {
  // A page printing its markers at the foot, after `lines` lines of text.
  const auto page = [](int number, std::vector<std::pair<int, int>> marks, std::vector<std::string> lines = {},
                       bool opens = false) {
    // The height drops by 20 before each word is placed, so each has a line to itself, in the
    // order opening line, text, markers. That order decides on which line of the page a notice
    // heading falls.
    std::vector<Word> words;
    double y = 700;
    if (opens) words.push_back(card_word("Transactions since your last statement", 40, y -= 20, 150, number));
    for (const std::string& text : lines) words.push_back(card_word(text, 40, y -= 20, 150, number));
    for (const auto& [n, m] : marks) {
      words.push_back(card_word("Page " + std::to_string(n) + " of " + std::to_string(m), 280, y -= 20, 40, number));
    }
    return card_page(words, number);
  };
  // The pair stands on either side of the limit for a notice heading: the second line is near
  // enough to the top, the fifth is not.
  const std::vector<std::string> notice_second = {"Notes", "IMPORTANT INFORMATION ABOUT YOUR ACCOUNT"};
  const std::vector<std::string> notice_fifth = {"Notes", "Notes", "Notes", "Notes",
                                                 "IMPORTANT INFORMATION ABOUT YOUR ACCOUNT"};
  struct Case {
    const char* why;
    std::vector<PageWords> pages;
    bool complete;
  };
  // The unmarked page 4 completes a statement of 4 only if it is recognised as a notice page. File
  // pages 4 to 6 printing 1 to 3 are complete, so the printed numbers are held against the
  // statement's own start. A repeated marker does no harm while nothing is missing. With a page
  // missing, exactly one page must open the table, for otherwise it is not known on which side of
  // the gap the rows lie.
  const Case cases[] = {
      {"an unmarked notice page, heading on its second line",
       {page(1, {{1, 4}}), page(2, {{2, 4}}, {}, true), page(3, {{3, 4}}), page(4, {}, notice_second)}, true},
      {"the heading on its fifth line",
       {page(1, {{1, 4}}), page(2, {{2, 4}}, {}, true), page(3, {{3, 4}}), page(4, {}, notice_fifth)}, false},
      {"a bound statement's pages 4 to 6",
       {page(4, {{1, 3}}), page(5, {{2, 3}}, {}, true), page(6, {{3, 3}})}, true},
      {"no readable marker on any page", {page(1, {}, notice_second), page(2, {}, notice_second)}, false},
      {"a marker twice on a page, none missing",
       {page(1, {{1, 2}, {1, 2}}), page(2, {{2, 2}}, {}, true)}, true},
      {"one page number on two pages", {page(1, {{1, 3}}), page(2, {{1, 3}}, {}, true)}, false},
      {"no page opens the table, one missing", {page(1, {{1, 3}}), page(3, {{3, 3}})}, false},
      {"two pages open the table, one missing",
       {page(1, {{1, 4}}), page(3, {{3, 4}}, {}, true), page(4, {{4, 4}}, {}, true)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(pages_complete(c.pages, "text_layer"), c.complete);
  }
}

// Statement starts: a page printing its own summary or "Page 1 of m".
TEST(BmoCardPages, StatementStarts) {
  // The summary and marker helpers below know nothing of pages, so each word's page is set here to
  // agree with the page that holds it.
  const auto page = [](int number, std::vector<Word> words) {
    for (Word& word : words) word.page = number;
    return card_page(std::move(words), number);
  };
  const auto summary = [] {
    return std::vector<Word>{card_word("Previous balance", 40, 720, 60), right_word("1,000.00", 340, 720, 30)};
  };
  const auto marker = [](int n, int m) {
    return std::vector<Word>{card_word("Page " + std::to_string(n) + " of " + std::to_string(m), 280, 40, 40)};
  };
  struct Case {
    const char* why;
    std::vector<PageWords> pages;
    std::vector<std::vector<int>> statements;
  };
  // The first page opens a statement even when it prints neither sign, as pages 1 and 2 of the
  // third case show. "Page 2 of 3" opens nothing. Numbers are carried through as given: an input
  // that starts at page 5 gives 5 to 8, not 1 to 4.
  const Case cases[] = {
      {"one statement", {page(1, summary()), page(2, marker(2, 3)), page(3, marker(3, 3))}, {{1, 2, 3}}},
      {"two bound", {page(1, marker(1, 3)), page(2, {}), page(3, {}), page(4, summary()), page(5, {}), page(6, {})},
       {{1, 2, 3}, {4, 5, 6}}},
      {"the first page starts nothing of its own", {page(1, {}), page(2, {}), page(3, marker(1, 2)), page(4, {})},
       {{1, 2}, {3, 4}}},
      {"pages sliced from a larger input", {page(5, summary()), page(6, {}), page(7, {}), page(8, {})},
       {{5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WordDocument document{.document_ref = "document_1", .content_digest = "d", .acquisition = "text_layer",
                          .pages = c.pages};
    std::vector<std::vector<int>> got;
    // read() does the splitting, and this test calls it for that reason; the page tests above use
    // read_pages(), which takes its pages as one statement.
    for (const ParsedStatement& statement : READER.read(document)) got.push_back(statement.pages);
    EXPECT_EQ(got, c.statements);
  }
}

// The score is the share of three marks found: the generation's period or date caption, the
// previous balance and the brand. It counts only once the institution and the generation's own
// caption are present; without either it is 0.0 however many marks there are.
TEST(BmoCardDetect, CaptionGatesAndMarksByGeneration) {
  const Word bank = card_word("Bank of Montreal", 40, 100, 60);
  const Word g1_caption = card_word("Summary of your account", 40, 700, 100);
  const Word g1_period = card_word("Statement period", 400, 720, 60);
  const Word previous = card_word("Previous balance", 40, 680, 60);
  const Word brand = card_word("BMO Mastercard for Business", 400, 740, 100);
  const Word g2_caption = card_word("PERIOD COVERED BY THIS STATEMENT", 40, 620, 120);
  const Word g2_date = card_word("Statement Date", 40, 740, 50);
  struct Case {
    const char* why;
    std::vector<Word> words;
    const char* acquisition;
    double g1;
    double g2;
  };
  // With the gate open, one mark gives 1/3 and two give 2/3. The gates are independent, so a page
  // with both captions scores 1.0 for both generations. Case matters for some marks only:
  // "PREVIOUS BALANCE" counts, while "STATEMENT PERIOD", "Statement date" and "MASTERCARD" do not.
  // The g2 caption must match as a whole, without a word added after or within it. The g1 caption
  // fails when split into words on a line shared with others, but passes as one box.
  const Case cases[] = {
      {"g1 caption, no mark", {bank, g1_caption}, "ocr", 0.0, 0.0},
      {"g1 caption and one mark", {bank, g1_caption, g1_period}, "ocr", 1 / 3.0, 0.0},
      {"g1 caption and two marks", {bank, g1_caption, g1_period, previous}, "ocr", 2 / 3.0, 0.0},
      {"g1 caption and three marks", {bank, g1_caption, g1_period, previous, brand}, "ocr", 1.0, 0.0},
      {"g1 marks without the caption", {bank, g1_period, previous, brand}, "ocr", 0.0, 0.0},
      {"g2 caption and its marks", {bank, g2_caption, g2_date, previous, brand}, "ocr", 0.0, 1.0},
      {"both captions", {bank, g1_caption, g1_period, g2_caption, g2_date, previous, brand}, "ocr", 1.0, 1.0},
      {"no institution", {g1_caption, g1_period, previous, brand}, "ocr", 0.0, 0.0},
      {"marks in the wrong case",
       {bank, g1_caption, g2_caption, card_word("STATEMENT PERIOD", 400, 720, 60),
        card_word("Statement date", 40, 740, 50), card_word("MASTERCARD", 400, 760, 50)},
       "ocr", 0.0, 0.0},
      {"a previous total balance with its date", {bank, g1_caption, card_word("Previous total balance, Jan. 5", 40, 680, 90)},
       "ocr", 1 / 3.0, 0.0},
      {"PREVIOUS BALANCE", {bank, g1_caption, card_word("PREVIOUS BALANCE", 40, 680, 60)}, "ocr", 1 / 3.0, 0.0},
      {"a caption with another word after it", {bank, card_word("PERIOD COVERED BY THIS STATEMENT ONLY", 40, 620, 140),
                                                g2_date},
       "ocr", 0.0, 0.0},
      {"two words between PERIOD and BY", {bank, card_word("PERIOD NOT COVERED BY THIS STATEMENT", 40, 620, 140), g2_date},
       "ocr", 0.0, 0.0},
      {"the g1 caption sharing its printed line",
       {bank, card_word("Summary", 40, 700, 30), card_word("of", 72, 700, 8), card_word("your", 82, 700, 16),
        card_word("account", 100, 700, 28), card_word("Card number", 300, 700, 40), g1_period},
       "text_layer", 0.0, 0.0},
      {"the g1 caption as one box beside other words",
       {bank, g1_caption, card_word("Card number", 300, 700, 40), g1_period}, "ocr", 1 / 3.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const WordDocument document{.document_ref = "document_1", .content_digest = "d", .acquisition = c.acquisition,
                                .pages = {card_page(c.words)}};
    // The g1 instance follows the route, as the wrong one would score 0.0 on any page. The
    // string_view makes this a comparison of text; two const char pointers would be compared by
    // address.
    const BmoMastercard& g1 = std::string_view(c.acquisition) == "ocr" ? OCR_READER : READER;
    EXPECT_DOUBLE_EQ(g1.detect(document), c.g1);
    // The g2 instance used here serves the OCR route, so on a text layer its expected score is 0.0
    // whatever the case lists.
    EXPECT_DOUBLE_EQ(G2_OCR_READER.detect(document), std::string_view(c.acquisition) == "ocr" ? c.g2 : 0.0);
  }
}

TEST(BmoCardDetect, OnlyTheInstancesOfTheRoute) {
  // Carries the g1 caption and all three g1 marks, so an instance that answers its route scores
  // exactly 1.0. With no g2 caption on the page, the g2 instances score 0.0 on each route.
  const std::vector<Word> g1 = {card_word("Bank of Montreal", 40, 100, 60),
                                card_word("Summary of your account", 40, 700, 100),
                                card_word("Statement period", 400, 720, 60), card_word("Previous balance", 40, 680, 60),
                                card_word("BMO Mastercard", 400, 740, 60)};
  struct Case {
    const char* acquisition;
    std::vector<const BmoMastercard*> scoring;
  };
  // READER serves two acquisitions, the plain text layer and the one confirmed by OCR. "table"
  // belongs to none of the instances.
  const Case cases[] = {{"text_layer", {&READER}},
                        {"text_layer_ocr_confirmed", {&READER}},
                        {"ocr", {&OCR_READER}},
                        {"ocr_text_layer_refused", {&ROUTE_READER}},
                        {"table", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acquisition);
    const WordDocument document{.document_ref = "document_1", .content_digest = "d", .acquisition = c.acquisition,
                                .pages = {card_page(g1)}};
    for (const BmoMastercard* reader : {&READER, &OCR_READER, &ROUTE_READER, &G2_OCR_READER, &G2_ROUTE_READER}) {
      // Readers are compared by address, so the expected list has to name the instances
      // themselves.
      const bool scores = std::find(c.scoring.begin(), c.scoring.end(), reader) != c.scoring.end();
      EXPECT_EQ(reader->detect(document), scores ? 1.0 : 0.0) << reader->id;
    }
    // A document without pages must score 0.0, not fail on a missing first page.
    EXPECT_EQ(READER.detect(WordDocument{.document_ref = "document_1", .content_digest = "d",
                                         .acquisition = "text_layer", .pages = {}}),
              0.0);
  }
}

TEST(BmoCardDetect, LabelBeforeTheFirstFigure) {
  struct Case {
    Line line;
    std::string label;
  };
  // The label is the text of the boxes before the first one that contains a figure, trimmed and
  // joined by single blanks. The 5 of "Jan. 5" is no figure and stays; "1,234.56" ends the label.
  // A box such as "Fees 0.00" is left out whole, its words included, so only "Total" remains. A
  // line that starts with a figure has an empty label, and one without any figure is all label.
  const Case cases[] = {
      {{card_word("Previous", 40, 500), card_word("balance,", 62, 500), card_word("Jan.", 84, 500),
        card_word("5", 100, 500, 5), card_word("1,234.56", 300, 500)},
       "Previous balance, Jan. 5"},
      {{card_word("1,234.56", 40, 500), card_word("Fees", 100, 500)}, ""},
      {{card_word("Fees", 40, 500), card_word("charged", 62, 500)}, "Fees charged"},
      {{card_word("Total", 40, 500), card_word("Fees 0.00", 62, 500)}, "Total"},
      {{card_word(" Fees ", 40, 500), card_word("charged", 62, 500)}, "Fees charged"},
  };
  for (const Case& c : cases) EXPECT_EQ(label(c.line), c.label);
}

TEST(BmoCardIdentity, FieldsFromTheirPrintedLines) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::string product;
    std::string account;
    std::string period;  // start..end, empty: none
  };
  // Gives the words of a later page their page number; page 1 cases do without it.
  const auto on = [](int number, std::vector<Word> words) {
    for (Word& word : words) word.page = number;
    return words;
  };
  // The product may come from a later page, but the first one found is kept; the period is read
  // from page 1 only. Product and period each have to stand on one line. A period with an
  // impossible date such as Feb. 30 is passed over, and the search goes on to the line below,
  // giving 2024-02-01..2024-03-01. A card number masked to its last four digits gives no account
  // label.
  const Case cases[] = {
      {"product on page 2 only",
       {{card_word("BMO", 40, 760), card_word("Mastercard", 40, 745, 40)},
        on(2, {card_word("BMO Mastercard for Business", 40, 760, 100)})},
       "BMO Mastercard for Business", "", ""},
      {"product on both pages, page 1's kept",
       {{card_word("BMO Mastercard", 40, 760, 60)}, on(2, {card_word("BMO Mastercard for Business", 40, 760, 100)})},
       "BMO Mastercard", "", ""},
      {"product followed by more words", {{card_word("BMO Mastercard for Business Statement", 40, 760, 140)}},
       "BMO Mastercard for Business", "", ""},
      {"card number with its caption", {{card_word("Card", 300, 700), card_word("number:", 322, 700, 30),
                                         card_word("XXXX XXXX XXXX 1234", 360, 700, 80)}},
       "", "XXXX XXXX XXXX 1234", ""},
      {"last four masked", {{card_word("Card number: XXXX XXXX XXXX XXXX", 300, 700, 120)}}, "", "", ""},
      {"period with full stops", {{card_word("Sept. 5, 2024 - Oct. 4, 2024", 300, 700, 120)}}, "", "",
       "2024-09-05..2024-10-04"},
      {"period tight with an en dash", {{card_word("Sep 5,2024\u2013Oct 4,2024", 300, 700, 120)}}, "", "",
       "2024-09-05..2024-10-04"},
      {"no calendar date, a later line read",
       {{card_word("Feb. 30, 2024 - Mar. 29, 2024", 300, 700, 120),
         card_word("Feb. 1, 2024 - Mar. 1, 2024", 300, 680, 120)}},
       "", "", "2024-02-01..2024-03-01"},
      {"no calendar date alone", {{card_word("Feb. 30, 2024 - Mar. 29, 2024", 300, 700, 120)}}, "", "", ""},
      {"card number and period on one line",
       {{card_word("Card number: XXXX XXXX XXXX 1234", 40, 700, 140),
         card_word("Sept. 5, 2024 - Oct. 4, 2024", 300, 700, 120)}},
       "", "XXXX XXXX XXXX 1234", "2024-09-05..2024-10-04"},
      {"period on page 2 only", {{}, on(2, {card_word("Sept. 5, 2024 - Oct. 4, 2024", 300, 700, 120)})}, "", "", ""},
      {"period over two lines",
       {{card_word("Sept. 5, 2024 -", 300, 700, 60), card_word("Oct. 4, 2024", 300, 690, 60)}}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<PageWords> pages;
    for (std::size_t index = 0; index < c.pages.size(); ++index)
      pages.push_back(card_page(c.pages[index], static_cast<int>(index) + 1));
    // The call is qualified because the variable of the same name hides the function from the
    // point where it is declared, its own initialiser included.
    const ReadIdentity identity = bmo_card::identity(pages, "text_layer");
    EXPECT_EQ(identity.product ? identity.product->value() : "", c.product);
    EXPECT_EQ(identity.account_label ? identity.account_label->value() : "", c.account);
    // The end date is read on the strength of the start date alone, so identity has to set the two
    // together.
    EXPECT_EQ(identity.period_start ? iso(identity.period_start->value()) + ".." + iso(identity.period_end->value()) : "",
              c.period);
  }
}

}  // namespace
}  // namespace cw::bmo_card
