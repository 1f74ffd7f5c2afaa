/*
 * Alters a generated TD Visa statement and checks what the reader reports and whether the
 * statement still passes. Edits happen at two stages: on the fixture Document, whose pages are
 * indexed from 0, or on the WordDocument made by td_visa_words, where word_named takes page
 * numbers from 1. READER.read then returns the parsed statements with their read findings, and
 * checked gives the disposition. Paired tests at 8 and 8.01 points, and at 12 and 12.01, fix two
 * distance limits as inclusive.
 */
#include <gtest/gtest.h>

#include "tests/engine/readers/td/td_visa_fixture.h"
#include "tests/support/fixture_mutators.h"

namespace cw::testing {
namespace {

using fixture::Document;

Document default_statement() { return fixture::td_visa_statement(fixture::default_td_visa_ledger()); }

TEST(TdVisaMutationTest, OneCentOffInOneRowFailsTheValueCheck) {
  Document document = default_statement();
  document = fixture::with_text(document, 0, item_index(document, 0, "84.12"), "84.13");
  const WordDocument words = td_visa_words(document);
  const std::vector<ParsedStatement> statements = td_visa::READER.read(words);
  ASSERT_EQ(statements.size(), 1u);
  // The altered figure is still legible, so reading has nothing to report. Only the arithmetic,
  // now 0.01 away from the printed closing balance, exposes it.
  EXPECT_TRUE(statements.front().read_findings.empty());
  const StatementResult result = checked(statements.front(), words);
  EXPECT_EQ(result.disposition, "FAILED");
  const CheckResult* value = result.check("value");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, "FAIL");
  EXPECT_EQ(value->reason, "value_disagrees_with_printed_closing");
}

TEST(TdVisaMutationTest, BoxesOnPagesOneAndFourGiveTwoStatements) {
  fixture::CardLedger second_ledger = fixture::default_td_visa_ledger();
  second_ledger.period_start = *make_date(2024, 2, 15);
  second_ledger.period_end = *make_date(2024, 3, 14);
  second_ledger.opening = Decimal::from_text("1234.56");
  // The ledger began as a copy of the default one, so the three transactions it keeps are redated
  // below to fall within 15 February to 14 March.
  second_ledger.transactions.resize(3);
  second_ledger.transactions[0].transacted = *make_date(2024, 2, 20);
  second_ledger.transactions[0].posted = *make_date(2024, 2, 21);
  second_ledger.transactions[1].transacted = *make_date(2024, 3, 1);
  second_ledger.transactions[1].posted = *make_date(2024, 3, 2);
  second_ledger.transactions[2].transacted = *make_date(2024, 3, 4);
  second_ledger.transactions[2].posted = *make_date(2024, 3, 4);
  const Document second = fixture::td_visa_statement(second_ledger);
  // The second statement's two pages follow the first's three, so they become pages 4 and 5 of the
  // bound document, and each page must end up in exactly one statement.
  const Document both = fixture::bound({default_statement(), second});
  const WordDocument words = td_visa_words(both);
  ASSERT_EQ(words.page_count(), 5);

  const std::vector<ParsedStatement> statements = td_visa::READER.read(words);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(statements[1].pages, (std::vector<int>{4, 5}));
  EXPECT_EQ(statements[1].identity.period_start->value(), *make_date(2024, 2, 15));
  EXPECT_EQ(statements[1].rows.size(), 3u);
  for (const ParsedStatement& parsed : statements) {
    EXPECT_EQ(checked(parsed, words).disposition, "PASS") << reasons(parsed).size();
  }
}

TEST(TdVisaMutationTest, DroppingPageTwoGivesTheMissingPagesFinding) {
  const WordDocument words = td_visa_words(fixture::without_page(default_statement(), 1));
  const std::vector<ParsedStatement> statements = td_visa::READER.read(words);
  ASSERT_EQ(statements.size(), 1u);
  // Index 1 is page 2. Its loss shows twice: as a gap in the pages, and as a transaction table
  // whose closing line went with it. Comparing whole vectors fixes the order of the findings as
  // well.
  EXPECT_EQ(reasons(statements.front()),
            (std::vector<std::string>{"statement_pages_missing", "table_closing_line_not_found"}));
  EXPECT_EQ(checked(statements.front(), words).disposition, "FAILED");
}

// The payment row's figure printed unsigned with a "-" of its own at `gap` points left.
WordDocument detached_sign(double gap) {
  WordDocument words = td_visa_words();
  Word& figure = word_named(words, 1, "-500.00");
  figure.text = "500.00";
  // Cleared with each change of text, so that no earlier raw reading stays beside the new one.
  figure.set_raw(std::nullopt);
  figure.x0 = 320.0;
  // The copy takes over the page and the vertical position, which puts the sign on the figure's
  // line. It is made before push_back, which may reallocate the page's words and leave the figure
  // reference dangling.
  Word sign = figure;
  sign.word_id = "sign";
  sign.text = "-";
  sign.set_raw(std::nullopt);
  // The gap runs from the sign's right edge to the figure's left edge: 8.0 places the sign at 309
  // to 312, before a figure that starts at 320.
  sign.x1 = 320.0 - gap;
  sign.x0 = sign.x1 - 3.0;
  words.pages[0].words.push_back(sign);
  return words;
}

TEST(TdVisaMutationTest, DetachedMinusWithinEightPointsMakesTheRowAmbiguous) {
  const WordDocument words = detached_sign(8.0);
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  // At exactly 8 points the minus might belong to the figure. The row is reported and left out
  // instead of being guessed at, hence ten rows and not eleven.
  EXPECT_EQ(finding_lines(parsed), (std::vector<std::string>{"ambiguous_row 1 y=620"}));
  EXPECT_EQ(parsed.rows.size(), 10u);
}

TEST(TdVisaMutationTest, DetachedMinusBeyondEightPointsIsDescriptionAndTheFigureACharge) {
  const WordDocument words = detached_sign(8.01);
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  EXPECT_TRUE(parsed.read_findings.empty());
  ASSERT_EQ(parsed.rows.size(), 11u);
  const ReadRow& row = parsed.rows[2];
  // Past the limit the minus is the last word of the description, and the figure is read without a
  // sign.
  EXPECT_EQ(row.description().value(), "PAYMENT - THANK YOU -");
  ASSERT_TRUE(row.credit().has_value());
  EXPECT_EQ(row.credit()->value(), Decimal::from_text("500.00"));
  // Reading reports nothing, but the sum no longer holds: a payment of 500.00 taken as a charge
  // moves the result by 1,000.00, from 2,480.42 to 3,480.42.
  EXPECT_EQ(checked(parsed, words).disposition, "FAILED");
}

// The hotel row's second line lowered so its top lies `gap` below the row's bottom.
WordDocument continuation_at(double gap) {
  WordDocument words = td_visa_words();
  // Here y grows upwards, so y0 is the row's bottom edge and lower lines have smaller values. A
  // gap of 12 puts the second line's top 12 below that edge and its bottom 20 below.
  const double row_bottom = word_named(words, 2, "HOTEL").y0;
  for (const char* text : {"ROOM", "1204", "2", "NIGHTS"}) {
    Word& word = word_named(words, 2, text);
    word.y1 = row_bottom - gap;
    word.y0 = word.y1 - 8.0;
  }
  return words;
}

TEST(TdVisaMutationTest, ContinuationLineWithinTwelvePointsJoinsTheRow) {
  const WordDocument words = continuation_at(12.0);
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  EXPECT_TRUE(parsed.read_findings.empty());
  // The second printed line is appended after " | ", so the description still shows where the line
  // broke.
  EXPECT_EQ(parsed.rows[8].description().value(), "HOTEL GRAND VICTORIA BC | ROOM 1204 2 NIGHTS");
  EXPECT_EQ(checked(parsed, words).disposition, "PASS");
}

TEST(TdVisaMutationTest, ContinuationLineBeyondTwelvePointsIsUnreadable) {
  const WordDocument words = continuation_at(12.01);
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  // The words now belong to no row. They are reported and not silently dropped, and the statement
  // fails although no amount was touched.
  ASSERT_EQ(parsed.read_findings.size(), 1u);
  EXPECT_EQ(parsed.read_findings[0].reason, "unreadable_line");
  EXPECT_EQ(parsed.read_findings[0].page, 2);
  EXPECT_EQ(parsed.rows[8].description().value(), "HOTEL GRAND VICTORIA BC");
  EXPECT_EQ(checked(parsed, words).disposition, "FAILED");
}

TEST(TdVisaMutationTest, CreditBalanceSuffixIsNotReadAsABalanceOrAnAmount) {
  WordDocument words = td_visa_words();
  // Opening 1,000.00 + charges 1,998.31 - payments 517.89, in the box's NEW BALANCE line.
  for (Word& word : words.pages[0].words) {
    // The position test limits the change to the figure right of CARD_PANEL_X, so the same amount
    // printed further left on the page keeps its text.
    if (word.text == "$2,480.42" && word.x0 > fixture::CARD_PANEL_X) {
      word.text = "$2,480.42CR";
      word.set_raw(std::nullopt);
    }
  }
  Word& row_figure = word_named(words, 1, "95.00");
  row_figure.text = "95.00CR";
  row_figure.set_raw(std::nullopt);
  const ParsedStatement parsed = td_visa::READER.read(words).front();
  // The suffix is neither stripped nor taken as a sign. Each figure gives its own finding, and the
  // closing balance stays absent instead of being held as 2,480.42.
  EXPECT_EQ(finding_lines(parsed), (std::vector<std::string>{"control_figure_unreadable 1 closing_balance",
                                                             "row_figure_unreadable 1 y=567"}));
  EXPECT_EQ(parsed.control(CLOSING_BALANCE), nullptr);
}

TEST(TdVisaMutationTest, FiguresBesideACurrencyCodeAreDescribedOthersAreFindings) {
  {
    // Each block builds its own words, so the edits of one case do not reach the next. The figure
    // 45.00 stands inside a description, where it must either be explained by a rule or be
    // reported.
    const WordDocument words = td_visa_words();
    const ParsedStatement parsed = td_visa::READER.read(words).front();
    EXPECT_EQ(rules_of(parsed, "45.00"), (std::vector<std::string>{"td_visa.figure_in_description"}));
  }
  {
    // No foreign-currency note, the code still beside the figure.
    WordDocument words = td_visa_words();
    word_named(words, 1, "FOREIGN").text = "ORIGINAL";
    word_named(words, 1, "CURRENCY").text = "AMOUNT";
    const ParsedStatement parsed = td_visa::READER.read(words).front();
    EXPECT_TRUE(parsed.read_findings.empty());
    EXPECT_EQ(rules_of(parsed, "45.00"), (std::vector<std::string>{"td_visa.figure_in_description"}));
  }
  {
    // Neither a note nor a known code: the figure is not the description's.
    WordDocument words = td_visa_words();
    word_named(words, 1, "FOREIGN").text = "ORIGINAL";
    word_named(words, 1, "CURRENCY").text = "AMOUNT";
    word_named(words, 1, "USD").text = "XYZ";
    const ParsedStatement parsed = td_visa::READER.read(words).front();
    ASSERT_EQ(parsed.read_findings.size(), 1u);
    // With XYZ in place of USD nothing explains 45.00: no rule covers it, it becomes a finding,
    // and the statement cannot pass.
    EXPECT_EQ(parsed.read_findings[0].reason, "figure_in_description");
    EXPECT_TRUE(rules_of(parsed, "45.00").empty());
    EXPECT_EQ(checked(parsed, words).disposition, "FAILED");
  }
}

}  // namespace
}  // namespace cw::testing
