// The export setup over a real service: an export of a coded run carries the
// client's chart names and date layout; the uncategorised accounts are checked.
#include <gtest/gtest.h>

#include "app/coding_api/export_setup.h"
#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

// Its helper coded_run returns the run's id and hands the client's id back through the reference.
// It uses EXPECT throughout, because ASSERT cannot be used in a function that returns a value.
class ExportSetupTest : public CodingFixture {
 protected:
  // Exports document_2, which has one row, a credit. The query is appended as it stands, so it
  // must be empty or begin with "&".
  Reply export_of(const std::string& run_id, const std::string& query) const {
    return get("/api/runs/" + run_id + "/export?fmt=iif&statement=document_2" + query);
  }
  // A client whose chart gives QuickBooks names and whose dates are day first.
  std::string coded_run(std::string& client_id) const {
    const std::string run_id = done_run();
    client_id = new_client();
    // The order of these requests matters. The settings name account "1000", which is refused
    // unless the chart already holds it, and codes are refused with 409 until the run is tied to a
    // client.
    EXPECT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [
        {"name": "Bank:Chequing", "qb_type": "Bank", "number": "1000"},
        {"name": "Income:Transfers", "qb_type": "Income", "number": "4000"},
        {"name": "Ask Accountant", "qb_type": "Expense"}]})")
                  .status,
              200);
    EXPECT_EQ(put_json(client_path(client_id),
                       R"({"settings": {"date_format": "DD/MM/YYYY", "bank_accounts": {"A0E64AF71F9CD3FB": "1000"}}})")
                  .status,
              200);
    EXPECT_EQ(tie(run_id, client_id).status, 200);
    EXPECT_EQ(put_codes(run_id, R"({"statement": "document_2", "codes": {"0": {"account": "4000"}}})").status, 200);
    return run_id;
  }
};

TEST_F(ExportSetupTest, AnIifExportCarriesTheClientsNamesAndDates) {
  std::string client_id;
  const std::string run_id = coded_run(client_id);
  const Reply exported = export_of(run_id, "");
  ASSERT_EQ(exported.status, 200) << exported.body;
  // The client chose its accounts by number, "4000" for the row and "1000" for the bank, yet the
  // file must carry the chart's full names.
  EXPECT_NE(exported.body.find("Income:Transfers"), std::string::npos);
  EXPECT_NE(exported.body.find("Bank:Chequing"), std::string::npos);
  // The row is dated 2 April 2024. Day first gives 02/04/2024, so the month-first form 04/02/2024
  // must not appear anywhere in the file.
  EXPECT_NE(exported.body.find("02/04/2024"), std::string::npos);
  EXPECT_EQ(exported.body.find("04/02/2024"), std::string::npos);
  // %20 is a space in the query, so this names the chart's "Ask Accountant" and is accepted.
  EXPECT_EQ(export_of(run_id, "&uncoded_out=Ask%20Accountant").status, 200);
}

TEST_F(ExportSetupTest, UncategorisedAccountsMustBeInTheChart) {
  std::string client_id;
  const std::string run_id = coded_run(client_id);
  // Both names are missing from the chart, and the one for money out is reported first. The
  // request after it sends only the other, to reach the second sentence.
  const Reply both = export_of(run_id, "&uncoded_out=Nowhere&uncoded_in=Elsewhere");
  EXPECT_EQ(both.status, 400);
  EXPECT_EQ(detail(both), "The uncategorised account for money out chosen is not in this client's chart of accounts.");
  const Reply money_in = export_of(run_id, "&uncoded_in=Elsewhere");
  EXPECT_EQ(detail(money_in), "The uncategorised account for money in chosen is not in this client's chart of accounts.");
}

