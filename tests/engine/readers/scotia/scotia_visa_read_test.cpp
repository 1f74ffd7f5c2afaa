// The Visa statement as one: generated statements and their variants, and the
// assembly's own rules on hand-placed pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/readers/scotia/internal/scotia_visa.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/word_at.h"

namespace cw::scotia_visa {
namespace {

using testing::word_at;

// Flattens a finding to "reason@page detail" and leaves out what is absent. A finding on page 1
// reads "ambiguous_row@1", and one about the whole statement reads "row_sign_not_in_text_layer
// cards=2".
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    out.push_back(finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : "") +
                  (finding.detail ? " " + *finding.detail : ""));
  }
  return out;
}

// Exclusions are listed per word, so the result counts words: a dropped row adds as many as it has
// words.
std::size_t count_rule(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [rule](const Exclusion& entry) { return entry.second == rule; }));
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one.
ParsedStatement read_text(const fixture::Document& document) {
  const std::vector<ParsedStatement> statements = READER.read(fixture::to_word_document(document));
  EXPECT_EQ(statements.size(), 1u);
  return statements.front();
}

// The route's reader answers to this acquisition value, and the jitter of 0.4 gives it words
// shaped as recognised text instead of the exact placement that read_text sees.
ParsedStatement read_route(const fixture::Document& document) {
  fixture::WordOptions options{.acquisition = "ocr_text_layer_refused"};
  options.ocr = fixture::OcrShape{.jitter = 0.4};
  const std::vector<ParsedStatement> statements = ROUTE_READER.read(fixture::to_word_document(document, options));
  EXPECT_EQ(statements.size(), 1u);
  return statements.front();
}

TEST(ScotiaVisaStatement, TheGeneratedStatementReadsWholeOnBothRoutes) {
  // One document serves both readers, so every expectation in the loop has to hold for the plain
  // words and for the jittered ones alike.
  const fixture::Document document = fixture::scotia_visa_statement(fixture::scotia_visa_ledger());
  for (const bool route : {false, true}) {
    SCOPED_TRACE(route ? "route" : "text");
    const ParsedStatement statement = route ? read_route(document) : read_text(document);
    // The streamed message is evaluated only when the check fails, which here means that findings
    // exist, so front() is not reached on an empty list.
    EXPECT_TRUE(statement.read_findings.empty()) << reasons(statement).front();
    EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2, 3}));
    // Asserted because rows[2] is read further down.
    ASSERT_EQ(statement.rows.size(), 9u);
    EXPECT_EQ(statement.controls.size(), 3u);
    EXPECT_EQ(std::count_if(statement.rows.begin(), statement.rows.end(), [](const ReadRow& row) { return row.is_debit(); }), 2);
    // A description made of two parts is joined with " | ".
    EXPECT_EQ(statement.rows[2].description().value(), "AIR CANADA 0142 | TORONTO ON");
    EXPECT_EQ(count_rule(statement, EXCLUDE_REWARDS), 1u);
    EXPECT_EQ(count_rule(statement, EXCLUDE_INTEREST_DETAIL), 2u);
    EXPECT_EQ(count_rule(statement, EXCLUDE_COMPONENT), 2u);
    EXPECT_EQ(count_rule(statement, EXCLUDE_PANEL), 3u);
    EXPECT_EQ(count_rule(statement, EXCLUDE_RATES), 2u);
    ASSERT_TRUE(statement.identity.account_label.has_value());
    EXPECT_EQ(statement.identity.account_label->value(), "4537 123 456 789 012");
  }
}

