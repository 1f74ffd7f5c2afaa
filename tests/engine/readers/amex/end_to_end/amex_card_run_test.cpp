// Amex card statements through the whole run: a generated PDF's text layer, detection
// among every registered reader, the statement checks. Both text generations, a
// one-cent change, and the layout's variants, each with the outcome it must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::amex_card {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;
using fixture::AmexCardStatement;
using fixture::AmexText;

// Each test builds a ledger, lays it out as a document, writes it as a PDF through the fixture's
// run, and asserts on the statement that comes back. A test alters its input at one of two stages.
// A changed ledger is laid out afresh, while a changed document keeps everything else as first
// printed, so a figure can disagree with its totals. The free functions below make those changes
// on copies, or reduce a result to the one fact a test asserts. The only state the tests keep is a
// folder named after the running test.
class AmexCardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the path, so tests of this fixture running side by side in
    // separate processes do not overwrite each other's statement.pdf.
    folder_ = fs::temp_directory_path() / ("cw-amexcard-" + std::string(info->name()));
    // Clears what a run that ended before TearDown left behind; remove_all on a missing folder is
    // no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Every call writes the same path, so a test that loops over documents replaces the PDF each
  // time and the folder holds only the latest.
  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

bool has_finding(const StatementResult& result, std::string_view text) {
  // Kept in a named vector because begin and end must come from the same object. The match is on
  // the whole text, so "read:ambiguous_row" does not match a longer finding that contains it.
  const std::vector<std::string> all = result.finding_texts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

std::size_t excluded_under(const StatementResult& result, std::string_view rule) {
  // The second member of each exclusion is compared with the rule; the first plays no part in the
  // count.
  return static_cast<std::size_t>(std::count_if(result.integrity.exclusions.begin(), result.integrity.exclusions.end(),
                                                [&](const auto& exclusion) { return exclusion.second == rule; }));
}

bool debit_total_bound(const StatementResult& result) {
  const BoundControl* control = result.control(TOTAL_DEBITS);
  // A missing control and a control without a value both count as unbound, and the null test must
  // come first.
  return control != nullptr && control->value.has_value();
}

TEST_F(AmexCardRun, GeneratedStatementPassesInBothTextGenerations) {
  for (const AmexText text : {AmexText::kWordByWord, AmexText::kJoinedCaptions}) {
    SCOPED_TRACE(text == AmexText::kWordByWord ? "word by word" : "joined captions");
    const RunResult result = run(fixture::amex_card_statement(fixture::amex_card_ledger(text)));
    // ASSERT leaves the test body here, which keeps front() from being called on an empty vector;
    // a failure also skips the remaining text generation.
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& statement = result.statements.front();
    EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
    EXPECT_EQ(statement.profile_id, "amex-card-statement-text-g1");
    EXPECT_EQ(statement.support_status, "SUPPORTED");
    EXPECT_EQ(statement.page_count, 5);
    EXPECT_EQ(statement.rows.size(), 10u);
    EXPECT_TRUE(debit_total_bound(statement));
    // A bound debit total and this exclusion are opposites: where one is present the other must be
    // absent.
    EXPECT_EQ(excluded_under(statement, "amex.payments_not_the_debit_total"), 0u);
    ASSERT_TRUE(statement.identity.has_value());
    EXPECT_EQ(iso(statement.identity->period_start.value), "2024-01-05");
    EXPECT_EQ(iso(statement.identity->period_end.value), "2024-02-04");
  }
}

TEST_F(AmexCardRun, OneCentInOneRowFailsTheValueCheck) {
  const fixture::Document whole = fixture::amex_card_statement(fixture::amex_card_ledger());
  // Pages count from zero, so this is the second page. Only the drawn word changes, after layout;
  // the printed closing still reflects 17.89, and the rows miss it by 0.01.
  const fixture::Document document = fixture::with_text(whole, 1, fixture::word_index(whole, 1, "17.89"), "17.90");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << detailed_findings(statement);
  // Comparing with an optional makes an absent reason fail the expectation instead of being
  // dereferenced.
  EXPECT_EQ(value->reason, std::optional<std::string>("value_disagrees_with_printed_closing"));
}

// The ledger with one row more: `row` at `position`, in the section it opens or joins.
AmexCardStatement with_row(AmexCardStatement statement, std::size_t position, fixture::CardTransaction row) {
  // The statement is taken by value, so the caller's ledger stays as it was. The position counts
  // from zero and must not exceed the number of rows: 1 inserts directly after the first row.
  auto& rows = statement.ledger.transactions;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
  return statement;
}

fixture::CardTransaction dated(unsigned month, unsigned day, std::string text, const char* figure, bool payment) {
  // The result of make_date is dereferenced unchecked, so callers must pass a day that exists in
  // 2024.
  const Date date = *make_date(2024, month, day);
  return fixture::CardTransaction{
      .transacted = date, .posted = date, .description = {std::move(text)}, .amount = Decimal::from_text(figure), .payment = payment};
}

// The document with a word drawn in two pieces `gap` points apart, cut after `cut` characters.
fixture::Document split_word(fixture::Document document, std::size_t page, const std::string& text, std::size_t cut,
                             double gap) {
  auto& words = document.pages.at(page).words;
  const std::size_t index = fixture::word_index(document, page, text);
  fixture::TextItem first = words[index];
  // The left edge is taken before the alignment changes, because x means the right end for a
  // right-aligned figure.
  const double left = fixture::left_edge(first);
  first.text = text.substr(0, cut);
  first.align = fixture::Align::kLeft;
  first.x = left;
  // Copied after the first piece is left-aligned, so both pieces share alignment, baseline, size
  // and face.
  fixture::TextItem second = first;
  second.text = text.substr(cut);
  // Cutting "1,974.86" after 4 characters with a gap of 2.0 gives "1,97", then "4.86" starting 2
  // points past its end.
  second.x = left + fixture::text_width(first.text, first.size, first.face) + gap;
  words[index] = first;
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(index) + 1, second);
  return document;
}

