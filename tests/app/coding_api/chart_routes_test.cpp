// The chart routes over a real service: the edited list, account-list files, the
// starter chart, and a refused replacement that keeps the chart as it was.
#include <gtest/gtest.h>

#include <map>

#include "tests/app/coding_api/coding_fixture.h"
#include "tests/engine/readers/workbook_builder.h"
#include "tests/support/root_log_capture.h"

namespace cw::coding_test {
namespace {

// The exact answer to a file name whose suffix is not one of the three kinds, an empty name
// included.
constexpr std::string_view UNKNOWN_SUFFIX = "Import an account list as IIF, CSV or Excel (.xlsx).";

class ChartRoutesTest : public CodingFixture {};

TEST_F(ChartRoutesTest, AnEditedListIsAnsweredAsTheChartPrintsIt) {
  const std::string client_id = new_client();
  // A client starts with no chart: the source is null and the list empty, which differs from a
  // list that was saved empty.
  EXPECT_EQ(get(client_path(client_id, "/chart")).json(), Json::parse(R"({"source": null, "accounts": []})"));
  // The second account leaves out its type and sends an empty number, to show how both are filled
  // in: the type becomes "" with kind "other", and the number becomes null. The head is then the
  // name alone, where the first account gets "6060 · Fuel".
  const Reply saved = put_json(client_path(client_id, "/chart"), R"({"accounts": [
      {"name": "Fuel", "qb_type": "Expense", "number": "6060"},
      {"name": "Owner Draw", "number": ""}]})");
  ASSERT_EQ(saved.status, 200);
  EXPECT_EQ(saved.json(), Json::parse(R"({"source": "edited", "accounts": [
      {"name": "Fuel", "number": "6060", "qb_type": "Expense", "kind": "expense", "head": "6060 \u00b7 Fuel",
       "is_bank": false, "bank_kind": null},
      {"name": "Owner Draw", "number": null, "qb_type": "", "kind": "other", "head": "Owner Draw",
       "is_bank": false, "bank_kind": null}]})"));
  // Reading the chart again proves that the reply shows what was stored, not merely what was sent.
  EXPECT_EQ(get(client_path(client_id, "/chart")).json(), saved.json());
  EXPECT_EQ(get(client_path(client_id)).json()["chart_accounts"], 2);

  // An empty list is a valid replacement. It clears the accounts, but the source stays "edited"
  // and does not go back to null.
  const Reply empty = put_json(client_path(client_id, "/chart"), R"({"accounts": []})");
  EXPECT_EQ(empty.json(), Json::parse(R"({"source": "edited", "accounts": []})"));
}

TEST_F(ChartRoutesTest, ARefusedReplacementKeepsTheOldChart) {
  const std::string client_id = new_client();
  // The reply to the first save is the baseline that the chart must still equal after three
  // refusals.
  const Json kept = put_json(client_path(client_id, "/chart"), R"({"accounts": [{"name": "Rent"}]})").json();
  // "Fuel" and " fuel " count as one name, since outer blanks and case are ignored. The body fits
  // its shape, so this 400 comes from the chart's own check.
  const Reply duplicate = put_json(client_path(client_id, "/chart"),
                                   R"({"accounts": [{"name": "Fuel"}, {"name": " fuel "}]})");
  EXPECT_EQ(duplicate.status, 400);
  EXPECT_EQ(detail(duplicate), "Two accounts have the same name; QuickBooks allows one. Fix the list.");
  // The bytes are a proper CSV list both times, so the name alone causes the refusal.
  for (const char* name : {"accounts.pdf", ""}) {
    SCOPED_TRACE(name);
    const Reply refused = post_file(client_path(client_id, "/chart/file"), "Account,Type\nFuel,Expense\n", name);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(detail(refused), UNKNOWN_SUFFIX);
  }
  EXPECT_EQ(get(client_path(client_id, "/chart")).json(), kept);
}

