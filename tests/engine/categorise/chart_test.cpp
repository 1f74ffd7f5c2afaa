/*
 * Pins how typed or stored account text is matched to a chart of accounts, and how a chart is
 * classified, checked for duplicates, read from JSON and written back. `resolve` returns the
 * accounts found for a text, while `account` gives a result only when exactly one was found.
 * Matching ignores case and outer blanks but never accepts part of a name. The account constants
 * below are shared by the tests and never change, so each test builds its own chart from them.
 */
#include "engine/categorise/chart.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

const ChartAccount kCharges{.name = "Bank Service Charges", .qb_type = "Expense", .number = "7700"};
const ChartAccount kFuel{.name = "Auto:Fuel", .qb_type = "Expense", .number = "6060"};
// Has no number, so it covers the paths where a head is the bare name and JSON holds null.
const ChartAccount kRent{.name = "Rent", .qb_type = "Expense"};

// Keeps the order in which the accounts were found, so comparisons on the result also check that
// order.
std::vector<std::string> names(const Resolution& found) {
  std::vector<std::string> out;
  for (const ChartAccount& account : found.accounts) out.push_back(account.name);
  return out;
}

TEST(ChartTest, HeadPrintsNumberMiddleDotAndName) {
  EXPECT_EQ(kCharges.head(), "7700 \u00b7 Bank Service Charges");
  EXPECT_EQ((ChartAccount{.name = "Bank Service Charges", .qb_type = "Expense"}).head(), "Bank Service Charges");
  // An empty number counts as a missing one; otherwise the head would start with a stray dot.
  EXPECT_EQ((ChartAccount{.name = "Bank Service Charges", .qb_type = "Expense", .number = ""}).head(),
            "Bank Service Charges");
}

TEST(ChartTest, ResolvesByExactFormsOnly) {
  const Chart chart{.accounts = {kRent, kCharges, kFuel}, .source = "csv"};
  struct Case {
    const char* head;
    const char* found;  // nullptr: nothing
  };
  const Case cases[] = {
      {"7700 \u00b7 Bank Service Charges", "Bank Service Charges"},
      {"Bank Service Charges", "Bank Service Charges"},
      {"BANK SERVICE CHARGES", "Bank Service Charges"},
      {"  Bank Service Charges\u00a0", "Bank Service Charges"},
      {"7700", "Bank Service Charges"},
      {"7700 Bank Service Charges", "Bank Service Charges"},
      {"7700 - Bank Service Charges", "Bank Service Charges"},
      {"7700 \u2013 Bank Service Charges", "Bank Service Charges"},
      {"7700: bank service charges", "Bank Service Charges"},
      {"7700\u00b7Bank Service Charges", "Bank Service Charges"},
      {"6060 \u00b7 Fuel", "Auto:Fuel"},
      {"7700 \u00b7 Service Charges", nullptr},
      {"Bank Service", nullptr},
      {"7700. Bank Service Charges", nullptr},
      {"7700 \u2014 Bank Service Charges", nullptr},
      {"Fuel", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    const std::optional<ChartAccount> found = chart.account(std::string_view(c.head));
    if (c.found == nullptr) {
      EXPECT_EQ(found, std::nullopt);
      // `account` is also empty when several accounts match, so `none` is checked to show that
      // nothing matched at all.
      EXPECT_TRUE(chart.resolve(std::string_view(c.head)).none());
    } else {
      // Stops the test before the empty optional would be dereferenced below.
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->name, c.found);
    }
  }
  EXPECT_TRUE(chart.resolve(std::nullopt).none());
}

TEST(ChartTest, SeveralMatchesAtTheDecidingTryAreAllGiven) {
  const ChartAccount other{.name = "Interest Charges", .qb_type = "Expense", .number = "7700"};
  const Chart chart{.accounts = {kCharges, other}, .source = "csv"};
  EXPECT_EQ(names(chart.resolve(std::string_view("7700"))),
            (std::vector<std::string>{"Bank Service Charges", "Interest Charges"}));
  // Two accounts carry 7700, so no single answer is given; the caller has to ask `resolve` to see
  // the candidates.
  EXPECT_EQ(chart.account(std::string_view("7700")), std::nullopt);
  // Adding the name to the shared number narrows two candidates to one.
  EXPECT_EQ(names(chart.resolve(std::string_view("7700 interest charges"))), (std::vector<std::string>{"Interest Charges"}));
  // One account's printed head is another's full name: both, from the exact try.
  const ChartAccount named_like_head{.name = "7700 \u00b7 Bank Service Charges", .qb_type = "Expense"};
  const Chart clash{.accounts = {kCharges, named_like_head}, .source = "csv"};
  EXPECT_EQ(clash.resolve(std::string_view("7700 \u00b7 Bank Service Charges")).accounts.size(), 2u);
}

