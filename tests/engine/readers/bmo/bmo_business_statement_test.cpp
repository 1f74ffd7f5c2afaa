// The generated statement and its variants read whole: identity, rows across the year
// end, the wrapped exchange detail, the summary's controls and what is set apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"

namespace cw::bmo_business_statement {
namespace {

// Converts a fixture document and reads it, expecting one statement. The check is EXPECT_EQ
// because a fatal gtest assertion can only stand in a function that returns void.
ParsedStatement read_one(const fixture::Document& document) {
  const std::vector<ParsedStatement> statements = read(fixture::to_word_document(document));
  EXPECT_EQ(statements.size(), 1u);
  return statements.front();
}

// One line per finding for failure messages, with "-" for an absent page or detail, so an
// unexpected finding can be told from the test log.
std::string findings(const ParsedStatement& statement) {
  std::string text;
  for (const ReadFinding& finding : statement.read_findings) {
    text += finding.reason + " page=" + (finding.page ? std::to_string(*finding.page) : "-") +
            " detail=" + finding.detail.value_or("-") + "\n";
  }
  return text;
}

// The exclusion list mixes the words of several rules; this keeps one rule's texts in the order
// they were set apart, and the expectations below depend on that order.
std::vector<std::string> excluded_by(const ParsedStatement& statement, std::string_view rule) {
  std::vector<std::string> texts;
  for (const auto& [word, name] : statement.excluded) {
    if (name == rule) texts.push_back(word.text);
  }
  return texts;
}

TEST(BmoBusinessStatement, GeneratedStatementReadsWhole) {
  const ParsedStatement statement = read_one(fixture::bmo_business_statement(fixture::bmo_business_ledger()));
  EXPECT_TRUE(statement.read_findings.empty()) << findings(statement);
  // Fatal, because these optionals are dereferenced in the lines that follow.
  ASSERT_TRUE(statement.identity.institution && statement.identity.period_start && statement.identity.period_end);
  EXPECT_EQ(statement.identity.institution->value(), "BMO");
  EXPECT_EQ(statement.identity.institution->raw_text(), "www.bmo.com");
  EXPECT_EQ(statement.identity.product->value(), "Business Account");
  EXPECT_EQ(statement.identity.account_label->value(), "1234 5678-901");
  EXPECT_EQ(iso(statement.identity.period_start->value()), "2023-12-16");
  EXPECT_EQ(iso(statement.identity.period_end->value()), "2024-01-15");
  EXPECT_EQ(statement.identity.period_end->raw_text(), "January 15, 2024");
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));

  // Fatal, because the rows are indexed up to 10 below.
  ASSERT_EQ(statement.rows.size(), 11u);
  // Rows across the year end take the year of the period end, or the year before.
  EXPECT_EQ(iso(statement.rows[4].date().value()), "2023-12-28");
  // The index runs on across pages: row 6 is already on page 2.
  EXPECT_EQ(iso(statement.rows[6].date().value()), "2024-01-02");
  EXPECT_EQ(statement.rows[6].page(), 2);
  // The exchange detail's "$" figures are description text of the row above.
  EXPECT_EQ(statement.rows[3].description().value(), "POS purchase ACME SUPPLY CO | USD $100.00 @ 1.3512 = $135.12");
  // 100.00 x 1.3512 = 135.12 also stands in the description as text; the debit comes from the
  // figure in its own column.
  EXPECT_EQ(statement.rows[3].debit()->value(), Decimal::from_text("135.12"));
  EXPECT_EQ(statement.rows[0].credit()->value(), Decimal::from_text("3200.00"));
  // The last row's balance meets the summary: 12,450.00 - 9,063.64 + 6,777.24 = 10,163.60, the
  // closing balance checked below.
  EXPECT_EQ(statement.rows[10].balance()->value(), Decimal::from_text("10163.60"));

