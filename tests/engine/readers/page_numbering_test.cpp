/*
 * Prints page numbers such as "Page 2 of 3" on made-up documents and checks which findings the
 * numbering check leaves on the statements that hold those pages. A test builds a document from
 * short markers, gives statements their pages, runs hold_to_page_numbers with a reader's numbering
 * pattern, and compares the findings as text. The check writes into the statements passed to it,
 * so they are built anew for each case. The last test reads single pages directly, without
 * statements.
 */
#include "engine/readers/page_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/readers/word_builder.h"
#include "tests/support/word_at.h"

namespace cw {
namespace {

// One page per entry: "n/m" prints "Page n of m" in its footer, "-" prints no number.
WordDocument pages_printing(const std::vector<std::string>& markers) {
  WordDocument document{.document_ref = "document_1", .content_digest = "", .acquisition = "text_layer", .pages = {}};
  for (std::size_t index = 0; index < markers.size(); ++index) {
    // The page's place in the file, counted from 1. It is independent of the number printed on it,
    // and findings are compared by this place.
    const int number = static_cast<int>(index) + 1;
    PageWords page{.number = number, .width = 612, .height = 792, .words = {testing::word("Statement", number, 40)}};
    const std::string& marker = markers[index];
    if (marker != "-") {
      // A marker other than "-" needs a slash. Without one, slash + 1 wraps to 0 and the whole
      // marker would be printed on both sides of "of".
      const std::size_t slash = marker.find('/');
      double x = 480;
      for (const std::string& text : {std::string("Page"), marker.substr(0, slash), std::string("of"),
                                      marker.substr(slash + 1)}) {
        page.words.push_back(testing::word_at(text, x, 40, 12, 10, number));
        // Words are 12 wide and start 16 apart, at 480, 496, 512 and 528, so a gap of 4 keeps them
        // separate words on one line.
        x += 16;
      }
    }
    document.pages.push_back(std::move(page));
  }
  return document;
}

// Everything but the pages is empty, so a finding seen later comes from the numbering check or
// from the test itself.
ParsedStatement holding(std::vector<int> pages) {
  return ParsedStatement{.identity = {}, .pages = std::move(pages), .transaction_pages = {}, .rows = {}, .controls = {}};
}

std::string reasons(const ParsedStatement& statement) {
  std::string text;
  for (const ReadFinding& finding : statement.read_findings) {
    // A finding without a page shows as @0, which no real page can have.
    text += (text.empty() ? "" : " ") + finding.reason + "@" + std::to_string(finding.page.value_or(0));
  }
  return text;
}

TEST(PageNumbering, EveryNumberedRunPrintsItsPagesOnceEachInOrder) {
  struct Case {
    const char* why;
    std::vector<std::string> markers;
    int first;
    std::string expected;
  };
  // Missing pages are reported at the start of the broken run: in 1/2, 2/2, 1/3, 2/3 the second
  // run starts on the third page, hence @3. A repeated page is named itself: the second 3/3 in
  // 1/3, 2/3, 3/3, 3/3 is @4. An unnumbered page can fill a gap of one, so 1/4, 2/4, -, 4/4 is
  // whole, but without the blank it is not.
  const Case cases[] = {
      {"whole", {"1/3", "2/3", "3/3"}, 1, ""},
      {"the last page gone", {"1/3", "2/3"}, 1, "statement_pages_missing@1"},
      {"a middle page gone", {"1/3", "3/3"}, 1, "statement_pages_missing@1"},
      {"a lone page of two", {"1/2"}, 1, "statement_pages_missing@1"},
      {"the last page twice", {"1/3", "2/3", "3/3", "3/3"}, 1, "statement_pages_out_of_order@4"},
      {"the first page again at the end", {"1/3", "2/3", "3/3", "1/3"}, 1, "statement_pages_out_of_order@4"},
      {"two pages swapped", {"1/3", "3/3", "2/3"}, 1, "statement_pages_missing@1"},
      {"a page numbered past the count", {"1/2", "2/2", "3/2"}, 1, "statement_pages_out_of_order@1"},
      {"an unnumbered back after each page", {"1/2", "-", "2/2", "-"}, 1, ""},
      {"a blank page counted but unnumbered", {"1/4", "2/4", "-", "4/4"}, 1, ""},
      {"that blank page gone", {"1/4", "2/4", "4/4"}, 1, "statement_pages_missing@1"},
      {"two statements one after the other", {"1/2", "2/2", "1/1"}, 1, ""},
      {"the second statement missing its last page", {"1/2", "2/2", "1/3", "2/3"}, 1, "statement_pages_missing@3"},
      {"page 1 again after the last", {"1/2", "2/2", "1/2"}, 1, "statement_pages_out_of_order@3"},
      {"the second statement missing its first page", {"1/2", "2/2", "2/3", "3/3"}, 1, "statement_pages_missing@3"},
      {"page 1 unnumbered", {"-", "2/3", "3/3"}, 2, ""},
      {"page 1 unnumbered and the last page twice", {"-", "2/2", "2/2"}, 2, "statement_pages_out_of_order@3"},
      {"page 1 unnumbered and moved last", {"2/2", "-"}, 2, "statement_pages_missing@1"},
      {"no page numbered", {"-", "-"}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The pattern's first group is the page's number, its second the count. The start value is the
    // lowest number a run must print: with 2, the pages -, 2/3, 3/3 are complete.
    Reader reader{.id = "test", .page_numbering = page_numbering(R"(\bPage (\d{1,3}) of (\d{1,3})\b)", c.first)};
    std::vector<int> all;
    for (std::size_t page = 1; page <= c.markers.size(); ++page) all.push_back(static_cast<int>(page));
    // One statement holds the whole file, so a finding about any run must land on it.
    std::vector<ParsedStatement> statements = {holding(all)};
    hold_to_page_numbers(reader, pages_printing(c.markers), statements);
    EXPECT_EQ(reasons(statements[0]), c.expected);
  }
}

TEST(PageNumbering, ABrokenRunFailsTheStatementsHoldingItsPages) {
  Reader reader{.id = "test", .page_numbering = page_n_of_m()};
  // The first run is whole and the second lacks its page 2, so a finding on the first statement
  // would mean that blame had spread.
  const WordDocument document = pages_printing({"1/2", "2/2", "1/3", "3/3"});
  {
    std::vector<ParsedStatement> statements = {holding({1, 2}), holding({3, 4})};
    hold_to_page_numbers(reader, document, statements);
    EXPECT_EQ(reasons(statements[0]), "");
    EXPECT_EQ(reasons(statements[1]), "statement_pages_missing@3");
  }
  {
    // A page of another statement after a whole one: only the statement holding it.
    std::vector<ParsedStatement> statements = {holding({1, 2, 3}), holding({4})};
    hold_to_page_numbers(reader, pages_printing({"1/3", "2/3", "3/3", "2/3"}), statements);
    EXPECT_EQ(reasons(statements[0]), "");
    EXPECT_EQ(reasons(statements[1]), "statement_pages_out_of_order@4");
  }
  {
    // Pages no statement claims: every statement of the file is held to them.
    std::vector<ParsedStatement> statements = {holding({1, 2})};
    // Page 3 starts a run of three that ends at once, and no statement holds it. The finding goes
    // to the statement holding pages 1 and 2, though its own run is whole.
    hold_to_page_numbers(reader, pages_printing({"1/2", "2/2", "1/3"}), statements);
    EXPECT_EQ(reasons(statements[0]), "statement_pages_missing@3");
  }
  {
    // A reader that already found its pages missing is not told twice.
    std::vector<ParsedStatement> statements = {holding({1, 2, 3, 4})};
    // This finding has no page while the check would report @3, so the two can only be matched by
    // reason.
    statements[0].read_findings.push_back(ReadFinding{.reason = std::string(STATEMENT_PAGES_MISSING)});
    hold_to_page_numbers(reader, document, statements);
    EXPECT_EQ(statements[0].read_findings.size(), 1u);
  }
  {
    // A layout that declares no numbering is read as it stands.
    std::vector<ParsedStatement> statements = {holding({1, 2, 3, 4})};
    // The same document with its broken run gives no finding, because the reader has no pattern to
    // read numbers with.
    hold_to_page_numbers(Reader{.id = "test"}, document, statements);
    EXPECT_TRUE(statements[0].read_findings.empty());
  }
}

TEST(PageNumbering, PagesNumberedAfterTheClosingPageMayBeAbsent) {
  struct Case {
    const char* why;
    std::vector<std::string> markers;
    int first;
    // The page the reader read the table's closing line on; 0: none.
    int closed_on;
    std::string expected;
  };
  // closed_on is a place in the file, not a printed number. In 1/3, 3/3 the closing page is 2
  // although it prints 3, so the absent number 2 lies before it and is still reported. In 1/3, 2/3
  // closed on 2, only number 3 is absent and that is excused. Closing excuses absent pages, not
  // repeated ones.
  const Case cases[] = {
      {"closing on page 2 of 3, the page of notices after it not in the file", {"1/3", "2/3"}, 1, 2, ""},
      {"closing on page 1 of 2", {"1/2"}, 1, 1, ""},
      {"closing on page 2 of 4, page 3 gone and page 4 there", {"1/4", "2/4", "4/4"}, 1, 2, ""},
      {"closing on page 3 of 3, page 2 gone before it", {"1/3", "3/3"}, 1, 2, "statement_pages_missing@1"},
      {"closing on page 2 of 3, page 1 gone before it", {"2/3"}, 1, 1, "statement_pages_missing@1"},
      {"no closing line read", {"1/3", "2/3"}, 1, 0, "statement_pages_missing@1"},
      // An unnumbered page stands in for one number, never for where the table closed.
      {"closing on an unnumbered page, two numbers after page 2", {"1/4", "2/4", "-"}, 1, 3,
       "statement_pages_missing@1"},
      {"closing on page 2 of 3, page 3 printed twice after it", {"1/3", "2/3", "3/3", "3/3"}, 1, 2,
       "statement_pages_out_of_order@4"},
      // A layout numbering from page 2 may print "Page 1 of 3" on its first page too.
      {"numbered from page 2, page 1 printing 1 of 3, all there", {"1/3", "2/3", "3/3"}, 2, 0, ""},
      {"numbered from page 2, page 1 printing 1 of 3, page 2 gone", {"1/3", "3/3"}, 2, 0,
       "statement_pages_missing@1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Reader reader{.id = "test", .page_numbering = page_numbering(R"(\bPage (\d{1,3}) of (\d{1,3})\b)", c.first)};
    std::vector<int> all;
    for (std::size_t page = 1; page <= c.markers.size(); ++page) all.push_back(static_cast<int>(page));
    std::vector<ParsedStatement> statements = {holding(all)};
    // Zero leaves the field untouched, as for a reader that found no closing line.
    if (c.closed_on > 0) statements[0].closed_on = c.closed_on;
    hold_to_page_numbers(reader, pages_printing(c.markers), statements);
    EXPECT_EQ(reasons(statements[0]), c.expected);
  }
}

TEST(PageNumbering, TheFirstNumberAPagePrintsIsItsOwn) {
  const PageNumbering numbering = page_n_of_m();
  EXPECT_EQ(printed_page_number(pages_printing({"2/3"}).pages[0], numbering), (PageMarker{.number = 2, .count = 3}));
  EXPECT_EQ(printed_page_number(pages_printing({"-"}).pages[0], numbering), std::nullopt);
  // Built by hand because pages_printing sets four separate words. Here the marker is one word
  // without spaces and must still read as 2 of 3.
  PageWords glued{.number = 1, .width = 612, .height = 792, .words = {testing::word_at("Page2of3", 480, 40, 40, 10, 1)}};
  EXPECT_EQ(printed_page_number(glued, numbering), (PageMarker{.number = 2, .count = 3}));
  const PageNumbering uncounted = page_numbering(R"(\bPage (\d{1,3})\b)");
  // The pattern has one group, so the printed "of 9" is ignored and the count is 0, meaning none
  // was read.
  EXPECT_EQ(printed_page_number(pages_printing({"4/9"}).pages[0], uncounted), (PageMarker{.number = 4, .count = 0}));
}

}  // namespace
}  // namespace cw