TEST(ChartTest, KindsAndBankTestComeOnlyFromTheType) {
  struct Case {
    const char* type;
    Kind kind;
    std::optional<quickbooks::BankKind> bank;
  };
  constexpr auto kBank = quickbooks::BankKind::kBank;
  constexpr auto kCard = quickbooks::BankKind::kCard;
  // A chart prints "Credit Card", an IIF list "CCARD", QuickBooks "CreditCard": one kind.
  const Case cases[] = {
      {"BANK", Kind::kAsset, kBank},           {"Bank", Kind::kAsset, kBank},
      {"Credit Card", Kind::kLiability, kCard}, {"CCARD", Kind::kLiability, kCard},
      {"CreditCard", Kind::kLiability, kCard},  {"Non-Posting", Kind::kOther, std::nullopt},
      {"", Kind::kOther, std::nullopt},         {"Accounts Receivable (A/R)", Kind::kAsset, std::nullopt},
      {"OCASSET", Kind::kAsset, std::nullopt},  {"Cost of Goods Sold", Kind::kExpense, std::nullopt},
      {"Bank Fees", Kind::kOther, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The name contains "bank" in every case, so a test that looked at names would wrongly report
    // a bank for types such as "OCASSET".
    const ChartAccount account{.name = "Chequing bank", .qb_type = c.type};
    EXPECT_EQ(account.kind(), c.kind);
    EXPECT_EQ(account.bank_kind(), c.bank);
    EXPECT_EQ(account.is_bank(), c.bank.has_value());
  }
  // Folding lowers the case and drops spaces and punctuation, which makes "Credit Card" and
  // "CreditCard" equal. "CCARD" folds to a different text, so it has to be known separately.
  EXPECT_EQ(fold_type("Accounts Receivable (A/R)"), "accountsreceivablear");
  std::vector<std::string_view> kinds;
  for (const Kind kind : KINDS) kinds.push_back(kind_name(kind));
  EXPECT_EQ(kinds, (std::vector<std::string_view>{"expense", "income", "asset", "liability", "equity", "other"}));
}

TEST(ChartTest, UniqueAccountsRefusesNamesEqualOnceFoldedAndDropsEmptyOnes) {
  const std::vector<ChartAccount> kept = unique_accounts({kRent, {.name = "", .qb_type = "Bank"}, kCharges});
  EXPECT_EQ(kept, (std::vector<ChartAccount>{kRent, kCharges}));
  // Type and number differ from kRent in each try, yet the account is refused: the folded name
  // alone decides.
  for (const char* twin : {"rent", " RENT ", "Rent"}) {
    SCOPED_TRACE(twin);
    try {
      unique_accounts({kRent, {.name = twin, .qb_type = "Income", .number = "9"}});
      ADD_FAILURE() << "accepted";
    } catch (const ChartError& error) {
      EXPECT_STREQ(error.what(), "Two accounts have the same name; QuickBooks allows one. Fix the list.");
    }
  }
  // Uniqueness looks at the full name, so the same last part under two parents is allowed.
  EXPECT_NO_THROW(unique_accounts({{.name = "A:Fuel"}, {.name = "B:Fuel"}}));
}

TEST(ChartTest, FromJsonReadsTolerantlyAndRoundTrips) {
  // An object where a list belongs is read as no accounts, and a missing source becomes "edited";
  // neither throws.
  const Chart empty = Chart::from_json(parse_json(R"({"accounts": {"name": "x"}})"));
  EXPECT_TRUE(empty.accounts.empty());
  EXPECT_EQ(empty.source, "edited");
  const Chart read = Chart::from_json(parse_json(
      R"({"source": "iif", "accounts": [1, {"qb_type": "Bank"}, {"name": ""}, {"name": "Rent", "qb_type": null, "number": ""},)"
      R"( {"name": "Fuel", "qb_type": "Expense", "number": null}, {"name": "Tax", "number": "2200"}]})"));
  EXPECT_EQ(read.source, "iif");
  // Of six entries three survive: the bare 1, the one without a name and the one with an empty
  // name are dropped. A null type becomes empty text, and an empty or null number becomes no
  // number.
  EXPECT_EQ(read.accounts, (std::vector<ChartAccount>{{.name = "Rent", .qb_type = ""},
                                                       {.name = "Fuel", .qb_type = "Expense"},
                                                       {.name = "Tax", .qb_type = "", .number = "2200"}}));
  const Chart chart{.accounts = {kCharges, kRent}, .source = "xlsx"};
  // Compared as text, so key order, spacing and the explicit null for a missing number are all
  // part of the format.
  EXPECT_EQ(dumps(chart.to_json()),
            R"({"source": "xlsx", "accounts": [{"name": "Bank Service Charges", "qb_type": "Expense", "number": "7700"}, )"
            R"({"name": "Rent", "qb_type": "Expense", "number": null}]})");
  EXPECT_EQ(Chart::from_json(chart.to_json()), chart);
  EXPECT_EQ(chart.heads(), (std::vector<std::string>{"7700 \u00b7 Bank Service Charges", "Rent"}));
}

TEST(ChartTest, StarterChartReadsTheShippedFile) {
  const Chart chart = starter_chart();
  EXPECT_EQ(chart.source, "starter");
  // Without this check an empty chart would pass the loop below untested.
  ASSERT_FALSE(chart.accounts.empty());
  for (const ChartAccount& account : chart.accounts) {
    SCOPED_TRACE(account.name);
    EXPECT_FALSE(account.name.empty());
    // Every type in the file is one the kind table holds.
    EXPECT_FALSE(account.kind() == Kind::kOther && fold_type(account.qb_type) != "nonposting");
  }
  EXPECT_NO_THROW(unique_accounts(chart.accounts));
  EXPECT_TRUE(chart.account(std::string_view("7700 \u00b7 Bank Service Charges")).has_value());
}

}  // namespace
}  // namespace cw::categorise
