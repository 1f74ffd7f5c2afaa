// The ATB consolidated reader on the generated statement's words: one statement per
// account section in printed order, the pages each claims, and the mutated inputs
// each layout rule must notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/readers/atb/internal/atb_consolidated.h"
#include "engine/run/shared_pages.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"

namespace cw::atb_consolidated {
namespace {

// The ledger is the single source of each test: it is printed as a document and then turned into
// words, so a changed ledger field reaches the reader the way a changed print would.
WordDocument words_of(const fixture::AtbConsolidatedLedger& ledger, std::string acquisition = "text_layer") {
  return fixture::to_word_document(fixture::atb_consolidated_statement(ledger),
                                   fixture::WordOptions{.acquisition = std::move(acquisition)});
}

std::vector<ParsedStatement> read_ledger(const fixture::AtbConsolidatedLedger& ledger) {
  return read(words_of(ledger));
}

// Used for failure messages: it lists the pages and findings of every statement, with "-" where a
// finding has no page or no detail.
std::string describe(const std::vector<ParsedStatement>& statements) {
  std::string text;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    text += "statement " + std::to_string(index) + " pages";
    for (int page : statements[index].pages) text += " " + std::to_string(page);
    text += "\n";
    for (const ReadFinding& finding : statements[index].read_findings) {
      text += "  " + finding.reason + " page=" + (finding.page ? std::to_string(*finding.page) : "-") +
              " detail=" + finding.detail.value_or("-") + "\n";
    }
  }
  return text;
}

// Reasons keep the order of the findings, and repeats stay in, so comparing the whole list also
// checks how many there are.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

bool has_reason(const ParsedStatement& statement, std::string_view reason) {
  const auto all = reasons(statement);
  return std::find(all.begin(), all.end(), reason) != all.end();
}

// Exclusions are pairs of a word and the rule that set it aside, so this counts words and not
// lines: a detached minus counts apart from its figure.
std::size_t excluded_under(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [&](const Exclusion& pair) { return pair.second == rule; }));
}

