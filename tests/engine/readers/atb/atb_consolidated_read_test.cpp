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

WordDocument words_of(const fixture::AtbConsolidatedLedger& ledger, std::string acquisition = "text_layer") {
  return fixture::to_word_document(fixture::atb_consolidated_statement(ledger),
                                   fixture::WordOptions{.acquisition = std::move(acquisition)});
}

std::vector<ParsedStatement> read_ledger(const fixture::AtbConsolidatedLedger& ledger) {
  return read(words_of(ledger));
}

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

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

bool has_reason(const ParsedStatement& statement, std::string_view reason) {
  const auto all = reasons(statement);
  return std::find(all.begin(), all.end(), reason) != all.end();
}

std::size_t excluded_under(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [&](const Exclusion& pair) { return pair.second == rule; }));
}

TEST(AtbConsolidatedRead, OneStatementPerAccountSectionInPrintedOrder) {
  const std::vector<ParsedStatement> statements = read_ledger(fixture::atb_consolidated_ledger());
  ASSERT_EQ(statements.size(), 3u) << describe(statements);
  const ParsedStatement& a = statements[0];
  const ParsedStatement& b = statements[1];
  const ParsedStatement& loan = statements[2];

  EXPECT_TRUE(a.read_findings.empty()) << describe(statements);
  EXPECT_TRUE(b.read_findings.empty()) << describe(statements);
  ASSERT_EQ(reasons(loan), std::vector<std::string>{"account_kind_not_read"}) << describe(statements);
  EXPECT_EQ(loan.read_findings[0].detail, std::optional<std::string>("kind=loan"));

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
  ASSERT_NE(a.control(OPENING_BALANCE, 1), nullptr);
  const ReadControl* debits = a.control(DEBIT_COUNT);
  ASSERT_NE(debits, nullptr);
  EXPECT_EQ(std::get<CountValue>(debits->value).value(), 6);
  EXPECT_EQ(std::get<CountValue>(debits->value).words().size(), 2u);

  // The balance below zero is read with its detached minus.
  const auto negative = std::find_if(a.rows.begin(), a.rows.end(), [](const ReadRow& row) {
    return row.balance() && row.balance()->value() == Decimal::from_text("-162.35");
  });
  ASSERT_NE(negative, a.rows.end());
  EXPECT_EQ(negative->balance()->rule(), "money.spaced_sign");
  EXPECT_EQ(negative->balance()->words().size(), 2u);
  // The description's second line joins its row.
  EXPECT_EQ(a.rows[2].description().value(), "Bill payment ENMAX | Utilities January");

  EXPECT_EQ(excluded_under(a, "atb.accounts_overview"), 3u);
  EXPECT_EQ(excluded_under(a, "atb.cheque_image_caption"), 2u);
  EXPECT_EQ(excluded_under(a, "atb.table_closing_balance_row"), 1u);
  EXPECT_GT(excluded_under(a, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(b, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(loan, "atb.loan_account_not_read"), 0u);
  // Each statement accounts for what the others name on their shared pages.
  EXPECT_TRUE(run::unsafely_shared(statements).empty());
}

}  // namespace
}  // namespace cw::atb_consolidated