TEST_F(ChartRoutesTest, AccountListFilesAreReadByTheirSuffixAndLoggedByCount) {
  const std::string client_id = new_client();
  // Inline strings keep the text within the cell, so the workbook needs no shared string table.
  const auto cell = [](const char* reference, const char* text) {
    return std::string("<c r=\"") + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  };
  const std::string workbook = testing::workbook_bytes(
      {.sheets = {{.name = "Accounts",
                   .rows = "<row r=\"1\">" + cell("A1", "Account") + cell("B1", "Type") + "</row><row r=\"2\">" +
                           cell("A2", "Rent") + cell("B2", "Expense") + "</row>"}}});
  struct Case {
    const char* name;
    std::string bytes;
    std::string source;
    std::size_t accounts;
  };
  // The header is not counted: the CSV has three lines and two accounts. Capitals in two of the
  // names show that the suffix is matched without regard to case.
  const std::vector<Case> cases = {
      {"accounts.csv", "Account,Type\nFuel,Expense\nChequing,Bank\n", "csv", 2},
      {"ACCOUNTS.IIF", "!ACCNT\tNAME\tACCNTTYPE\tACCNUM\nACCNT\tFuel\tEXP\t6060\n", "iif", 1},
      {"Accounts.Xlsx", workbook, "xlsx", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Made anew for each case and before the request, so the lines it holds belong to this import
    // alone.
    const testing::RootCapture capture;
    const Reply reply = post_file(client_path(client_id, "/chart/file"), test.bytes, test.name);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json()["source"], test.source);
    // The client is the same throughout, so the counts also show that a file replaces the chart:
    // the IIF list leaves one account, not three.
    EXPECT_EQ(reply.json()["accounts"].size(), test.accounts);
    // The whole list of lines is compared, so a second line, or one that also named an account or
    // the file, would fail.
    EXPECT_EQ(capture.tails(), std::vector<std::string>{"INFO cobblewhistle.coding chart_imported source=" +
                                                        test.source + " accounts=" + std::to_string(test.accounts)});
  }
}

TEST_F(ChartRoutesTest, TheStarterChartReplacesAnEditedOne) {
  const std::string client_id = new_client();
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [{"name": "Rent"}]})").status, 200);
  const Reply starter = post_empty(client_path(client_id, "/chart/starter"));
  ASSERT_EQ(starter.status, 200);
  EXPECT_EQ(starter.json()["source"], "starter");
  // The edited list had one account, so more than one cannot be what was left of it. The exact
  // number is left open, and the starter chart may grow.
  EXPECT_GT(starter.json()["accounts"].size(), 1u);
  EXPECT_EQ(get(client_path(client_id, "/chart")).json(), starter.json());
}

// The starter chart prints "Credit Card", an IIF list "CCARD", QuickBooks "CreditCard":
// each is a card account, and each bank type a bank account, whichever list gave it.
TEST_F(ChartRoutesTest, ABankOrCardAccountIsOneKindHoweverItsListSpellsTheType) {
  const std::string client_id = new_client();
  // Keyed by head, which carries the number when there is one, so the starter accounts are looked
  // up as "1000 · Chequing" and not by name alone.
  const auto kinds = [](const Json& chart) {
    std::map<std::string, Json> found;
    for (const Json& account : chart.at("accounts"))
      found[account.at("head").get<std::string>()] = account.at("bank_kind");
    return found;
  };
  const std::map<std::string, Json> starter = kinds(post_empty(client_path(client_id, "/chart/starter")).json());
  EXPECT_EQ(starter.at("2100 \u00b7 Business Credit Card"), "card");
  EXPECT_EQ(starter.at("1000 \u00b7 Chequing"), "bank");
  // Null means neither bank nor card. at() throws on a missing head, so an absent account cannot
  // pass for one with a null kind.
  EXPECT_EQ(starter.at("2000 \u00b7 Accounts Payable"), nullptr);

  // There is no number column, so each head below is the plain name.
  const std::string iif = "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tAmex\tCCARD\nACCNT\tChequing\tBANK\nACCNT\tFuel\tEXP\n";
  EXPECT_EQ(kinds(post_file(client_path(client_id, "/chart/file"), iif, "accounts.iif").json()),
            (std::map<std::string, Json>{{"Amex", "card"}, {"Chequing", "bank"}, {"Fuel", nullptr}}));

  const Reply edited = put_json(client_path(client_id, "/chart"), R"({"accounts": [
      {"name": "Visa", "qb_type": "CreditCard"}, {"name": "Cards", "qb_type": "Credit Cards"},
      {"name": "Savings", "qb_type": "Bank"}, {"name": "Bank Fees", "qb_type": "Bank Fees"}]})");
  // The plural "Credit Cards" is still a card, but "Bank Fees" is no bank: a type that merely
  // begins with "Bank" does not count.
  const std::map<std::string, Json> spelt = {
      {"Visa", "card"}, {"Cards", "card"}, {"Savings", "bank"}, {"Bank Fees", nullptr}};
  EXPECT_EQ(kinds(edited.json()), spelt);
}

TEST_F(ChartRoutesTest, AnUnknownClientIsRefusedBeforeItsFileIsRead) {
  // One byte more than 20 MiB (20 × 1,048,576 = 20,971,520). The 404 shows that the missing client
  // is noticed before the size of the file matters.
  const std::string too_large(20971521, 'a');
  const Reply reply = post_file(client_path("cl_0000000000000000", "/chart/file"), too_large, "big.csv");
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(detail(reply), "That client does not exist.");
}

}  // namespace
}  // namespace cw::coding_test
