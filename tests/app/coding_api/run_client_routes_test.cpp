// A run's client over a real service: the remembered client offered for a run's
// accounts, and a change of client that moves what the run taught.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

// The settings JSON in ANewClientLearnsOnlyWhatFitsAndTheOldOneForgets spells out this same key,
// so the two have to change together.
constexpr std::string_view GOLDEN_KEY = "A0E64AF71F9CD3FB";
// Sorts before the golden key.
constexpr std::string_view FIRST_KEY = "0000000000000000";

// The golden run with its second statement of another account.
EngineOutput two_accounts(const std::vector<InputDocument>&, const Bytes&, const PageListener&) {
  // Index 1 alone gets the other key, so statement 0 still carries the golden one. Statement order
  // and key order therefore disagree, which lets a test tell which of the two picks the remembered
  // client.
  Json result = parse_json(service_test::golden_result());
  result["statements"][1]["identity"]["account_key_id"] = std::string(FIRST_KEY);
  return EngineOutput{.result_json = dumps(result), .statement_count = 3};
}

// The throw is what ends the run as "failed", with no statements to take accounts from.
EngineOutput failing(const std::vector<InputDocument>&, const Bytes&, const PageListener&) {
  throw std::runtime_error("no result");
}

class RunClientTest : public CodingFixture {
 protected:
  // Left empty so that each test calls start() itself; two of them pass their own engine function.
  void SetUp() override {}
  Json run_client(const std::string& run_id) const { return get("/api/runs/" + run_id + "/client").json(); }
  std::filesystem::path accounts_file() const { return settings_.data_dir / "clients" / "local" / "accounts.json"; }
};

TEST_F(RunClientTest, ARunWithoutAResultHasNoAccountsAndRemembersNothing) {
  start({}, failing);
  const Reply reply = upload({{"files", "%PDF-1.4 statement", "march.pdf"}});
  const std::string run_id = reply.json()["run_id"].get<std::string>();
  // The run has to finish before it is tied, or the reply could describe a run still in progress.
  EXPECT_EQ(wait_for_run(run_id)["status"], "failed");
  const std::string client_id = new_client();
  const Reply tied = tie(run_id, client_id);
  ASSERT_EQ(tied.status, 200);
  EXPECT_EQ(tied.json(), Json({{"client_id", client_id}, {"remembered_client_id", nullptr}, {"accounts", Json::array()}}));
  // With no accounts there is nothing to remember, and the tie must not leave even an empty file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(accounts_file()));
}

TEST_F(RunClientTest, TheRememberedClientOfTheFirstKeyIsOffered) {
  start({}, two_accounts);
  const std::string first = new_client(R"({"name": "First"})");
  const std::string second = new_client(R"({"name": "Second"})");
  const std::string earlier_run = done_run();
  // This tie gives both keys to the second client. After the next call the memory is split:
  // FIRST_KEY leads to the first client, GOLDEN_KEY to the second.
  ASSERT_EQ(tie(earlier_run, second).status, 200);
  // The earlier run's accounts are now the second client's; the first key goes to the first client.
  service_->clients().remember_accounts("local", first, {std::string(FIRST_KEY)});

  const std::string run_id = done_run();
  const Json offered = run_client(run_id);
  EXPECT_TRUE(offered["client_id"].is_null());
  // Both keys have a remembered client, and the lower key wins although its account is listed
  // second below. The run itself stays untied: an offer is not a choice.
  EXPECT_EQ(offered["remembered_client_id"], first);
  ASSERT_EQ(offered["accounts"].size(), 2u);
  EXPECT_EQ(offered["accounts"][0]["key"], GOLDEN_KEY);
  EXPECT_EQ(offered["accounts"][0]["kind"], "bank_statement");
  EXPECT_TRUE(offered["accounts"][0]["mapped"].is_null());

  // A remembered client that no longer exists is passed over.
  std::ofstream(accounts_file()) << R"({")" << FIRST_KEY << R"(": "cl_ffffffffffffffff", ")" << GOLDEN_KEY
                                 << R"(": ")" << second << R"("})";
  // FIRST_KEY now points to an id that was not created here, so the lookup moves on to GOLDEN_KEY
  // and finds the second client. The running service picks up the rewritten file without a
  // restart.
  EXPECT_EQ(run_client(run_id)["remembered_client_id"], second);
}

