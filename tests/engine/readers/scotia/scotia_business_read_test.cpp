// Statements of an input: sections at the summary heading, identity and currency from
// the first page, the summary box under the heading, each page read by its kind, the
// closing balance from the final row. Generated statements and their variants.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/readers/scotia/scotia_business_account.h"
#include "tests/engine/readers/scotia/scotia_words.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_scotia_business.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::add;
using testing::scotia::box_words;
using testing::scotia::header_block;

// Writes a finding as "reason@page", for instance "page_not_read@3". Findings about the statement
// as a whole have no page and stay without a suffix.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    // The brackets around the conditional are needed: + binds tighter than ?:, so without them the
    // joined string would become part of the condition.
    out.push_back(finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : ""));
  }
  return out;
}

// Goes straight to the text-layer reader without asking detect first, so these tests cover reading
// alone.
std::vector<ParsedStatement> read_generated(const fixture::Document& document) {
  return READER.read(fixture::to_word_document(document));
}

// The default ledger is built afresh on each call, so a test can alter its own copy without
// touching the others.
fixture::Document generated(const fixture::ScotiaBusinessLedger& ledger = fixture::scotia_business_ledger()) {
  return fixture::scotia_business_statement(ledger);
}

// The reference case for the variants below: three pages, of which the first two hold
// transactions. The 14 controls add up as 4 from the summary box, 4 from page 1's box and 1
// opening, 4 from page 2's box and 1 closing balance.
TEST(ScotiaStatement, TheGeneratedStatementReadsWhole) {
  const std::vector<ParsedStatement> statements = read_generated(generated());
  ASSERT_EQ(statements.size(), 1u);
  const ParsedStatement& statement = statements.front();
  // A failure prints the first reason; the streamed text is not evaluated when the list is empty.
  EXPECT_TRUE(statement.read_findings.empty()) << reasons(statement).front();
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.rows.size(), 11u);
  ASSERT_TRUE(statement.identity.institution.has_value());
  EXPECT_EQ(statement.identity.institution->value(), "Scotiabank");
  EXPECT_EQ(statement.identity.institution->rule(), "text.ocr_masthead");
  EXPECT_EQ(statement.identity.account_label->value(), "12345 67890 12");
  // The plain product name says nothing about currency, so the field stays unset instead of being
  // filled with an assumed one.
  EXPECT_FALSE(statement.identity.currency.has_value());
  EXPECT_EQ(statement.rows[1].description().value(), "BILL PAYMENT | NOVA SCOTIA POWER");
  // Summary box, page 1's box and opening, page 2's box, the closing balance last.
  ASSERT_EQ(statement.controls.size(), 14u);
  // The closing balance is added after the pages have been read, since it depends on the last row,
  // and so it is the final control.
  const ReadControl& closing = statement.controls.back();
  EXPECT_EQ(closing.control_id, CLOSING_BALANCE);
  EXPECT_EQ(closing.locator, std::string(LOCATOR_FINAL_BALANCE_ROW));
  // Compares the whole money value, not just its text. Dereferencing the balance relies on the
  // last row having one, and a line without a balance does not become a row.
  EXPECT_EQ(std::get<MoneyValue>(closing.value), *statement.rows.back().balance());
  std::vector<std::string> rules;
  for (const auto& [word, rule] : statement.excluded) rules.push_back(rule);
  // Counts each rule instead of comparing the list, so the order of exclusions does not matter
  // here.
  EXPECT_EQ(std::count(rules.begin(), rules.end(), "scotia.uncollected_fees_odi_owing"), 2);
  EXPECT_EQ(std::count(rules.begin(), rules.end(), "scotia.service_charge_schedule"), 4);
  EXPECT_EQ(std::count(rules.begin(), rules.end(), "scotia.service_charge_notice"), 1);
}