// A new client on the starter chart can post its uncoded rows somewhere, but only where
// a person says: the chart's uncategorised accounts are never filled in by themselves.
TEST_F(ExportSetupTest, TheStarterChartHoldsUncategorisedAccountsThatAreNoDefault) {
  const std::string run_id = done_run();
  const std::string client_id = new_client();
  ASSERT_EQ(post_empty(client_path(client_id, "/chart/starter")).status, 200);
  // This succeeds only if "1000" matches a single bank or card account in the starter chart, so it
  // also pins that part of the chart.
  ASSERT_EQ(put_json(client_path(client_id), R"({"settings": {"bank_accounts": {"A0E64AF71F9CD3FB": "1000"}}})").status,
            200);
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  // No codes were saved, so the statement's one row is uncoded and the export needs an account for
  // it. The 409 shows that none is picked from the chart.
  const Reply unchosen = export_of(run_id, "");
  EXPECT_EQ(unchosen.status, 409) << unchosen.body;
  EXPECT_NE(detail(unchosen).find("uncategorised accounts"), std::string::npos) << unchosen.body;
  const Reply chosen = export_of(run_id, "&uncoded_out=Uncategorized%20Expense&uncoded_in=Uncategorized%20Income");
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  // The row is a credit, so it posts to the account for money in. The one for money out has no row
  // to take, and the file is not checked for it.
  EXPECT_NE(chosen.body.find("Uncategorized Income"), std::string::npos);
}

TEST_F(ExportSetupTest, ARunWithoutAClientTakesTheInstallationsOptions) {
  const std::string run_id = done_run();
  const auto meta = service_->runs().meta("local", run_id);
  // The optional is dereferenced below, so the test must stop here if the run has no meta.
  ASSERT_TRUE(meta);
  // Calling the function directly shows what the route's answer hides. Without a client there is
  // no chart to check "Nowhere" against, so the name is neither refused nor kept: uncoded_out
  // comes back empty, and the date format is the installation's own.
  const coding_api::ExportSetup setup = coding_api::export_setup(
      service_->runs(), service_->clients(), "local", *meta, settings_.export_options, std::string("Nowhere"),
      std::nullopt);
  EXPECT_TRUE(setup.codes.empty());
  EXPECT_EQ(setup.options.fields().iif_date_format, settings_.export_options.fields().iif_date_format);
  EXPECT_FALSE(setup.options.uncoded_out());
  // The IIF file then refuses by its own sentence: it needs the client's chart.
  EXPECT_EQ(export_of(run_id, "&uncoded_out=Nowhere").status, 409);
}

TEST(CanonicalCodes, HeadsAsTheChartPrintsThemNow) {
  // Each stored head below meets a different case: "Fuel" matches one account, "6200" matches both
  // Office and Supplies, and "Travel" matches none.
  const categorise::Chart chart{.accounts = {{.name = "Fuel", .qb_type = "Expense", .number = "6060"},
                                             {.name = "Office", .number = "6200"},
                                             {.name = "Supplies", .number = "6200"}},
                                .source = "edited"};
  const Codes stored = {{"document_1", {{0, RowCode{.account = "Fuel", .tax_code = "G"}},
                                        {1, RowCode{.account = "6200"}},
                                        {2, RowCode{.account = "Travel"}}}},
                        {"document_2", {}}};
  const Codes canonical = coding_api::canonical_codes(stored, chart);
  // Only the head is rewritten, to number and name; the tax code stays with it.
  EXPECT_EQ(canonical.at("document_1").at(0), (RowCode{.account = "6060 \u00b7 Fuel", .tax_code = "G"}));
  // A head that matches several accounts, or none, is kept as stored. It is not dropped, and
  // neither Office nor Supplies is picked for "6200".
  EXPECT_EQ(canonical.at("document_1").at(1).account, "6200");
  EXPECT_EQ(canonical.at("document_1").at(2).account, "Travel");
  // A statement without codes keeps its empty entry.
  EXPECT_TRUE(canonical.at("document_2").empty());
  // With no chart there is nothing to print the heads from, so the codes come back unchanged.
  EXPECT_EQ(coding_api::canonical_codes(stored, std::nullopt), stored);
}

}  // namespace
}  // namespace cw::coding_test
