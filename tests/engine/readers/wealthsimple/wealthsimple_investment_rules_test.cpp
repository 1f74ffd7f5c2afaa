// The Wealthsimple Investments reader on hand-placed OCR boxes: page markers, the
// Portfolio Cash lines, and the activity rows as recognition may box them.
#include <gtest/gtest.h>

#include "engine/readers/wealthsimple/wealthsimple_investment.h"
#include "tests/support/word_at.h"

namespace cw::wealthsimple_investment {
namespace {

using testing::word_at;
using testing::word_document;

// Every document in these tests carries this acquisition value, so the cases differ only in their
// boxes.
constexpr const char* kRoute = "ocr_text_layer_refused";

// Joins reason and detail, as in "ambiguous_row:figure_count". The page is left out, so
// expectations here carry no "@1".
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  }
  return out;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.push_back(word.text);
  return out;
}

// Copies the words out of the value and hands them to the overload above; the temporary vector
// lives until that call returns.
std::vector<std::string> texts(const ValueWords& words) { return texts(words.copies()); }

TEST(WealthsimpleInvestmentRules, PageMarkers) {
  struct Case {
    const char* why;
    // An empty inner list is still a page, one with no marker on it.
    std::vector<std::vector<std::string>> markers;  // per page, the marker-shaped boxes of its top line
    std::vector<std::string> findings;
  };
  // Markers must agree on one page count and cover each page once, in whatever order they come.
  // "1/2" with "2/3" disagrees on the count, so the marker is unreadable, while "1/3" with "3/3"
  // agrees on three and lacks page 2, so pages are missing. A second marker-shaped box such as
  // "12/31" makes the page's marker unreadable rather than being passed over.
  const std::vector<Case> cases = {
      {"one page of one", {{"1/1"}}, {}},
      {"one page without a marker", {{}}, {"page_marker_unreadable"}},
      {"one page of two", {{"1/2"}}, {"statement_pages_missing"}},
      {"pages one and three of three", {{"1/3"}, {"3/3"}}, {"statement_pages_missing"}},
      {"two page counts", {{"1/2"}, {"2/3"}}, {"page_marker_unreadable"}},
      {"a date shaped like a marker beside it", {{"1/2", "12/31"}, {"2/2"}}, {"page_marker_unreadable"}},
      {"every page, in any order", {{"2/2"}, {"1/2"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<Word>> pages;
    for (const auto& markers : c.markers) {
      std::vector<Word> page = {word_at("Wealthsimple", 40, 760, 60)};
      double x = 500;
      // `x` moves before the box is placed, so the first marker sits at 530 and a second at 560,
      // on the same line as the name.
      for (const std::string& marker : markers) page.push_back(word_at(marker, x += 30, 760));
      pages.push_back(page);
    }
    // These pages have no activity header, so each case also yields this finding, and it comes
    // before the marker findings.
    std::vector<std::string> expected = {"no_transaction_page"};
    expected.insert(expected.end(), c.findings.begin(), c.findings.end());
    EXPECT_EQ(reasons(ROUTE_READER.read(word_document(pages, kRoute)).front()), expected);
  }
}

// Boxes on one line at 8 points: each text at its left edge, 4 points after the last.
std::vector<Word> boxes(std::initializer_list<std::pair<const char*, double>> items, double y) {
  std::vector<Word> out;
  // Width is taken as 4.4 points a character: "$500.00" has seven, so placed at 200 it ends at
  // 230.8.
  for (const auto& [text, x0] : items) out.push_back(word_at(text, x0, y, 4.4 * std::string_view(text).size()));
  return out;
}

// Controls, excluded words and findings are compared together in each case, so a figure that moves
// from one group to another shows up as a failure.
TEST(WealthsimpleInvestmentRules, PortfolioCashLines) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> lines;  // below the heading, top first
    std::vector<std::string> controls;     // "id=value"
    // Figures of cash flow components, set aside under a rule instead of becoming controls.
    std::vector<std::string> excluded;
    // Leaves out "no_transaction_page", which the loop appends for each case.
    std::vector<std::string> findings;
  };
  // A closing balance may be negative, but a negative total is unreadable, as is a total without
  // its dollar sign. A caption that shares its box with the figure or ends in a colon is not
  // matched, and that leaves no finding. Component captions are matched on the single box before
  // the figure, so "Other" then "Fees" works and "Other Fees" does not. The head of a two-line
  // caption is accepted 12 points above its tail (492 over 480) but not 20. For a repeated caption
  // the first value stays and a finding is added.
  const std::vector<Case> cases = {
      {"a negative closing balance", {boxes({{"Closing Cash Balance", 40}, {"-$12.00", 200}}, 480)},
       {"closing_balance=-12.00"}, {}, {}},
      {"a negative total paid out", {boxes({{"Total Cash Paid Out", 40}, {"-$5.00", 200}}, 480)}, {}, {},
       {"summary_line_unreadable:printed_debit_total"}},
      {"a total without its dollar sign", {boxes({{"Total Cash Paid In", 40}, {"1,234.56", 200}}, 480)}, {}, {},
       {"summary_line_unreadable:printed_credit_total"}},
      {"caption and figure in one box", {boxes({{"Closing Cash Balance $10.00", 40}}, 480)}, {}, {}, {}},
      {"a colon after the caption", {boxes({{"Total Cash Paid In:", 40}, {"$500.00", 200}}, 480)}, {}, {}, {}},
      {"a control and a component", {boxes({{"Total Cash Paid In", 40}, {"$ 500.00", 200}, {"Deposits", 260}, {"$500.00", 340}}, 480)},
       {"printed_credit_total=500.00"}, {"$500.00"}, {}},
      {"a figure after a component's figure", {boxes({{"Deposits", 260}, {"$10.00", 340}, {"$20.00", 400}}, 480)}, {},
       {"$10.00"}, {}},
      {"the last box a component caption", {boxes({{"Other", 260}, {"Fees", 300}, {"$3.00", 340}}, 480)}, {}, {"$3.00"}, {}},
      {"two captions in one box", {boxes({{"Other Fees", 260}, {"$3.00", 340}}, 480)}, {}, {}, {}},
      {"a caption over two lines", {boxes({{"Proceeds from", 262}}, 492), boxes({{"sales", 260}, {"$250.00", 340}}, 480)},
       {}, {"$250.00"}, {}},
      {"its head too high", {boxes({{"Proceeds from", 262}}, 500), boxes({{"sales", 260}, {"$250.00", 340}}, 480)}, {},
       {}, {}},
      {"its head as two boxes",
       {boxes({{"Proceeds", 262}, {"from", 305}}, 492), boxes({{"sales", 260}, {"$250.00", 340}}, 480)}, {}, {}, {}},
      {"the year's contributions", {boxes({{"Contributions (year to date):", 40}, {"$6,000.00", 200}}, 480)}, {},
       {"$6,000.00"}, {}},
      {"a caption read twice",
       {boxes({{"Closing Cash Balance", 40}, {"$1.00", 200}}, 480), boxes({{"Closing Cash Balance", 40}, {"$2.00", 200}}, 466)},
       {"closing_balance=1.00"}, {}, {"summary_line_ambiguous:closing_balance"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The "1/1" marker keeps page findings out of the result, and the heading at 500 stands above
    // the case's lines, which start at 480 or just over it.
    std::vector<Word> page = {word_at("1/1", 540, 760), word_at("Portfolio Cash", 40, 500, 60)};
    for (const auto& line : c.lines) page.insert(page.end(), line.begin(), line.end());
    const ParsedStatement statement = ROUTE_READER.read(word_document({page}, kRoute)).front();
    std::vector<std::string> controls;
    for (const ReadControl& control : statement.controls) {
      // `std::get` throws if a control holds anything but money, which fails the test.
      controls.push_back(control.control_id + "=" + std::get<MoneyValue>(control.value).value().plain());
    }
    EXPECT_EQ(controls, c.controls);
    std::vector<std::string> excluded;
    for (const auto& [word, rule] : statement.excluded) {
      EXPECT_EQ(rule, "wealthsimple_cash_flow_component");
      excluded.push_back(word.text);
    }
    EXPECT_EQ(excluded, c.excluded);
    std::vector<std::string> expected = c.findings;
    // Here the missing activity page is reported after the summary findings, so it goes last.
    expected.push_back("no_transaction_page");
    EXPECT_EQ(reasons(statement), expected);
  }
}

TEST(WealthsimpleInvestmentRules, ActivityRows) {
  // Debit ($) starts at 368: the figure zone at 343; Description at 170.
  const std::vector<Word> header = boxes({{"Date", 40}, {"Transaction", 100}, {"Description", 170}, {"Debit ($)", 368},
                                          {"Credit ($)", 448}, {"Balance ($)", 516}},
                                         700);
  struct Case {
    const char* why;
    // Text and left edge of each box. For boxes starting at 343 or beyond, the edge only picks the
    // column; the loop below moves them.
    std::vector<std::pair<const char*, double>> row;
    std::vector<std::string> findings;
    // Empty means that the row must be refused and no row returned.
    std::string read = "";  // "debit 12.34 <rule> | <description> | <description rule>"
  };
  // When debit and credit share a box, the place of the zero decides the side: "$0.00 $12.34" is a
  // credit of 12.34 and "$12.34 $0.00" a debit. Two zeros or two non-zero figures in one box leave
  // no side to choose and are refused. Each refused row gives exactly one finding, whose detail
  // tells a badly formed figure from a wrong count or a word in the wrong place.
  const std::vector<Case> cases = {
      {"date and code in one box", {{"2024-01-02 BUY", 40}, {"XEQT", 170}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {}, "debit 12.34 money.spaced_currency_symbol | BUY XEQT | text.as_printed_after_row_date"},
      {"date and code apart", {{"2024-01-02", 40}, {"BUY", 100}, {"XEQT", 170}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {}, "debit 12.34 money.spaced_currency_symbol | BUY XEQT | text.as_printed"},
      {"debit and credit in one box", {{"2024-01-02", 40}, {"DIV", 100}, {"$0.00 $12.34", 374}, {"$1,000.00", 520}},
       {}, "credit 12.34 money.figure_beside_zero | DIV | text.as_printed"},
      {"a non-zero figure left of a zero", {{"2024-01-02", 40}, {"FEE", 100}, {"$12.34 $0.00", 374}, {"$1,000.00", 520}},
       {}, "debit 12.34 money.figure_beside_zero | FEE | text.as_printed"},
      {"two zeros in one box", {{"2024-01-02", 40}, {"DIV", 100}, {"$0.00 $0.00", 374}, {"$1,000.00", 520}},
       {"row_figure_unreadable:grammar"}},
      {"two figures in one box", {{"2024-01-02", 40}, {"DIV", 100}, {"$5.00 $12.34", 374}, {"$1,000.00", 520}},
       {"row_figure_unreadable:grammar"}},
      {"two zeros apart", {{"2024-01-02", 40}, {"DIV", 100}, {"$0.00", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"ambiguous_row:debit_and_credit"}},
      {"a negative debit", {{"2024-01-02", 40}, {"WD", 100}, {"-$5.00", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_figure_unreadable:grammar"}},
      {"a figure without its dollar sign", {{"2024-01-02", 40}, {"WD", 100}, {"12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_figure_unreadable:grammar"}},
      {"a figure across the zone edge", {{"2024-01-02", 40}, {"WD", 100}, {"$12.34", 330}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_figure_unreadable:word_between_zones"}},
      {"a figure in the description", {{"2024-01-02", 40}, {"BUY", 100}, {"XEQT at 30.12", 170}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_figure_unreadable:word_between_zones"}},
      {"two figures only", {{"2024-01-02", 40}, {"WD", 100}, {"$12.34", 374}, {"$1,000.00", 520}},
       {"ambiguous_row:figure_count"}},
      {"the date alone", {{"2024-01-02", 40}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"ambiguous_row:no_description"}},
      {"a day the calendar lacks", {{"2023-02-29", 40}, {"WD", 100}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_date_unreadable"}},
      {"a code not in capitals", {{"2024-01-02 Buy", 40}, {"XEQT", 170}, {"$12.34", 374}, {"$0.00", 458}, {"$1,000.00", 520}},
       {"row_date_unreadable"}},
      {"a description line under the header", {{"Bought XEQT", 170}}, {"unreadable_line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> page = {word_at("1/1", 540, 760)};
    page.insert(page.end(), header.begin(), header.end());
    std::vector<Word> row;
    for (const auto& [text, x0] : c.row) {
      row.push_back(word_at(text, x0, 686, 4.4 * std::string_view(text).size()));
    }
    // Figures end on their column's right edge.
    for (Word& word : row) {
      // Boxes left of 343 stay where they were put. That keeps the "$12.34" placed at 330 running
      // to 356.4, across the zone edge, as its case needs.
      if (word.x0 >= 343) {
        // Width is saved before either edge changes, and the column is chosen from the original
        // left edge. "$12.34" at 374 is 26.4 wide, so it ends up from 373.6 to 400; "$1,000.00" at
        // 520 runs from 520.4 to 560.
        const double width = word.x1 - word.x0;
        word.x1 = word.x0 >= 500 ? 560 : word.x0 >= 440 ? 480 : 400;
        word.x0 = word.x1 - width;
      }
    }
    page.insert(page.end(), row.begin(), row.end());
    const ParsedStatement statement = ROUTE_READER.read(word_document({page}, kRoute)).front();
    EXPECT_EQ(reasons(statement), c.findings);
    // Together with the findings, this shows that a refused row is dropped rather than returned
    // half read.
    EXPECT_EQ(statement.rows.size(), c.read.empty() ? 0u : 1u);
    // The count check above does not stop the test, so `front()` needs this guard.
    if (!statement.rows.empty() && !c.read.empty()) {
      const ReadRow& read = statement.rows.front();
      EXPECT_EQ((read.is_debit() ? "debit " : "credit ") + read.amount().value().plain() + " " + std::string(read.amount().rule()) +
                    " | " + read.description().value() + " | " + std::string(read.description().rule()),
                c.read);
      EXPECT_EQ(read.date().value(), *make_date(2024, 1, 2));
      // The date keeps its whole source box, even one that also holds the code: "2024-01-02 BUY"
      // gives the date 2024-01-02 while its words still show the full text.
      EXPECT_EQ(texts(read.date().words()), std::vector<std::string>{c.row.front().first});
    }
  }
}

// Each field is judged on its own, so one that cannot be read leaves the others in place.
TEST(WealthsimpleInvestmentRules, Identity) {
  struct Case {
    const char* why;
    const char* title;
    const char* currency_line;
    const char* account;
    const char* period;
    std::optional<std::string> product;
    std::optional<std::string> currency;
    std::optional<std::string> account_label;
    // One flag for both ends, since a period is read whole or not at all.
    bool period_read;
  };
  // Blanks inside an account number are dropped, so "AB12 CD34" reads as "AB12CD34", while the
  // five-character and seventeen-character ones give no label. A period may start and end on the
  // same day, but an impossible date such as 2024-02-30 or an end before the start loses both
  // dates. An unsupported currency does not cost the title above it, nor does a refused title cost
  // the currency below.
  const std::vector<Case> cases = {
      {"as printed", "TFSA ACCOUNT", "All figures in $USD unless otherwise noted.", "AB12CD34", "2024-01-01 - 2024-01-31",
       "TFSA ACCOUNT", "USD", "AB12CD34", true},
      {"the dollar sign read as S, no final point", "NON-REGISTERED ACCOUNT",
       "All figures in SCAD unless otherwise stated", "AB12 CD34", "2024-01-31 - 2024-01-31", "NON-REGISTERED ACCOUNT",
       "CAD", "AB12CD34", true},
      {"another currency: the line above still read as the title", "TFSA ACCOUNT",
       "All figures in $EUR unless otherwise noted.", "AB12C", "2024-02-30 - 2024-03-31", "TFSA ACCOUNT", std::nullopt,
       std::nullopt, false},
      {"a title in lower case, no sign, a period ending before it starts", "Rrsp ACCOUNT",
       "All figures in CAD unless otherwise stated.", "AB12CD34EF56GH78X", "2024-02-01 - 2024-01-31", std::nullopt,
       "CAD", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Captions stand at 684 and their values 14 points lower at 670, with the same left edges, 220
    // and 440.
    const std::vector<Word> page = {
        word_at("1/1", 540, 760),
        word_at(c.title, 40, 730, 120, 12),
        word_at(c.currency_line, 40, 714, 180),
        word_at("Wealthsimple Investments Inc.", 40, 684, 110),
        word_at("Account No.", 220, 684, 45),
        word_at("Statement Period", 440, 684, 62),
        word_at(c.account, 220, 670, 40),
        word_at(c.period, 440, 670, 90),
    };
    // Taken by value, because the returned statements last only to the end of this line.
    const ReadIdentity identity = ROUTE_READER.read(word_document({page}, kRoute)).front().identity;
    // Turns a missing value into `nullopt`, so absent and present fields go through the same
    // comparison.
    const auto text = [](const std::optional<TextValue>& value) {
      return value ? std::optional<std::string>(value->value()) : std::nullopt;
    };
    EXPECT_EQ(text(identity.product), c.product);
    EXPECT_EQ(text(identity.currency), c.currency);
    EXPECT_EQ(text(identity.account_label), c.account_label);
    EXPECT_EQ(identity.period_start.has_value(), c.period_read);
    EXPECT_EQ(identity.period_end.has_value(), c.period_read);
    // The institution is expected in every case, including those where the title, account and
    // period are refused.
    ASSERT_TRUE(identity.institution.has_value());
    EXPECT_EQ(identity.institution->value(), "Wealthsimple Investments Inc.");
  }
}

}  // namespace
}  // namespace cw::wealthsimple_investment
