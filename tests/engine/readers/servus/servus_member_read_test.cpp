// The Servus reader on the generated statement's words: one statement per account
// section, all claiming the group's pages, and the mutated inputs its rules notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/readers/servus/internal/servus_member.h"
#include "engine/run/shared_pages.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_servus.h"

namespace cw::servus_member {
namespace {

WordDocument words_of(const fixture::Document& document, std::string acquisition = "text_layer") {
  return fixture::to_word_document(document, fixture::WordOptions{.acquisition = std::move(acquisition)});
}

std::string describe(const std::vector<ParsedStatement>& statements) {
  std::string text;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    const ParsedStatement& statement = statements[index];
    text += "statement " + std::to_string(index) + " rows=" + std::to_string(statement.rows.size()) +
            " product=" + (statement.identity.product ? statement.identity.product->value() : "-") + "\n";
    for (const ReadFinding& finding : statement.read_findings) {
      text += "  " + finding.reason + " page=" + (finding.page ? std::to_string(*finding.page) : "-") +
              " detail=" + finding.detail.value_or("-") + "\n";
    }
  }
  return text;
}

bool has_reason(const ParsedStatement& statement, std::string_view reason) {
  return std::any_of(statement.read_findings.begin(), statement.read_findings.end(),
                     [&](const ReadFinding& finding) { return finding.reason == reason; });
}

std::size_t excluded_under(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [&](const Exclusion& pair) { return pair.second == rule; }));
}

TEST(ServusRead, OneStatementPerSection) {
  const std::vector<ParsedStatement> statements =
      read(words_of(fixture::servus_statement(fixture::servus_ledger())));
  ASSERT_EQ(statements.size(), 3u) << describe(statements);
  const ParsedStatement& chequing = statements[0];
  const ParsedStatement& shares = statements[1];
  const ParsedStatement& loan = statements[2];
  EXPECT_TRUE(chequing.read_findings.empty()) << describe(statements);
  EXPECT_TRUE(shares.read_findings.empty()) << describe(statements);
  ASSERT_EQ(loan.read_findings.size(), 1u) << describe(statements);
  EXPECT_EQ(loan.read_findings[0].reason, "loan_section_not_read");

  for (const ParsedStatement& statement : statements) EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(chequing.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(chequing.rows.size(), 7u);
  EXPECT_EQ(chequing.rows[2].description().value(), "Bill payment EPCOR | Utilities April");
  ASSERT_TRUE(chequing.identity.institution.has_value());
  EXPECT_EQ(chequing.identity.institution->value(), "Servus");
  EXPECT_EQ(chequing.identity.product->value(), "Business Chequing");
  EXPECT_EQ(chequing.identity.account_label->value(), "123456#12");
  EXPECT_EQ(iso(chequing.identity.period_start->value()), "2025-04-01");
  EXPECT_EQ(iso(chequing.identity.period_end->value()), "2025-04-30");
  const ReadControl* closing = chequing.control(CLOSING_BALANCE);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->locator, std::optional<std::string>(LOCATOR_FINAL_BALANCE_ROW));

  // The share account closes at its opening, read from the same word.
  EXPECT_EQ(shares.identity.account_label->value(), "123456:Membership Shares");
  EXPECT_TRUE(shares.rows.empty());
  const ReadControl* opening = shares.control(OPENING_BALANCE);
  const ReadControl* share_closing = shares.control(CLOSING_BALANCE);
  ASSERT_NE(opening, nullptr);
  ASSERT_NE(share_closing, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(share_closing->value), std::get<MoneyValue>(opening->value));
  EXPECT_EQ(share_closing->locator, std::optional<std::string>(LOCATOR_FINAL_BALANCE_ROW));

  EXPECT_EQ(excluded_under(chequing, "servus.balance_summary"), 3u);
  EXPECT_EQ(excluded_under(chequing, "servus.account_details_box"), 2u);
  EXPECT_EQ(excluded_under(chequing, "servus.cheque_image_caption"), 1u);
  EXPECT_GT(excluded_under(chequing, "servus.figure_in_notice_sentence"), 0u);
  EXPECT_GT(excluded_under(chequing, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(loan, "servus.loan_section_not_read"), 0u);
  EXPECT_TRUE(run::unsafely_shared(statements).empty());
}

}  // namespace
}  // namespace cw::servus_member
