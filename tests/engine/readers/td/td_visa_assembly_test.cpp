/*
 * Gives the TD Visa readers the words of the default statement, whole or with one thing changed,
 * and checks the parsed statements they assemble. The checks cover how pages are grouped into
 * statements, where the transaction table ends, which column a figure belongs to and which rule
 * sets a figure aside. Changes to what is printed are made on the fixture document before it
 * becomes words; changes to single words or exact edges are made on the words themselves.
 * Comparing whole lists of findings makes an extra finding fail a test as surely as a lost one.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/readers/card/card_page.h"
#include "tests/engine/readers/td/td_visa_fixture.h"
#include "tests/support/fixture_mutators.h"

namespace cw::testing {
namespace {

using fixture::Document;
using fixture::TextItem;

Document default_statement() { return fixture::td_visa_statement(fixture::default_td_visa_ledger()); }

// Only for the text instance; tests that edit words or need the OCR instance call the reader
// themselves.
std::vector<ParsedStatement> read(const Document& document) {
  return td_visa::READER.read(td_visa_words(document));
}

TEST(TdVisaAssemblyTest, DefaultStatementSetsAsideWhatIsNoRowOrControl) {
  const std::vector<ParsedStatement> statements = read(default_statement());
  ASSERT_EQ(statements.size(), 1u);
  const ParsedStatement& parsed = statements.front();
  EXPECT_TRUE(parsed.read_findings.empty());
  // Counts the excluded words by rule. The whole map is compared, so a rule that is new, gone or
  // applied once too often fails: the counts below add up to 19 words.
  std::map<std::string, int> by_rule;
  for (const auto& [word, rule] : parsed.excluded) ++by_rule[rule];
  EXPECT_EQ(by_rule, (std::map<std::string, int>{{"td_visa.balance_box_component", 4},
                                                 {"td_visa.card_subtotal", 1},
                                                 {"td_visa.credit_limit", 2},
                                                 {"td_visa.figure_in_description", 1},
                                                 {"td_visa.interest_rate_chart", 4},
                                                 {"td_visa.minimum_payment", 1},
                                                 {"td_visa.payment_stub", 2},
                                                 {"td_visa.rewards_panel", 2},
                                                 {"td_visa.table_new_balance", 1},
                                                 {"td_visa.table_previous_balance", 1}}));
  EXPECT_EQ(parsed.controls.size(), 3u);
  // A document without pages gives no statement at all, not one with findings.
  EXPECT_TRUE(td_visa::READER.read(WordDocument{.acquisition = "text_layer"}).empty());
}

TEST(TdVisaAssemblyTest, OcrInstanceReadsTheSameWordsAlike) {
  WordDocument words = td_visa_words();
  const std::vector<ParsedStatement> text = td_visa::READER.read(words);
  // The words stay identical and only their acquisition changes, so a difference could come only
  // from the instance.
  words.acquisition = "ocr";
  const std::vector<ParsedStatement> ocr = td_visa::OCR_READER.read(words);
  EXPECT_EQ(text, ocr);
}

TEST(TdVisaAssemblyTest, PagesBeforeTheFirstBoxAreAStatementOfTheirOwn) {
  Document document = default_statement();
  // The notice becomes page 1 and pushes the statement's own pages to 2, 3 and 4. It has no box of
  // its own, so it is split off and its findings do not touch the real statement.
  document.pages.insert(document.pages.begin(),
                        fixture::Page{.words = {TextItem{.text = "NOTICE", .x = 40, .baseline = 700}}});
  const std::vector<ParsedStatement> statements = read(document);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].pages, std::vector<int>{1});
  EXPECT_EQ(finding_lines(statements[0]),
            (std::vector<std::string>{"statement_first_page_missing 1 -", "no_transaction_page - -"}));
  EXPECT_EQ(statements[1].pages, (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(statements[1].read_findings.empty());

  // With the heading reworded no page opens a statement, so nothing is split: all three pages stay
  // together and the missing first page is reported first.
  WordDocument no_box = td_visa_words();
  word_named(no_box, 1, "CALCULATING").text = "WORKING";
  const std::vector<ParsedStatement> one = td_visa::READER.read(no_box);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(reasons(one[0]).front(), "statement_first_page_missing");
}

TEST(TdVisaAssemblyTest, FigureOnATermsPageBesideTheRateChart) {
  // The stray figure goes on page index 2, which the finding names as page 3. The page is reported
  // as not read, yet the chart's own rate is still set aside, once, under its rule.
  const Document document =
      fixture::with_stray_word(default_statement(), 2, TextItem{.text = "12.00", .x = 40, .baseline = 400});
  const ParsedStatement parsed = read(document).front();
  EXPECT_EQ(finding_lines(parsed), std::vector<std::string>{"page_not_read 3 -"});
  EXPECT_EQ(rules_of(parsed, "19.99"), std::vector<std::string>{"td_visa.interest_rate_chart"});
}

TEST(TdVisaAssemblyTest, TablePageAfterTheClosingLineIsNotRead) {
  // The copy of the second page lands as page 3, after the closing line on page 2. The count of 11
  // rows shows that its transactions are not read twice.
  const ParsedStatement parsed = read(fixture::with_page_duplicated(default_statement(), 1)).front();
  EXPECT_EQ(finding_lines(parsed), std::vector<std::string>{"table_after_new_balance 3 -"});
  EXPECT_EQ(parsed.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(parsed.rows.size(), 11u);
}

TEST(TdVisaAssemblyTest, ClosingLineNotRead) {
  WordDocument words = td_visa_words();
  // Without its first word the line no longer closes the table, and it is also reported as a row
  // that cannot be read.
  word_named(words, 2, "TOTAL").text = "GRAND";
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  EXPECT_EQ(reasons(parsed), (std::vector<std::string>{"ambiguous_row", "table_closing_line_not_found"}));
}

TEST(TdVisaAssemblyTest, MarkersNeedOnlyThePagesUpToTheClosingLine) {
  // Drops the last page, so two of three remain. This is no finding while the closing line is read
  // on page 2; once that line is lost, the table might go on, and the missing page is reported
  // too.
  const Document two_of_three = fixture::without_page(default_statement(), 2);
  EXPECT_TRUE(read(two_of_three).front().read_findings.empty());
  WordDocument words = td_visa_words(two_of_three);
  word_named(words, 2, "TOTAL").text = "GRAND";
  EXPECT_EQ(reasons(td_visa::READER.read(words).front()),
            (std::vector<std::string>{"ambiguous_row", "statement_pages_missing", "table_closing_line_not_found"}));
}

TEST(TdVisaAssemblyTest, AWordEndingOnTheSplitIsTheTablesAndOneStartingThereThePanels) {
  for (const bool ends_on_split : {true, false}) {
    SCOPED_TRACE(ends_on_split);
    WordDocument words = td_visa_words();
    // The split is worked out from this page's own header, so the test holds the exact edge even
    // if the fixture's columns move.
    const double split = card::header(words.pages[0], 4.0).value().amount_x1 + card::PANEL_GAP;
    // A copy, not a reference: it keeps the row height of 95.00 while that word stays as printed.
    // It needs its own id, and its raw value cleared so that it does not carry the one copied from
    // 95.00.
    Word figure = word_named(words, 1, "95.00");
    figure.word_id = "on_split";
    figure.text = "1.00";
    figure.set_raw(std::nullopt);
    // The figure is 20 points wide and touches the split with one edge, its right edge in the
    // first case and its left in the second.
    figure.x0 = ends_on_split ? split - 20.0 : split;
    figure.x1 = ends_on_split ? split : split + 20.0;
    words.pages[0].words.push_back(figure);
    // In the table's column a second figure beside the amount column makes the row
    // ambiguous; in the panel's it is a figure without a label, left for coverage.
    const ParsedStatement parsed = td_visa::READER.read(words).front();
    EXPECT_EQ(reasons(parsed),
              ends_on_split ? std::vector<std::string>{"ambiguous_row"} : std::vector<std::string>{});
  }
}

TEST(TdVisaAssemblyTest, FiguresCrossingTheColumnSplitAreFoundOncePerPage) {
  Document document = default_statement();
  // Three crossing figures on separate lines of page 1 must give a single figure_between_columns
  // finding, not three.
  for (double baseline : {300.0, 286.0, 272.0}) {
    document = fixture::with_stray_word(document, 0, TextItem{.text = "1,111,111.11", .x = 340, .baseline = baseline});
  }
  // Inside the payment stub a crossing figure is the stub's.
  document = fixture::with_stray_word(document, 0, TextItem{.text = "7.00", .x = 365, .baseline = 80});
  const ParsedStatement parsed = read(document).front();
  // The stub's figure gets a finding of its own, located by its baseline of 80.
  EXPECT_EQ(finding_lines(parsed),
            (std::vector<std::string>{"figure_between_columns 1 -", "figure_in_payment_stub 1 y=80"}));
}

}  // namespace
}  // namespace cw::testing