// Each variant changes one thing in the generated ledger or document, so its findings can be put
// down to that change. An empty list means the variant is a layout the reader accepts.
TEST(ScotiaStatement, VariantsOfTheLayout) {
  struct Case {
    const char* why;
    fixture::Document document;
    std::size_t statements;
    // The findings of the first statement, "reason@page".
    std::vector<std::string> findings;
  };
  fixture::ScotiaBusinessLedger usd = fixture::scotia_business_ledger();
  usd.product = "U.S. Dollar Business Account";
  fixture::ScotiaBusinessLedger interest = fixture::scotia_business_ledger();
  interest.interest = {{.date = "01/31/2024", .closing_balance = "8,123.45", .rate = "0.050%", .interest = "0.42"}};
  interest.interest_total = "0.42";
  fixture::Document stray = generated(interest);
  // The index 2 counts from zero, so the stray lands on the third page and is reported as
  // page_not_read@3.
  stray = fixture::with_stray_word(stray, 2, fixture::TextItem{.text = "12.00", .x = 300, .baseline = 500, .size = 8});
  fixture::ScotiaBusinessLedger other_account = fixture::scotia_business_ledger();
  // One account for each page: the first page sets the statement's account and the second
  // disagrees with it.
  other_account.page_accounts = {"12345 67890 12", "99999 11111 22"};
  fixture::ScotiaBusinessLedger repeated = fixture::scotia_business_ledger();
  // Also counted from zero: index 1 is the page reported as 2.
  repeated.repeated_header_pages = {1};
  fixture::ScotiaBusinessLedger only_forward = fixture::scotia_business_ledger();
  // One transaction page with no rows, which is not the same as having no pages. Only its BALANCE
  // FORWARD line is left in the table.
  only_forward.pages = {{}};
  only_forward.charges.clear();
  fixture::ScotiaBusinessLedger far_box = fixture::scotia_business_ledger();
  // A hundredth of a point past the limit. Together with the 40.0 case it shows that a box exactly
  // 40 points below the heading is still accepted.
  far_box.summary_box_drop = 40.01;
  fixture::ScotiaBusinessLedger near_box = fixture::scotia_business_ledger();
  near_box.summary_box_drop = 40.0;
  fixture::Document leading = generated();
  // Inserting at the front moves the real pages on by one. The extra page has no heading, yet it
  // is kept and reported with the first statement.
  leading.pages.insert(leading.pages.begin(), fixture::Page{.words = {fixture::TextItem{
                                                              .text = "Important information", .x = 36, .baseline = 700}}});
  const Case cases[] = {
      {"a deposit interest page", generated(interest), 1, {}},
      {"a stray figure on the interest page", stray, 1, {"page_not_read@3"}},
      {"a later page of another account", generated(other_account), 1, {"page_account_differs@2"}},
      {"the table header printed twice", generated(repeated), 1, {"table_header_repeated@2"}},
      {"a section holding only BALANCE FORWARD", generated(only_forward), 1, {}},
      // Its figures, bound by no box, stand above the table as strays.
      {"the summary box 40.01 below the heading", generated(far_box), 1,
       {"summary_box_not_found@1", "unreadable_line@1"}},
      {"the summary box 40.0 below the heading", generated(near_box), 1, {}},
      {"a leading page", leading, 1, {"page_before_summary@1"}},
      {"two heading pages", fixture::bound({generated(), generated(usd)}), 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<ParsedStatement> statements = read_generated(c.document);
    // Stops the test on a wrong count, since front() needs at least one statement.
    ASSERT_EQ(statements.size(), c.statements);
    // Only the first statement's findings are compared; for two bound documents the second is
    // checked by its presence alone.
    EXPECT_EQ(reasons(statements.front()), c.findings);
  }
}

// Binds a plain statement and a U.S. dollar one to show that the currency belongs to its own
// section and does not spread to its neighbour.
TEST(ScotiaStatement, CurrencyOnlyFromTheUsDollarProduct) {
  fixture::ScotiaBusinessLedger usd = fixture::scotia_business_ledger();
  usd.product = "U.S. Dollar Business Account";
  const std::vector<ParsedStatement> statements = read_generated(fixture::bound({generated(), generated(usd)}));
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_FALSE(statements[0].identity.currency.has_value());
  ASSERT_TRUE(statements[1].identity.currency.has_value());
  EXPECT_EQ(statements[1].identity.currency->value(), "USD");
  EXPECT_EQ(statements[1].identity.currency->rule(), "text.scotia_usd_product_name");
  // The currency cites the product name's words as its source, because that name is what it was
  // derived from.
  EXPECT_EQ(statements[1].identity.currency->words(), statements[1].identity.product->words());
  EXPECT_EQ(statements[0].pages, (std::vector<int>{1, 2, 3}));
  // Page numbers run on through the whole input: the second statement starts at 4, not at 1.
  EXPECT_EQ(statements[1].pages, (std::vector<int>{4, 5, 6}));
}

// With no rows there is no last row balance, so the closing balance is taken from BALANCE FORWARD,
// under the same locator as usual.
TEST(ScotiaStatement, BalanceForwardAloneClosesAtThatValue) {
  fixture::ScotiaBusinessLedger ledger = fixture::scotia_business_ledger();
  ledger.pages = {{}};
  ledger.charges.clear();
  // Held by value: the vector returned by read_generated is gone after this statement, and the
  // control pointers below point into this copy.
  const ParsedStatement statement = read_generated(generated(ledger)).front();
  const ReadControl* opening = statement.control(OPENING_BALANCE);
  const ReadControl* closing = statement.control(CLOSING_BALANCE);
  // Both pointers are checked before use, so a missing control fails the test instead of crashing
  // it.
  ASSERT_NE(opening, nullptr);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->value, opening->value);
  EXPECT_EQ(closing->locator, std::string(LOCATOR_FINAL_BALANCE_ROW));
}

