// Connect First member statements through the whole run: the generated PDF's text
// layer, detection among every registered reader, one statement per account section,
// the shared pages held against each other, the statement checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_connect_first.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_roads.h"

namespace cw::connectfirst_member {
namespace {

namespace fs = std::filesystem;
using fixture::ConnectFirstLedger;

// Gives each test a folder of its own and runs a generated statement from PDF bytes on disk to
// finished statements.
class ConnectFirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the path, so different tests never write to the same folder.
    folder_ = fs::temp_directory_path() / ("cw-connectfirst-" + std::string(info->name()));
    // A run that was killed never reached TearDown; clearing first keeps its files out of this
    // one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Every call overwrites the same statement.pdf, so a test may run many documents one after
  // another. The results come back by value.
  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

// Used only as the message of a failed expectation, so that it shows why a statement ended as it
// did.
std::string findings(const StatementResult& result) {
  std::string text = result.document_ref + " " + result.disposition + "\n";
  for (const Finding& finding : result.findings) text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
  return text;
}

std::string all_findings(const RunResult& result) {
  std::string text;
  for (const StatementResult& statement : result.statements) text += findings(statement);
  return text;
}

// Matches the whole text, check and reason together, as in "read:totals_not_read". The detail is
// no part of it; detail_of looks that up.
bool has_finding(const StatementResult& result, std::string_view text) {
  const std::vector<std::string> all = result.finding_texts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Token ids tell whether two fields rest on the same printed words. Equal amounts would not prove
// that, since one figure can be printed in several places.
std::vector<std::string> ids(const FieldProvenance& provenance) {
  std::vector<std::string> out;
  for (const TokenRef& token : provenance.tokens) out.emplace_back(token.token_id);
  return out;
}

// The control must exist and hold a decimal field. The result is a reference, so the statement has
// to outlive its use.
const FieldProvenance& control_words(const StatementResult& statement, std::string_view control_id) {
  const BoundControl* control = statement.control(control_id);
  EXPECT_NE(control, nullptr) << control_id;
  return std::get<ParsedField<Decimal>>(*control->value).provenance;
}

// One document with three account sections must give three statements, in the order of the
// sections.
TEST_F(ConnectFirstRun, EachSectionIsItsOwnStatement) {
  const RunResult result = run(fixture::connect_first_statement(fixture::connect_first_ledger()));
  // Stops the test here on a wrong count, because the lines below index the statements directly.
  ASSERT_EQ(result.statements.size(), 3u) << all_findings(result);
  const StatementResult& active = result.statements[0];
  const StatementResult& idle = result.statements[1];
  const StatementResult& credit = result.statements[2];
  EXPECT_TRUE(active.document_ref.ends_with(".s1"));
  EXPECT_TRUE(credit.document_ref.ends_with(".s3"));
  // The sections share pages, and that alone must not count as a page claimed twice. The inner
  // loop looks for the bare reason, so it also catches it under another check's name.
  for (const StatementResult& statement : result.statements) {
    EXPECT_EQ(statement.profile_id, "connectfirst-member-statement-g1");
    EXPECT_FALSE(has_finding(statement, "shared_pages:page_claimed_twice")) << findings(statement);
    for (const Finding& finding : statement.findings) EXPECT_NE(finding.reason, "page_claimed_twice");
  }
  EXPECT_EQ(active.disposition, DISPOSITION_PASS) << findings(active);
  EXPECT_EQ(active.rows.size(), 7u);
  ASSERT_NE(active.control(CLOSING_BALANCE), nullptr);
  // The two assertions guard the dereferences that follow.
  ASSERT_TRUE(active.rows.back().running_balance.has_value());
  // The closing balance must rest on the same tokens as the last row's running balance, not merely
  // equal it.
  EXPECT_EQ(ids(control_words(active, CLOSING_BALANCE)), ids(active.rows.back().running_balance->provenance));
  EXPECT_EQ(idle.disposition, DISPOSITION_PASS) << findings(idle);
  EXPECT_TRUE(idle.rows.empty());
  // Without rows the closing balance falls back on the opening one, down to the same tokens.
  EXPECT_EQ(ids(control_words(idle, CLOSING_BALANCE)), ids(control_words(idle, OPENING_BALANCE)));
  // The third section is still delivered as a statement, but it fails because its kind of account
  // was not read.
  EXPECT_EQ(credit.disposition, DISPOSITION_FAILED);
  EXPECT_TRUE(has_finding(credit, "read:account_kind_not_read")) << findings(credit);
}

// The changed figure still reads well as a debit, so the reader has nothing to object to. It is
// the arithmetic that no longer holds, by 0.01, and the value check has to notice.
TEST_F(ConnectFirstRun, OneCentInOneRowFailsOnlyThatSectionsStatement) {
  const fixture::Document whole = fixture::connect_first_statement(fixture::connect_first_ledger());
  const fixture::Document document = fixture::with_text(whole, 0, fixture::word_index(whole, 0, "-84.12"), "-84.13");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 3u);
  const StatementResult& active = result.statements[0];
  EXPECT_EQ(active.disposition, DISPOSITION_FAILED);
  const CheckResult* value = active.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(active);
  EXPECT_EQ(result.statements[1].disposition, DISPOSITION_PASS) << findings(result.statements[1]);
}

// Starts from a fresh ledger on each call, so a change made for one case never reaches another.
ConnectFirstLedger changed(const std::function<void(ConnectFirstLedger&)>& change) {
  ConnectFirstLedger ledger = fixture::connect_first_ledger();
  change(ledger);
  return ledger;
}

// Returns the detail of the first match. An empty result can mean no detail or no such finding, so
// check has_finding as well.
std::string detail_of(const StatementResult& statement, std::string_view text) {
  for (const Finding& finding : statement.findings) {
    if (finding.as_text() == text) return finding.detail.value_or("");
  }
  return "";
}

TEST_F(ConnectFirstRun, MutatedInputsBehaveAsTheLayoutSays) {
  const fixture::Document whole = fixture::connect_first_statement(fixture::connect_first_ledger());
  // An empty carriers list means that no finding is looked for and only the dispositions count. An
  // empty detail is not compared.
  struct Case {
    const char* why;
    fixture::Document document;
    // The statements that must carry the finding (by position), and its detail where it matters.
    std::vector<std::size_t> carriers;
    std::string finding;
    std::string detail;
    // The active section's disposition.
    std::string_view active;
  };
  // Page indexes passed to with_text start at 0 while details count from 1: a change on index 1 is
  // reported as "page=2". A fault in one section is carried by that section alone, whereas a
  // differing member number touches the whole document and is carried by all three.
  const std::vector<Case> cases = {
      {"a minus in the credit column", fixture::with_text(whole, 1, fixture::word_index(whole, 1, "75.25"), "-45.00"), {0},
       "read:row_figure_unreadable", "page=2;sign_for_column", DISPOSITION_FAILED},
      {"another member number on page 3",
       fixture::with_text(whole, 2, fixture::word_index(whole, 2, "123456789012"), "123456789099"), {0, 1, 2},
       "read:member_differs_between_pages", "page=3", DISPOSITION_FAILED},
      {"a heading at the foot of a page, its captions on the next: one section",
       fixture::connect_first_statement(changed([](ConnectFirstLedger& l) { l.sections[1].heading_at_page_foot = true; })),
       {}, "", "", DISPOSITION_PASS},
      {"a table with only its debit total",
       fixture::connect_first_statement(changed([](ConnectFirstLedger& l) { l.sections[0].total_credits = false; })), {0},
       "read:totals_not_read", "", DISPOSITION_FAILED},
      {"a row line without its balance",
       fixture::connect_first_statement(changed([](ConnectFirstLedger& l) { l.sections[0].pages[0][1].no_balance = true; })),
       {0}, "read:ambiguous_row", "page=1", DISPOSITION_FAILED},
      // Every statement claims the page, so none of them can pass.
      {"nine dots are no leader: the figure stays unaccounted",
       fixture::connect_first_statement(
           changed([](ConnectFirstLedger& l) { l.sections[0].after = {"Interest Paid YTD ......... $1.23"}; })),
       {0, 1, 2}, "integrity.coverage:unaccounted_money_words", "", DISPOSITION_FAILED},
      {"a heading whose account number prints in groups",
       fixture::connect_first_statement(
           changed([](ConnectFirstLedger& l) { l.sections[0].heading = "BUSINESS CHEQUING ACCOUNT 1234 5678 9001"; })),
       {}, "", "", DISPOSITION_PASS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    // A wrong count ends the whole test, so the cases after it do not run.
    ASSERT_EQ(result.statements.size(), 3u) << all_findings(result);
    EXPECT_EQ(result.statements[0].disposition, c.active) << all_findings(result);
    for (const std::size_t carrier : c.carriers) {
      const StatementResult& statement = result.statements.at(carrier);
      EXPECT_TRUE(has_finding(statement, c.finding)) << findings(statement);
      // The braces keep the macro's own if/else from pairing with this if.
      if (!c.detail.empty()) { EXPECT_EQ(detail_of(statement, c.finding), c.detail); }
    }
    // The idle section reads alike whatever happens to the others, unless the input as a whole is wrong.
    if (c.carriers.size() < 3) {
      EXPECT_EQ(result.statements[1].disposition, DISPOSITION_PASS) << all_findings(result);
    }
  }
}

// Digits printed in groups are joined for the account label, "1234 5678 9001" giving
// "123456789001", but they are not cut from the product, which keeps the heading as printed.
TEST_F(ConnectFirstRun, GroupedAccountDigitsKeepTheWholeHeadingAsProduct) {
  const RunResult result = run(fixture::connect_first_statement(
      changed([](ConnectFirstLedger& l) { l.sections[0].heading = "BUSINESS CHEQUING ACCOUNT 1234 5678 9001"; })));
  ASSERT_EQ(result.statements.size(), 3u);
  // The identity is optional and is dereferenced next, so its absence must stop the test.
  ASSERT_TRUE(result.statements[0].identity.has_value()) << findings(result.statements[0]);
  EXPECT_EQ(result.statements[0].identity->product_type.value, "BUSINESS CHEQUING ACCOUNT 1234 5678 9001");
  EXPECT_EQ(result.statements[0].identity->account_label.value, "123456789001");
  EXPECT_EQ(result.statements[1].identity->product_type.value, "BUSINESS SAVINGS");
}

}  // namespace
}  // namespace cw::connectfirst_member