// A figure printed on the line of the word `beside`, ending at `x_right`.
fixture::Document figure_beside(fixture::Document document, std::size_t page, const std::string& beside,
                                const std::string& figure, double x_right) {
  // The anchor refers into the document, which is therefore passed on below without a move; its
  // baseline puts the new figure on the same printed line.
  const fixture::TextItem& anchor = document.pages.at(page).words.at(fixture::word_index(document, page, beside));
  return fixture::with_stray_word(
      document, page,
      fixture::TextItem{.text = figure, .x = x_right, .baseline = anchor.baseline, .size = 8.0, .align = fixture::Align::kRight});
}

TEST_F(AmexCardRun, LayoutVariantsReadAsTheLayoutPrintsThem) {
  const AmexCardStatement plain = fixture::amex_card_ledger();
  // The payments section is the first row; JANE SAMPLE's section runs from the second.
  const fixture::CardTransaction refund = dated(1, 23, "RETURN STAPLES 4411 OTTAWA ON", "17.89", true);
  // Opens with the word PAYMENT yet is a charge, so a reader going by that word alone would take
  // the wrong side.
  const fixture::CardTransaction fee = dated(1, 19, "PAYMENT PROCESSING FEE", "2.50", false);
  const fixture::CardTransaction returned = dated(1, 24, "RETURNED PAYMENT", "800.00", false);
  AmexCardStatement returned_near = with_row(plain, 1, returned);
  // The key is the index at which the row was just inserted. With 4.0 points expected to join and
  // 6.5 not, the two cases bracket the joining distance.
  returned_near.dates_below = {{1, 4.0}};
  AmexCardStatement returned_far = with_row(plain, 1, returned);
  returned_far.dates_below = {{1, 6.5}};
  AmexCardStatement comma_after_notice = plain;
  comma_after_notice.after_notice = {"Accounts past due 30,60,90 days are reported to the credit bureaus."};
  AmexCardStatement dollar_after_notice = plain;
  dollar_after_notice.after_notice = {"A late payment fee of $35.00 may apply."};

  // The debit_total flag drives two expectations, the bound control and the exclusion count. The
  // expected findings must be present, but others may stand beside them.
  struct Case {
    const char* why;
    fixture::Document document;
    std::string_view disposition;
    bool debit_total;
    std::vector<std::string> expected_findings;
  };
  const fixture::Document whole = fixture::amex_card_statement(plain);
  // With the refund, debits exceed the payments section by 17.89; with the fee, that section also
  // holds a charge of 2.50. In both, Payments cannot serve as the debit total, so it is excluded
  // and the statement still passes.
  const std::vector<Case> cases = {
      {"a refund among the purchases is a debit outside the payments section", fixture::amex_card_statement(with_row(plain, 5, refund)),
       DISPOSITION_PASS, false, {}},
      {"a charge inside the payments section", fixture::amex_card_statement(with_row(plain, 1, fee)), DISPOSITION_PASS, false, {}},
      {"a line of dates alone 4.0 points below a returned payment joins it", fixture::amex_card_statement(returned_near),
       DISPOSITION_PASS, false, {}},
      // Neither line reads, so the section holds no charge and Payments is still bound.
      {"6.5 points below it does not", fixture::amex_card_statement(returned_far), DISPOSITION_FAILED, true,
       {"read:ambiguous_row", "read:unreadable_line"}},
      // Two points apart: the text layer's gate keeps it (a narrower cut is refused there).
      {"a subtotal figure drawn in two pieces is excluded piece by piece", split_word(whole, 2, "1,974.86", 4, 2.0),
       DISPOSITION_PASS, true, {}},
      {"comma-decimal figures on the page after a notice are its prose", fixture::amex_card_statement(comma_after_notice),
       DISPOSITION_PASS, true, {}},
      {"a dollar figure there is no notice", fixture::amex_card_statement(dollar_after_notice), DISPOSITION_FAILED, true,
       {"read:page_not_read"}},
      {"a payments total line with two figures", figure_beside(whole, 1, "Activity", "-800.00", 460.0),
       DISPOSITION_FAILED, true, {"read:payments_total_repeat_disagrees"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& statement = result.statements.front();
    // Expected of the failing cases too: a statement that fails must still have been claimed by
    // this reader.
    EXPECT_EQ(statement.profile_id, "amex-card-statement-text-g1");
    EXPECT_EQ(statement.disposition, c.disposition) << detailed_findings(statement);
    EXPECT_EQ(debit_total_bound(statement), c.debit_total);
    EXPECT_EQ(excluded_under(statement, "amex.payments_not_the_debit_total"), c.debit_total ? 0u : 1u);
    for (const std::string& expected : c.expected_findings) EXPECT_TRUE(has_finding(statement, expected)) << detailed_findings(statement);
  }
}

TEST_F(AmexCardRun, TwoStatementsBoundInOneInputAreReadAsOneAndCannotPass) {
  const AmexCardStatement first = fixture::amex_card_ledger();
  AmexCardStatement second = first;
  second.ledger.period_start = *make_date(2024, 2, 5);
  second.ledger.period_end = *make_date(2024, 3, 4);
  // The second period starts the day after the first ends, and its opening is the first's closing,
  // so the balances run on from one to the other. Everything else is a copy of the first.
  second.ledger.opening = fixture::amex_totals(first.ledger).closing;
  const fixture::Document document =
      fixture::bound({fixture::amex_card_statement(first), fixture::amex_card_statement(second)});
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_NE(result.statements.front().disposition, DISPOSITION_PASS);
  // Twice the 5 pages of a single statement, so no page of either has been dropped.
  EXPECT_EQ(result.statements.front().page_count, 10);
}

}  // namespace
}  // namespace cw::amex_card
