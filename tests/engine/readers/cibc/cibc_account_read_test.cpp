// The account reader's division of an input into statements, its identity from the
// right-hand panel and title line, and its own judgement of page numbering.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_account.h"
#include "tests/engine/readers/cibc/cibc_words.h"

namespace cw::cibc_account {
namespace {

using testing::append;
using testing::at;
using testing::Line;

// "Page n of m" at the foot of the page, or higher.
Line footer(const std::string& number, const std::string& count, double y0 = 20) {
  // The default height of 20 puts the footer at the foot of the page. A second footer given a
  // greater y0 stands above it.
  return {at("Page", 500, y0, 18), at(number, 520, y0, 5), at("of", 527, y0, 8), at(count, 537, y0, 5)};
}

// Words from x0 on, 2 points apart, each as wide as 5 points a character.
Line words(std::initializer_list<std::string_view> texts, double x0, double y0) {
  // The positions follow from the text lengths: "For" at 410 is 15 wide, so the next word starts
  // at 427. The cases on the panel's left edge depend on this.
  Line line;
  for (std::string_view text : texts) {
    const double width = 5.0 * static_cast<double>(text.size());
    line.push_back(at(text, x0, y0, width));
    x0 += width + 2;
  }
  return line;
}

Line caption(double y0 = 500) {
  return {at("Date", 40, y0, 18),     at("Description", 92, y0, 40), at("Withdrawals", 330, y0, 45),
          testing::ending("($)", 390, y0, 13), at("Deposits", 430, y0, 30), testing::ending("($)", 475, y0, 13),
          at("Balance", 520, y0, 30), testing::ending("($)", 565, y0, 13)};
}

// Stands 12 points under the caption, and its amount ends at 565, the same edge as the caption of
// the Balance column.
Line closing(double y0 = 488) {
  return {at("Closing", 92, y0, 30), at("balance", 124, y0, 30), testing::ending("10.00", 565, y0)};
}

WordDocument document(std::vector<Line> pages, std::string acquisition = "text_layer") {
  return testing::word_document(std::move(pages), std::move(acquisition));
}

// Shows only which input pages went into which statement. Pages count from 1 over the whole input,
// not from the start of each statement.
std::vector<std::vector<int>> page_groups(const WordDocument& input) {
  std::vector<std::vector<int>> groups;
  for (const ParsedStatement& statement : READER.read(input)) groups.push_back(statement.pages);
  return groups;
}

TEST(CibcAccountRead, PagesGroupAtEachFirstPageFooter) {
  // The upper footer says page 1 and the lower one page 2. If the upper one won, the page would
  // start a statement of its own.
  Line high_and_low = footer("1", "2", 400);
  append(high_and_low, footer("2", "2"));
  Line trailing = footer("1", "2");
  trailing.push_back(at("x", 560, 20, 5));
  Line capitals = {at("PAGE", 500, 20, 18), at("1", 520, 20, 5), at("OF", 527, 20, 8), at("2", 537, 20, 5)};
  // The count is larger than a 32-bit integer can hold, so the reader has to reject it without
  // failing.
  Line too_long = footer("1", "99999999999");
  struct Case {
    const char* why;
    std::vector<Line> pages;
    std::vector<std::vector<int>> groups;
  };
  // A footer with number 1 starts a new statement, and pages before the first such footer form a
  // statement too. The cases with a faulty footer put a blank page first: if the faulty "1" were
  // accepted, the next page would split off and the groups would differ.
  const Case cases[] = {
      {"two statements of two and three pages",
       {footer("1", "2"), footer("2", "2"), footer("1", "3"), footer("2", "3"), footer("3", "3")},
       {{1, 2}, {3, 4, 5}}},
      {"an input opening on page 2 of 3", {footer("2", "3"), footer("3", "3"), footer("1", "1")}, {{1, 2}, {3}}},
      {"no footer read", {{}, {}}, {{1, 2}}},
      {"a footer in capitals or with words after it is none", {{}, capitals, trailing}, {{1, 2, 3}}},
      {"the lowest footer of a page wins", {{}, high_and_low}, {{1, 2}}},
      {"a count too long for a number is no footer", {{}, too_long}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(page_groups(document(c.pages)), c.groups);
  }
  EXPECT_TRUE(READER.read(WordDocument{.acquisition = "text_layer"}).empty());
}

TEST(CibcAccountRead, PeriodFromTheRightHandPanel) {
  struct Case {
    const char* why;
    Line line;
    std::string acquisition;
    const char* start;  // empty: no period
    bool unreadable;
  };
  // When only the end year is printed, a start month later than the end month belongs to the year
  // before: Dec 1 to Jan 31, 2025 starts in 2024. A line that does not have the expected form is
  // no period and gives no finding, while a line that has the form but names a missing day, as Feb
  // 29 in 2025, is reported. The edge applies to the first month and not to "For": with "For" at
  // 380, "Jan" starts at 397.
  const Case cases[] = {
      {"one month", words({"For", "Jan", "1", "to", "Jan", "31,", "2025"}, 410, 700), "text_layer", "2025-01-01", false},
      {"without For", words({"Jan", "1", "to", "Jan", "31,", "2025"}, 410, 700), "text_layer", "2025-01-01", false},
      {"over the year end", words({"For", "Dec", "1", "to", "Jan", "31,", "2025"}, 410, 700), "text_layer",
       "2024-12-01", false},
      {"the start year printed", words({"For", "Dec", "1,", "2024", "to", "Jan", "31,", "2025"}, 410, 700),
       "text_layer", "2024-12-01", false},
      {"a day the year lacks", words({"For", "Feb", "29", "to", "Mar", "31,", "2025"}, 410, 700), "text_layer", "",
       true},
      {"left of the panel", words({"For", "Jan", "1", "to", "Jan", "31,", "2025"}, 300, 700), "text_layer", "", false},
      {"only For left of the edge", words({"For", "Jan", "1", "to", "Jan", "31,", "2025"}, 380, 700), "text_layer",
       "2025-01-01", false},
      {"at exactly 395.0 on a text route", words({"Jan", "1", "to", "Jan", "31,", "2025"}, 395, 700), "text_layer",
       "2025-01-01", false},
      {"at 385.0 on a text route", words({"Jan", "1", "to", "Jan", "31,", "2025"}, 385, 700), "text_layer", "", false},
      {"at 385.0 on an OCR route", words({"Jan", "1", "to", "Jan", "31,", "2025"}, 385, 700), "ocr", "2025-01-01",
       false},
      {"a further word", words({"For", "Jan", "1", "to", "Jan", "31,", "2025", "x"}, 410, 700), "text_layer", "",
       false},
      {"a month in capitals", words({"For", "JAN", "1", "to", "Jan", "31,", "2025"}, 410, 700), "text_layer", "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = READER.read(document({c.line}, "text_layer")).front();
    // Only the OCR case is read again with the reader for its route, because that route has a
    // wider panel: 385.0 is inside it there and outside on the text route.
    const ParsedStatement read = c.acquisition == "ocr" ? OCR_READER.read(document({c.line}, "ocr")).front() : statement;
    EXPECT_EQ(read.identity.period_start ? iso(read.identity.period_start->value()) : "", c.start);
    // These pages have no footer, which by itself gives the finding named here. It is left out so
    // that only a finding about the period remains.
    EXPECT_EQ(testing::finding_list(read, "statement_pages_missing"), c.unreadable ? "period_unreadable" : "");
  }
}

TEST(CibcAccountRead, AccountNumberFromTheRightHandPanel) {
  const Line caption_line = words({"Account", "number"}, 410, 700);
  struct Case {
    const char* why;
    std::vector<Line> lines;
    const char* account;
  };
  // The number must be two digits, a hyphen and five digits, either after the caption or on a line
  // at most 16.0 points below it: 700 - 684 is accepted, 700 - 683.5 is not. Anything else leaves
  // the account unset, shown here as an empty text.
  const Case cases[] = {
      {"inline", {words({"Account", "number:", "12-34567"}, 410, 700)}, "12-34567"},
      {"under its caption 16.0 points down", {caption_line, words({"12-34567"}, 410, 684)}, "12-34567"},
      {"16.5 points down", {caption_line, words({"12-34567"}, 410, 683.5)}, ""},
      {"the caption on the last line", {caption_line}, ""},
      {"three digits first", {words({"Account", "number:", "123-4567"}, 410, 700)}, ""},
      {"six digits last", {words({"Account", "number:", "12-345678"}, 410, 700)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Line page;
    for (const Line& line : c.lines) append(page, line);
    const ParsedStatement statement = READER.read(document({page})).front();
    EXPECT_EQ(statement.identity.account_label ? statement.identity.account_label->value() : "", c.account);
  }
}

TEST(CibcAccountRead, SecondAccountNumberIsReportedOnItsPage) {
  const Line first = words({"Account", "number:", "12-34567"}, 410, 700);
  // Neither page has a footer, so both belong to one statement and their numbers can be compared.
  // A later page that prints no number at all is no contradiction.
  for (const auto& [later, finding] :
       {std::pair{words({"Account", "number:", "12-76543"}, 410, 700), "account_differs_between_pages"},
        std::pair{Line{}, ""}}) {
    const ParsedStatement statement = READER.read(document({first, later})).front();
    EXPECT_EQ(testing::finding_list(statement, "statement_pages_missing"), finding);
    // The text is empty when no difference is expected, and then there is no such finding whose
    // page could be checked.
    if (*finding) { EXPECT_EQ(statement.read_findings.front().page, 2); }
  }
}

TEST(CibcAccountRead, PageNumberingIsJudgedUpToTheClosingPage) {
  // This page carries the closing balance and is numbered 2 of 3, so the statement ends before its
  // printed page count.
  Line closes_on_2 = caption();
  append(closes_on_2, closing());
  append(closes_on_2, footer("2", "3"));
  Line closes_on_3 = caption();
  append(closes_on_3, closing());
  append(closes_on_3, footer("3", "3"));
  Line closes_unnumbered = caption();
  append(closes_unnumbered, closing());
  struct Case {
    const char* why;
    std::vector<Line> pages;
    bool missing;
  };
  // Numbers must run from 1 without gaps, repeats or a change of total up to the page with the
  // closing balance. Pages after the close may be absent, but without a close the full count is
  // needed. The closing page must have a number as well: pages 1 and 2 of 2 followed by an
  // unnumbered closing page still count as incomplete.
  const Case cases[] = {
      {"page 3 of 3 may be absent after the close", {footer("1", "3"), closes_on_2}, false},
      {"page 2 absent before the closing page", {footer("1", "3"), closes_on_3}, true},
      {"no close and page 2 absent", {footer("1", "2")}, true},
      {"no footer at all", {{}}, true},
      {"two totals", {footer("1", "2"), footer("2", "3")}, true},
      {"a number printed twice", {footer("1", "3"), footer("2", "3"), footer("2", "3")}, true},
      {"closing on a page without footer", {footer("1", "2"), footer("2", "2"), closes_unnumbered}, true},
      {"one page of one", {footer("1", "1")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = READER.read(document(c.pages)).front();
    // Nothing is left out of the list here, so the cases without a gap also prove that there is no
    // other finding.
    EXPECT_EQ(testing::finding_list(statement), c.missing ? "statement_pages_missing" : "");
  }
}

TEST(CibcAccountRead, TitleGivesInstitutionAndProduct) {
  const Line title = words({"CIBC", "Account", "Statement"}, 40, 740);
  const ParsedStatement text = READER.read(document({title})).front();
  // Ends the test when either value is absent, because the lines below read both without a further
  // check.
  ASSERT_TRUE(text.identity.institution && text.identity.product);
  EXPECT_EQ(text.identity.institution->value(), "CIBC");
  EXPECT_EQ(text.identity.product->value(), "Account Statement");
  // The product's text is two words long but its source is the whole title, with the institution's
  // name included.
  EXPECT_EQ(text.identity.product->words().size(), 3u);
  // On the OCR route a misread letter in the institution's name does not stop the title from being
  // found. A word between the name and "Account" becomes part of the product, while the name
  // itself stays out of it.
  for (const auto& [texts, product] :
       {std::pair{std::vector<std::string_view>{"CiBC", "Account", "Statement"}, "Account Statement"},
        std::pair{std::vector<std::string_view>{"CIBC", "Business", "Account", "Statement"},
                  "Business Account Statement"}}) {
    Line line;
    double x = 40;
    // Places the words 30 wide and 4 points apart, whatever their length.
    for (std::string_view word : texts) {
      line.push_back(at(word, x, 740, 30));
      x += 34;
    }
    const ParsedStatement ocr = OCR_READER.read(document({line}, "ocr")).front();
    ASSERT_TRUE(ocr.identity.product.has_value());
    EXPECT_EQ(ocr.identity.product->value(), product);
  }
}

}  // namespace
}  // namespace cw::cibc_account