  // The opening balance is listed twice because it is held twice: the summary's control carries no
  // page, the table's carries page 1. Looking it up by id and page keeps the two apart.
  const struct {
    std::string_view control;
    std::optional<int> page;
    const char* amount;
  } controls[] = {{OPENING_BALANCE, std::nullopt, "12450.00"}, {TOTAL_DEBITS, std::nullopt, "9063.64"},
                  {TOTAL_CREDITS, std::nullopt, "6777.24"},  {CLOSING_BALANCE, std::nullopt, "10163.60"},
                  {OPENING_BALANCE, 1, "12450.00"}};
  for (const auto& control : controls) {
    SCOPED_TRACE(std::string(control.control) + (control.page ? " of the table" : " of the summary"));
    const ReadControl* read = statement.control(control.control, control.page);
    ASSERT_NE(read, nullptr);
    // `std::get` throws if the control holds anything but money, which fails the test as well.
    EXPECT_EQ(std::get<MoneyValue>(read->value).value(), Decimal::from_text(control.amount));
  }
  // The Closing totals row prints the summary's two totals again, so its figures are set apart and
  // not read as a row's debit and credit.
  EXPECT_EQ(excluded_by(statement, EXCLUDE_SUMMARY_TOTALS_ROW), (std::vector<std::string>{"9,063.64", "6,777.24"}));
  EXPECT_EQ(excluded_by(statement, EXCLUDE_AFTER_TABLE), (std::vector<std::string>{"$5.00"}));
}

// Each variant changes one thing and must give its finding with the exact reason, page and detail.
// The finding is searched for in the list, so a variant may give others beside it.
TEST(BmoBusinessStatement, VariantsGiveTheirFindings) {
  struct Case {
    const char* why;
    // `std::function` gives the differing lambda types one type and delays building the document
    // until the case runs.
    std::function<fixture::Document()> make;
    ReadFinding finding;
  };
  // Wraps a change to the ledger into a maker. Each call starts from a fresh ledger, so no change
  // leaks into another case.
  const auto variant = [](auto change) {
    // Captured by copy, since the returned lambda outlives the parameter.
    return [change] {
      fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
      change(ledger);
      return fixture::bmo_business_statement(ledger);
    };
  };
  const Case cases[] = {
      {"closing totals one cent off",
       [] {
         const fixture::Document document = fixture::bmo_business_statement(fixture::bmo_business_ledger());
         // The page index is zero-based: 1 is the page the finding calls 2. The summary on page 1
         // keeps 9,063.64, so the repeated total differs by 0.01.
         return fixture::with_text(document, 1, fixture::word_index(document, 1, "9,063.64"), "9,063.65");
       },
       {"closing_totals_repeat_disagrees", 2, "printed_debit_total"}},
      {"two account lines", variant([](auto& ledger) { ledger.second_account = true; }),
       {"several_accounts_not_read", 1, std::nullopt}},
      {"page 2 without its caption line", variant([](auto& ledger) { ledger.later_captions = false; }),
       {"page_not_read", 2, std::nullopt}},
      {"an opening row on page 2 too", variant([](auto& ledger) { ledger.opening_each_page = true; }),
       {"table_opening_balance_repeated", 2, std::nullopt}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    const ParsedStatement statement = read_one(entry.make());
    EXPECT_NE(std::find(statement.read_findings.begin(), statement.read_findings.end(), entry.finding),
              statement.read_findings.end())
        << findings(statement);
  }
}

// 100.00 - 199.99 = -99.99 after the first row, and the deposit of 99.99 brings the balance back
// to zero. The three printed forms of the overdrawn balance must read as the same negative amount.
TEST(BmoBusinessStatement, OverdrawnBalanceReadsNegative) {
  fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
  ledger.opening = "100.00";
  ledger.pages = {{{.date = "Dec 18", .description = "Cheque 201", .amount = "199.99"}},
                  {{.date = "Jan 05", .description = "Deposit", .amount = "99.99", .credit = true}}};
  const fixture::Document document = fixture::bmo_business_statement(ledger);
  for (const char* printed : {"99.99OD", "99.99-", "-99.99"}) {
    SCOPED_TRACE(printed);
    // The fixture prints the OD form, so that is the text to look up. `document` stays unchanged,
    // and each pass replaces the word in a new copy.
    const std::size_t row_balance = fixture::word_index(document, 0, "99.99OD");
    const ParsedStatement statement = read_one(fixture::with_text(document, 0, row_balance, printed));
    // An empty list also shows that the changed form upsets none of the checks that report
    // findings.
    EXPECT_TRUE(statement.read_findings.empty()) << findings(statement);
    ASSERT_EQ(statement.rows.size(), 2u);
    EXPECT_EQ(statement.rows[0].balance()->value(), Decimal::from_text("-99.99"));
  }
}

}  // namespace
}  // namespace cw::bmo_business_statement