TEST_F(RunClientTest, ANewClientLearnsOnlyWhatFitsAndTheOldOneForgets) {
  start();
  const std::string run_id = done_run();
  const std::string old_client = client_with_chart();
  ASSERT_EQ(tie(run_id, old_client).status, 200);
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {"0": {"account": "Fuel"},
      "1": {"account": "Meals", "tax_code": "G"}, "2": {"account": "Chequing"}}})")
                .status,
            200);
  // Read before the move, to show later that changing the client leaves the run's own codes byte
  // for byte as they were.
  const std::string codes_before = service_test::read_text(run_file(run_id, "codes.json"));
  EXPECT_EQ(history_of(old_client).size(), 3u);

  // The new client prints Fuel in capitals, has no Meals and no tax codes.
  const std::string new_client_id = new_client(R"({"name": "Alder Books"})");
  ASSERT_EQ(put_json(client_path(new_client_id, "/chart"), R"({"accounts": [
      {"name": "FUEL", "qb_type": "Expense", "number": "6060"},
      {"name": "Chequing", "qb_type": "Bank", "number": "1000"}]})")
                .status,
            200);
  // Maps the run's account to number 1000 of the new chart; the tie's reply returns that number as
  // "mapped".
  ASSERT_EQ(put_json(client_path(new_client_id), R"({"settings": {"bank_accounts": {"A0E64AF71F9CD3FB": "1000"}}})")
                .status,
            200);
  const Reply moved = tie(run_id, new_client_id);
  ASSERT_EQ(moved.status, 200);
  EXPECT_EQ(moved.json()["client_id"], new_client_id);
  EXPECT_EQ(moved.json()["accounts"][0]["mapped"], "1000");

  EXPECT_EQ(history_of(old_client), Json::object());
  const Json learned = history_of(new_client_id);
  const std::string scope = "run|" + run_id + "|document_1|";
  // Three rows were coded, but row 1 is Meals, which the new chart lacks, so rows 0 and 2 are
  // left. Keys keep their row number and are not renumbered.
  ASSERT_EQ(learned.size(), 2u);
  // "Fuel" matched "FUEL" regardless of case, and the entry takes the new chart's own spelling
  // with its number in front.
  EXPECT_EQ(learned[scope + "0"]["account"], "6060 \u00b7 FUEL");
  EXPECT_EQ(learned[scope + "2"]["account"], "1000 \u00b7 Chequing");
  EXPECT_EQ(service_test::read_text(run_file(run_id, "codes.json")), codes_before);
  // The run's account is now remembered for the new client.
  EXPECT_EQ(service_->clients().remembered_accounts("local"),
            (std::vector<std::pair<std::string, std::string>>{{std::string(GOLDEN_KEY), new_client_id}}));
}

TEST_F(RunClientTest, RefusalsLeaveThePointerAsItWas) {
  start();
  const std::string run_id = done_run();
  const std::string client_id = new_client();
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  const Reply unknown = tie(run_id, "cl_0000000000000000");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(detail(unknown), "That client does not exist.");
  // Capital letters make the id malformed, so the request is refused as unreadable; the
  // well-formed but unknown id above gets a 404.
  EXPECT_TRUE(is_not_read(tie(run_id, "cl_0000000000000ABC")));
  EXPECT_EQ(tie("20240101000000-0000abcd", client_id).status, 404);
  // Read after three refusals, so a pointer written before the checks had passed would show here.
  EXPECT_EQ(run_client(run_id)["client_id"], client_id);
  // A deleted client reads as none.
  ASSERT_EQ(del(client_path(client_id)).status, 204);
  EXPECT_TRUE(run_client(run_id)["client_id"].is_null());
}

}  // namespace
}  // namespace cw::coding_test