// A heading line starts a new statement, and the pages up to the next heading belong to it.
// Hand-placed words allow layouts that the generator is not asked for here.
TEST(ScotiaStatement, SectionsOfHandPlacedPages) {
  // A page with heading and summary box but no transaction table, so a statement made only of such
  // pages ends with no_transaction_page.
  const auto heading_page = [](std::vector<Word> more = {}) {
    std::vector<Word> words = header_block("Business Account", "12345 67890 12");
    words.push_back(word_at("Account Summary for this Period:", 40, 640, 140));
    add(words, box_words(620));
    add(words, more);
    return words;
  };
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::vector<std::vector<int>> statement_pages;
    std::vector<std::string> findings;
  };
  // Without a recognised heading the whole input becomes one statement, even when it has no pages.
  // The heading must stand alone on its line and match in case. Two headings that each have a box
  // leave no single choice, so neither box is taken. A cover page joins the first statement,
  // giving {1, 2} and {3}, and its finding comes last although it concerns page 1: the order is
  // that of reading, not of page numbers.
  const Case cases[] = {
      {"no heading anywhere", {{word_at("Hello", 40, 700)}, {word_at("World", 40, 700)}}, {{1, 2}}, {"summary_not_found"}},
      {"no pages", {}, {{}}, {"summary_not_found"}},
      {"the heading with a further word", {{word_at("Account Summary for this Period:", 40, 640, 140),
                                           word_at("(CAD)", 190, 640, 20)}}, {{1}}, {"summary_not_found"}},
      {"the heading in capitals", {{word_at("ACCOUNT SUMMARY FOR THIS PERIOD:", 40, 640, 140)}}, {{1}},
       {"summary_not_found"}},
      // A page without a table accounts only for schedule figures and notes: the box's are not.
      {"schedule pages only", {heading_page()}, {{1}}, {"page_not_read@1", "no_transaction_page"}},
      {"two headings, each followed by a box", {heading_page({word_at("Account Summary for this Period:", 40, 560, 140),
                                                              word_at("No. of Debits", 40, 540, 50),
                                                              word_at("Total Amount - Debits", 140, 540, 85),
                                                              word_at("No. of Credits", 280, 540, 55),
                                                              word_at("Total Amount - Credits", 384, 540, 88)})},
       {{1}}, {"summary_box_not_found@1", "page_not_read@1", "no_transaction_page"}},
      {"a later schedule page of no account", {heading_page(), {word_at("Notes", 40, 700)}}, {{1, 2}},
       {"page_not_read@1", "no_transaction_page"}},
      {"leading pages before two statements", {{word_at("Cover", 40, 700)}, heading_page(), heading_page()},
       {{1, 2}, {3}}, {"page_not_read@2", "no_transaction_page", "page_before_summary@1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<ParsedStatement> statements = READER.read(testing::word_document(c.pages));
    // The sizes must agree before the loop indexes both lists side by side.
    ASSERT_EQ(statements.size(), c.statement_pages.size());
    for (std::size_t index = 0; index < statements.size(); ++index) {
      EXPECT_EQ(statements[index].pages, c.statement_pages[index]);
    }
    EXPECT_EQ(reasons(statements.front()), c.findings);
  }
}

// Which pages are compared with the statement's account, and when.
TEST(ScotiaStatement, PagesOfAnotherAccount) {
  const auto header = [](const std::string& account) { return header_block("Business Account", account); };
  // A complete first page whose table holds only BALANCE FORWARD and whose boxes are zero. It
  // brings no finding of its own, so whatever is reported comes from comparing accounts.
  const auto first_page = [&header](const std::string& account) {
    std::vector<Word> words = header(account);
    words.push_back(word_at("Account Summary for this Period:", 40, 640, 140));
    add(words, box_words(620, {"0", "0.00", "0", "0.00"}));
    add(words, testing::scotia::table_header(560));
    words.push_back(word_at("01/05/2024", 36, 540, 40));
    words.push_back(word_at("BALANCE FORWARD", 96, 540, 70));
    words.push_back(testing::scotia::figure("10.00", 547, 540));
    add(words, box_words(480, {"0", "0.00", "0", "0.00"}));
    return words;
  };
  // Leaving out the account drops the whole header block, while the table and its box stay, so the
  // page is still a transaction page.
  const auto table_page = [&header](const std::string& account) {
    std::vector<Word> words = account.empty() ? std::vector<Word>{} : header(account);
    add(words, testing::scotia::table_header(600));
    add(words, box_words(500, {"0", "0.00", "0", "0.00"}));
    return words;
  };
  // A page without a table. With no account it is a single word, with one it is the header block
  // alone.
  const auto schedule_page = [&header](const std::string& account) {
    return account.empty() ? std::vector<Word>{word_at("Notes", 40, 700)} : header(account);
  };
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::vector<std::string> findings;
  };
  const std::string own = "12345 67890 12";
  const std::string other = "99999 11111 22";
  // A transaction page has to show the statement's account, so a missing one is reported like a
  // different one. A schedule page may leave it out but must not show another. "1234" is not
  // accepted as an account, so the statement has none: the later pages that show one are reported,
  // and the first page itself is not.
  const Case cases[] = {
      {"every page of the statement's account", {first_page(own), table_page(own), schedule_page(own)}, {}},
      {"a transaction page without an account", {first_page(own), table_page("")}, {"page_account_differs@2"}},
      {"a schedule page without an account", {first_page(own), schedule_page("")}, {}},
      {"a schedule page of another account", {first_page(own), schedule_page(other)}, {"page_account_differs@2"}},
      {"a first page without an account", {first_page("1234"), table_page(own), schedule_page(own)},
       {"page_account_differs@2", "page_account_differs@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = READER.read(testing::word_document(c.pages)).front();
    EXPECT_EQ(reasons(statement), c.findings);
  }
}

// A masthead word must be exactly the name, apart from surrounding spaces and a final full stop.
// Capitals or a further word such as "Ltd" rule it out, and the field then stays unset.
TEST(ScotiaStatement, InstitutionOnlyFromAMastheadWord) {
  struct Case {
    std::vector<std::string> masthead;
    // Position in the masthead list of the word expected as the source, or empty when none
    // qualifies. The value 1 in the last case passes over "logo".
    std::optional<std::size_t> taken;
  };
  const Case cases[] = {
      {{"Scotiabank"}, 0}, {{"Scotiabank."}, 0},  {{" Scotiabank "}, 0},     {{"SCOTIABANK"}, std::nullopt},
      {{"Scotiabank Ltd"}, std::nullopt},         {{}, std::nullopt},        {{"logo", "Scotiabank", "Scotiabank"}, 1},
  };
  for (const Case& c : cases) {
    // The condition keeps front() from being called on the case with an empty masthead.
    SCOPED_TRACE(c.masthead.empty() ? "empty" : c.masthead.front());
    std::vector<Word> words = header_block("Business Account", "12345 67890 12");
    words.push_back(word_at("Scotiabank", 40, 760));  // on the page itself: never the institution
    words.push_back(word_at("Account Summary for this Period:", 40, 640, 140));
    WordDocument document = testing::word_document({words});
    for (const std::string& text : c.masthead) document.masthead.push_back(word_at(text, 40, 750));
    const ParsedStatement statement = READER.read(document).front();
    // Compares presence first and stops on a mismatch, so the dereference below is reached only
    // when there is an institution.
    ASSERT_EQ(statement.identity.institution.has_value(), c.taken.has_value());
    if (c.taken) {
      // Exactly one word is cited, even where two masthead words carry the name. It comes from the
      // masthead list, not from the equal word printed on the page at y 760.
      EXPECT_EQ(statement.identity.institution->words(), std::vector<Word>{document.masthead[*c.taken]});
    }
  }
}

}  // namespace
}  // namespace cw::scotia_business