// Each variant changes one thing in the generated statement, so the finding it brings can be laid
// to that change.
TEST(ScotiaVisaStatement, VariantsOfTheLayout) {
  fixture::ScotiaVisaLedger unsigned_ledger = fixture::scotia_visa_ledger();
  unsigned_ledger.signs_printed = false;
  const ParsedStatement unsigned_read = read_text(fixture::scotia_visa_statement(unsigned_ledger));
  EXPECT_EQ(reasons(unsigned_read), std::vector<std::string>{"row_sign_not_in_text_layer cards=2"});
  // Without signs a debit cannot be told from a credit, so both cards' rows are withdrawn
  // altogether instead of being given a guessed side.
  EXPECT_TRUE(unsigned_read.rows.empty());
  // Every word of every row, as the signed statement prints them less the return's own "-".
  std::size_t row_words = 0;
  // The statement is a temporary, but the loop binds to its rows member, which keeps the whole
  // object alive until the loop ends.
  for (const ReadRow& row : read_text(fixture::scotia_visa_statement(fixture::scotia_visa_ledger())).rows) {
    row_words += row.words().size();
  }
  EXPECT_EQ(count_rule(unsigned_read, EXCLUDE_SIDE_UNREADABLE), row_words - 1);

  fixture::ScotiaVisaLedger no_operator = fixture::scotia_visa_ledger();
  no_operator.new_balance_operator = false;
  const fixture::Document without = fixture::scotia_visa_statement(no_operator);
  const ParsedStatement text = read_text(without);
  // The line is not taken as a summary line without its operator, so its figure is left over as
  // not read and the closing balance stays unset. The route's table accepts the same line.
  EXPECT_EQ(reasons(text), std::vector<std::string>{"figure_not_read@1"});
  EXPECT_EQ(text.control(CLOSING_BALANCE), nullptr);
  const ParsedStatement route = read_route(without);
  EXPECT_TRUE(route.read_findings.empty()) << reasons(route).front();
  EXPECT_NE(route.control(CLOSING_BALANCE), nullptr);

  fixture::Document moved = fixture::scotia_visa_statement(fixture::scotia_visa_ledger());
  // The fixture counts pages from 0 and findings from 1, so the change on page 0 is reported as
  // "@1".
  moved = fixture::shifted(moved, 0, fixture::word_index(moved, 0, "Jan 15"), 6.1);
  const ParsedStatement off_column = read_text(moved);
  EXPECT_EQ(reasons(off_column), std::vector<std::string>{"ambiguous_row@1"});
  // Just the shifted row is lost, 9 - 1 = 8; the neighbouring rows still read.
  EXPECT_EQ(off_column.rows.size(), 8u);
}

// The caption positions, 48, 78, 118, 160 and 300, are the ones row_at uses for its words. Moving
// one without the other would put the rows off their columns.
std::vector<Word> header(double y) {
  return {word_at("REF.#", 48, y), word_at("TRANS. DATE", 78, y), word_at("POST DATE", 118, y),
          word_at("DETAILS", 160, y), word_at("AMOUNT($)", 300, y, 30)};
}

// Row dates print no year and have to fall within this period: "Jan 6" and "Jan 8" in row_at lie
// between Jan 5 and Feb 4, 2024. Both words stand well above the headers at 660.
std::vector<Word> identity_words() {
  return {word_at("Scotiabank", 48, 770), word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 740, 180)};
}

std::vector<Word> row_at(double y, const std::string& figure, const std::string& reference = "001") {
  return {word_at(reference, 48, y, 14), word_at("Jan 6", 78, y, 20), word_at("Jan 8", 118, y, 20),
          word_at("GROCERY", 160, y, 40), word_at(figure, 300, y, 30)};
}

// The text starts in the DETAILS column and the figure in the AMOUNT($) column. An empty figure
// adds no word at all, which is how a bare heading is made.
std::vector<Word> line(double y, const std::string& text, const std::string& figure = "") {
  std::vector<Word> words = {word_at(text, 160, y, 80)};
  if (!figure.empty()) words.push_back(word_at(figure, 300, y, 30));
  return words;
}