TEST(AtbConsolidatedRead, OneStatementPerAccountSectionInPrintedOrder) {
  const std::vector<ParsedStatement> statements = read_ledger(fixture::atb_consolidated_ledger());
  // The references below index three statements, so a wrong count has to end the test here.
  ASSERT_EQ(statements.size(), 3u) << describe(statements);
  const ParsedStatement& a = statements[0];
  const ParsedStatement& b = statements[1];
  const ParsedStatement& loan = statements[2];

  EXPECT_TRUE(a.read_findings.empty()) << describe(statements);
  EXPECT_TRUE(b.read_findings.empty()) << describe(statements);
  // A loan section still becomes a statement, so its pages and figures are claimed, but its one
  // finding says that this kind of account is not read.
  ASSERT_EQ(reasons(loan), std::vector<std::string>{"account_kind_not_read"}) << describe(statements);
  EXPECT_EQ(loan.read_findings[0].detail, std::optional<std::string>("kind=loan"));

  // Account A claims page 5 without having transactions there: its transaction pages are 1 and 2.
  // Pages 2, 3 and 5 are each claimed by two statements, which is what the sharing checks at the
  // end rely on.
  EXPECT_EQ(a.pages, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(b.pages, (std::vector<int>{2, 3}));
  // The blank page 4 goes to the later of the two accounts that own page 3.
  EXPECT_EQ(loan.pages, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(a.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.transaction_pages, (std::vector<int>{2, 3}));

  ASSERT_TRUE(a.identity.institution.has_value());
  EXPECT_EQ(a.identity.institution->value(), "ATB Financial");
  EXPECT_EQ(a.identity.institution->rule(), "text.atb_branch_caption");
  ASSERT_TRUE(a.identity.account_label.has_value());
  EXPECT_EQ(a.identity.account_label->value(), "01234-567 12345678901");
  ASSERT_TRUE(a.identity.product.has_value());
  EXPECT_EQ(a.identity.product->value(), "Business Operating Account");
  // Account A has no currency value at all. The reader leaves the field empty and does not fill in
  // a default, while account B gets the code printed for it.
  EXPECT_FALSE(a.identity.currency.has_value());
  ASSERT_TRUE(b.identity.currency.has_value());
  EXPECT_EQ(b.identity.currency->value(), "USD");
  EXPECT_EQ(b.identity.currency->rule(), "text.atb_currency_code");
  ASSERT_TRUE(a.identity.period_start && a.identity.period_end);
  EXPECT_EQ(iso(a.identity.period_start->value()), "2025-01-01");
  EXPECT_EQ(iso(a.identity.period_end->value()), "2025-01-31");

  EXPECT_EQ(a.rows.size(), 10u);
  EXPECT_EQ(b.rows.size(), 5u);
  // Six controls of the summary and the table's balance carried in, bound to its page.
  EXPECT_EQ(a.controls.size(), 7u);
  // The second argument is the page, so this finds the balance carried into the table on page 1,
  // the seventh control next to the six of the summary.
  ASSERT_NE(a.control(OPENING_BALANCE, 1), nullptr);
  const ReadControl* debits = a.control(DEBIT_COUNT);
  ASSERT_NE(debits, nullptr);
  // The count 6 keeps two words as its source, which fits a print such as "(6 items)", where the
  // number and the noun are separate words.
  EXPECT_EQ(std::get<CountValue>(debits->value).value(), 6);
  EXPECT_EQ(std::get<CountValue>(debits->value).words().size(), 2u);

  // The balance below zero is read with its detached minus.
  const auto negative = std::find_if(a.rows.begin(), a.rows.end(), [](const ReadRow& row) {
    return row.balance() && row.balance()->value() == Decimal::from_text("-162.35");
  });
  ASSERT_NE(negative, a.rows.end());
  // The rule name records that the sign was a separate word, and the two source words are the
  // minus and the figure.
  EXPECT_EQ(negative->balance()->rule(), "money.spaced_sign");
  EXPECT_EQ(negative->balance()->words().size(), 2u);
  // The description's second line joins its row.
  EXPECT_EQ(a.rows[2].description().value(), "Bill payment ENMAX | Utilities January");

  EXPECT_EQ(excluded_under(a, "atb.accounts_overview"), 3u);
  EXPECT_EQ(excluded_under(a, "atb.cheque_image_caption"), 2u);
  EXPECT_EQ(excluded_under(a, "atb.table_closing_balance_row"), 1u);
  // Figures of another account on a shared page must be named as such, or they would look like
  // figures this statement had missed. Both deposit statements have some, since they share page 2.
  EXPECT_GT(excluded_under(a, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(b, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(loan, "atb.loan_account_not_read"), 0u);
  // Another account's figures are named only on the pages a statement lists.
  for (const ParsedStatement& statement : statements) {
    for (const auto& [word, rule] : statement.excluded) {
      if (rule != "other_statement_of_this_input") continue;
      // Naming a word from a page the statement does not claim would account for something outside
      // its own pages.
      EXPECT_NE(std::find(statement.pages.begin(), statement.pages.end(), word.page), statement.pages.end());
    }
  }
  // Each statement accounts for what the others name on their shared pages.
  EXPECT_TRUE(run::unsafely_shared(statements).empty());
}

}  // namespace
}  // namespace cw::atb_consolidated

namespace cw::atb_consolidated {
namespace {

using Ledger = fixture::AtbConsolidatedLedger;

// One mutated input per rule: what the first (or the named) statement must say.
struct Variant {
  const char* why;
  // Changes the ledger before it is printed, so the summary, tables and captions are generated
  // from the changed values.
  std::function<void(Ledger&)> mutate;
  // The deposit statement the mutation touches; none: both.
  std::optional<std::size_t> statement;
  // Receives all the statements, because some rules show in one account and must stay silent in
  // the other.
  std::function<void(const std::vector<ParsedStatement>&)> expect;
};

void expect_reason(const std::vector<ParsedStatement>& statements, std::size_t index, std::string_view reason) {
  // A fatal assertion leaves just this helper and not the calling test. The size check in the loop
  // below is what protects the direct indexing in the variants.
  ASSERT_GT(statements.size(), index);
  EXPECT_TRUE(has_reason(statements[index], reason)) << reason << "\n" << describe(statements);
}

// Despite its name it looks a row up by how its description begins and returns the first match, or
// null. The pointer refers into the statement's rows, so it is valid only while that statement
// lives.
const ReadRow* row_dated(const ParsedStatement& statement, std::string_view description) {
  for (const ReadRow& row : statement.rows) {
    if (row.description().value().starts_with(description)) return &row;
  }
  return nullptr;
}

TEST(AtbConsolidatedVariants, EachRuleNoticesItsMutation) {
  const Variant variants[] = {
      {"a period of 366 days",
       [](Ledger& l) { l.period_end = "Jan 2, 2026"; }, std::nullopt,
       [](const auto& s) {
         // Jan 1, 2025 to Jan 2, 2026 is a step of 366 days, which is too long. With more than a
         // year a month and day could fit twice, so no row is read at all.
         expect_reason(s, 0, "period_longer_than_a_year");
         EXPECT_TRUE(s[0].rows.empty());
         // Every ordinary row's amount and balance, the detached minus with its figure.
         EXPECT_EQ(excluded_under(s[0], "atb.row_not_read_period_longer_than_a_year"), 21u);
         // The balance carried into the table survives, since only the dated rows are given up.
         EXPECT_NE(s[0].control(OPENING_BALANCE, 1), nullptr);
       }},
      {"a second Balance forward row",
       [](Ledger& l) { l.accounts[0].forward_each_page = true; }, 0,
       [](const auto& s) { expect_reason(s, 0, "balance_forward_repeated"); }},
      {"a Closing balance row that disagrees with the summary",
       [](Ledger& l) { l.accounts[0].closing_row = "833.01"; }, 0,
       [](const auto& s) {
         // The table says 833.01 where the summary has 833.00. The disagreement is reported, and
         // the row's figure is still set aside under its own rule, so it is not reported a second
         // time as unexplained.
         expect_reason(s, 0, "closing_balance_repeats_disagree");
         EXPECT_EQ(excluded_under(s[0], "atb.table_closing_balance_row"), 1u);
       }},
      {"a count of 3 and no table",
       [](Ledger& l) {
         // The table is left out while the ledger keeps three transactions, so the summary still
         // announces three items. That count is what makes the missing table an error and not
         // simply a quiet month.
         l.accounts[1].table = false;
         l.accounts[1].pages = {{{.date = "Jan 5", .description = "Wire", .amount = "1.00", .credit = true},
                                 {.date = "Jan 6", .description = "Wire", .amount = "2.00", .credit = true},
                                 {.date = "Jan 7", .description = "Wire", .amount = "3.00", .credit = true}}};
       },
       1, [](const auto& s) { expect_reason(s, 1, "transaction_table_not_found"); }},
      {"a cheque caption under a number no account prints",
       [](Ledger& l) { l.cheque_heading_number = "11122233344"; }, 0,
       [](const auto& s) {
         // A caption whose number matches no account goes to the first statement, which reports it
         // and still sets both amounts aside. The second account must not report it as well.
         expect_reason(s, 0, "cheque_caption_account_unmatched");
         EXPECT_EQ(excluded_under(s[0], "atb.cheque_image_caption"), 2u);
         EXPECT_FALSE(has_reason(s[1], "cheque_caption_account_unmatched"));
       }},
      {"USD under the captions of an account whose line prints no code",
       [](Ledger& l) { l.accounts[1].code = ""; }, 1,
       [](const auto& s) {
         // The code in the column captions is not enough by itself: without the same code on the
         // account line the reader reports a conflict and leaves the currency empty.
         expect_reason(s, 1, "currency_evidence_conflict");
         EXPECT_FALSE(s[1].identity.currency.has_value());
       }},
      {"a minus 6.0 points from its figure is its sign",
       [](Ledger& l) { l.sign_gap = 6.0; }, 0,
       [](const auto& s) {
         const ReadRow* row = row_dated(s[0], "Pre-authorized debit");
         ASSERT_NE(row, nullptr);
         // Exactly 6.0 points is still within reach, so the sign is kept and the statement has no
         // findings.
         EXPECT_EQ(row->balance()->value(), Decimal::from_text("-162.35"));
         EXPECT_TRUE(s[0].read_findings.empty()) << describe(s);
       }},
      {"a minus 6.5 points from its figure is not",
       [](Ledger& l) { l.sign_gap = 6.5; }, 0,
       [](const auto& s) {
         const ReadRow* row = row_dated(s[0], "Pre-authorized debit");
         ASSERT_NE(row, nullptr);
         // Half a point further the minus no longer belongs to the figure: the balance reads as
         // positive and has one source word.
         EXPECT_EQ(row->balance()->value(), Decimal::from_text("162.35"));
         EXPECT_EQ(row->balance()->words().size(), 1u);
       }},
      {"a continuation 18.0 points below its row joins it",
       [](Ledger& l) { l.continuation_drop = 18.0; }, 0,
       [](const auto& s) {
         const ReadRow* row = row_dated(s[0], "Bill payment ENMAX");
         ASSERT_NE(row, nullptr);
         // A drop of 18.0 points is the largest that still joins, and the two lines are put
         // together with " | " between them.
         EXPECT_EQ(row->description().value(), "Bill payment ENMAX | Utilities January");
       }},
      {"a continuation 18.5 points below its row does not",
       [](Ledger& l) { l.continuation_drop = 18.5; }, 0,
       [](const auto& s) {
         const ReadRow* row = row_dated(s[0], "Bill payment ENMAX");
         ASSERT_NE(row, nullptr);
         // At 18.5 points the second line stays out of the description. It holds no figure, so
         // leaving it unread causes no finding.
         EXPECT_EQ(row->description().value(), "Bill payment ENMAX");
         EXPECT_TRUE(s[0].read_findings.empty()) << describe(s);
       }},
      {"a figure B names as A's while A reports it",
       [](Ledger& l) { l.stray_after_first_table = "5.00"; }, 0,
       [](const auto& s) {
         expect_reason(s, 0, "unreadable_line");
         // Account B sets the stray 5.00 aside as belonging to another statement, while A reports
         // it as unreadable and does not account for it. Page 2 is therefore returned as unsafe to
         // share, where the unchanged ledger gives an empty set.
         EXPECT_EQ(run::unsafely_shared(s), std::set<int>{2});
       }},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.why);
    // Each variant starts from a fresh ledger, so mutations never add up.
    Ledger ledger = fixture::atb_consolidated_ledger();
    variant.mutate(ledger);
    const std::vector<ParsedStatement> statements = read_ledger(ledger);
    // This also guards the variants' direct use of s[0] and s[1]. Being fatal, it ends the whole
    // test, so later variants do not run after a failure here.
    ASSERT_EQ(statements.size(), 3u) << describe(statements);
    variant.expect(statements);
    // The statements the mutation does not touch read as before.
    for (std::size_t index = 0; index < 2; ++index) {
      // Just the two deposit statements are compared, because the loan statement carries its
      // finding even without a mutation. A variant that names no statement may affect both, so
      // nothing is checked for it here.
      if (variant.statement && index != *variant.statement) {
        EXPECT_TRUE(statements[index].read_findings.empty()) << describe(statements);
      }
    }
  }
}

}  // namespace
}  // namespace cw::atb_consolidated