TEST(ScotiaVisaStatement, AssemblyOnHandPlacedPages) {
  // Puts the identity on the page first, so a case lists just the table or panel parts it is
  // about.
  const auto page = [](std::vector<std::vector<Word>> parts) {
    std::vector<Word> words = identity_words();
    for (const auto& part : parts) words.insert(words.end(), part.begin(), part.end());
    return words;
  };
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::vector<std::string> findings;
    std::size_t rows;
    std::vector<std::string> rules = {};
  };
  // A credits sub-total other than zero says that some row of the card must be a credit. If none
  // of them prints a minus, the sides cannot be told; with 0.00 the unsigned rows stand as they
  // are.
  const std::vector<Word> credits = line(500, "SUB-TOTAL CREDITS", "500.00");
  const std::vector<Word> debits = line(488, "SUB-TOTAL DEBITS", "1.00");
  // In the mixed page the first card loses its row and the second keeps "2.00-", hence one row and
  // cards=1. A missing credits sub-total is reported, but the row stays. A line at 659 under a
  // header at 660 still counts as above the table. In the interest block Purchases is set apart,
  // the dated row at 576 ends the block, and Cash at 564 is therefore an ambiguous row.
  const Case cases[] = {
      {"no caption line anywhere", {page({{word_at("New", 380, 652), word_at("balance", 400, 652), word_at("=", 430, 652),
                                           word_at("$9.00", 540, 652)}})},
       {"no_transaction_page"}, 0},
      {"a signless card and a signed one", {page({header(660), row_at(640, "1.00"), credits, debits, row_at(470, "2.00-"),
                                                 line(458, "SUB-TOTAL CREDITS", "2.00-"), line(446, "SUB-TOTAL DEBITS", "0.00")})},
       {"row_sign_not_in_text_layer cards=1"}, 1},
      {"a zero credits sub-total and no sign", {page({header(660), row_at(640, "1.00"), line(500, "SUB-TOTAL CREDITS", "0.00"),
                                                      debits})},
       {}, 1},
      {"rows and no credits sub-total", {page({header(660), row_at(640, "1.00")})}, {"card_credits_subtotal_not_read"}, 1},
      {"a card without rows, its credits read", {page({header(660), credits, debits})},
       {"row_sign_not_in_text_layer cards=1"}, 0},
      {"a figure above the table", {page({header(660), line(680, "Something", "3.00")})}, {"figure_above_table@1"}, 0},
      {"a rewards total above the table", {page({header(660), {word_at("Total points = $12.34", 48, 680, 120)}})}, {}, 0,
       {"scotia_visa.rewards_box"}},
      {"1.0 below the header is above the table", {page({header(660), line(659, "Something", "3.00")})},
       {"figure_above_table@1"}, 0},
      {"the interest block", {page({header(660), line(600, "Interest charges"), line(588, "Purchases", "0.00"),
                                   row_at(576, "1.00"), line(564, "Cash", "0.00"), line(500, "SUB-TOTAL CREDITS", "0.00"),
                                   line(488, "SUB-TOTAL DEBITS", "1.00")})},
       {"ambiguous_row@1"}, 1, {"scotia_visa.interest_by_balance_type", "scotia_visa.card_subtotal",
                                 "scotia_visa.card_subtotal"}},
      {"an interest heading holding a figure", {page({header(660), line(600, "Interest charges 5.00")})}, {}, 0},
      {"the summary only on the page numbered 1", {{word_at("x", 48, 700)},
                                                  page({{word_at("New", 380, 652), word_at("balance", 400, 652),
                                                         word_at("=", 430, 652), word_at("$9.00", 540, 652)}})},
       {"figure_not_read@2", "no_transaction_page"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = READER.read(testing::word_document(c.pages)).front();
    EXPECT_EQ(reasons(statement), c.findings);
    EXPECT_EQ(statement.rows.size(), c.rows);
    std::vector<std::string> rules;
    for (const auto& [word, rule] : statement.excluded) {
      // Withdrawn rows add one such entry for each of their words; leaving these out keeps the
      // expected lists down to the rules a case is about.
      if (rule != EXCLUDE_SIDE_UNREADABLE) rules.push_back(rule);
    }
    // An empty list means that the case does not check exclusions, so a new case must name its
    // rules to have them compared.
    if (!c.rules.empty()) {
      EXPECT_EQ(rules, c.rules);
    }
  }
}

// On the route a panel line and a table line close in height stay apart on a
// transaction page: its words are grouped by columns first.
TEST(ScotiaVisaStatement, TheRouteGroupsATransactionPageByColumns) {
  std::vector<Word> words = identity_words();
  const std::vector<Word> caption = header(660);
  words.insert(words.end(), caption.begin(), caption.end());
  const std::vector<Word> first = row_at(640, "1.00");
  // Grouped by height alone, the limit would join the row and its figure would stand beside the
  // row's own amount.
  words.insert(words.end(), first.begin(), first.end());
  // The panel line sits 4 points above the row: one line at 5.0 unless grouped apart.
  words.push_back(word_at("Credit", 380, 644, 30));
  words.push_back(word_at("limit", 412, 644, 20));
  words.push_back(word_at("$5,000.00", 530, 644, 40));
  // A zero credits sub-total lets the unsigned 1.00 stand as a row; a larger one would have it
  // withdrawn for want of a sign.
  const std::vector<Word> sub = line(500, "SUB-TOTAL CREDITS", "0.00");
  words.insert(words.end(), sub.begin(), sub.end());
  const ParsedStatement route = ROUTE_READER.read(testing::word_document({words}, "ocr_text_layer_refused")).front();
  EXPECT_EQ(route.rows.size(), 1u);
  EXPECT_EQ(count_rule(route, EXCLUDE_PANEL), 1u) << reasons(route).front();
}

TEST(ScotiaVisaStatement, RowsComeOutByPageThenTopFirst) {
  std::vector<Word> page_one = identity_words();
  // The row at 600 is added before the one at 620, so the order of the words given is the reverse
  // of the order expected from top to bottom.
  for (const auto& part : {header(660), row_at(600, "1.00", "002"), row_at(620, "2.00", "001")}) {
    page_one.insert(page_one.end(), part.begin(), part.end());
  }
  const ParsedStatement statement = READER.read(testing::word_document({page_one})).front();
  ASSERT_EQ(statement.rows.size(), 2u);
  // The reference is the first word of a row, which makes it enough to tell that the higher row
  // came out first.
  EXPECT_EQ(statement.rows[0].words().front().text, "001");
}

}  // namespace
}  // namespace cw::scotia_visa
