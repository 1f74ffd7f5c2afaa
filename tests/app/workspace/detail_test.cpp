// One client-month's detail over a real service: the month's own records and its
// gap records, in the detail order, and the documents dated in it.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "tests/app/workspace/routes_fixture.h"
#include "tests/support/clock_zone.h"

namespace cw::service_test {
namespace {

using readiness::StatementRecord;

// There is no common SetUp: a test has to start the service, create the client and, before calling
// file(), load the golden record into model_.
class DetailTest : public RoutesFixture {
 protected:
  // Files a copy of the golden record under the swept run, as the account and
  // period given.
  void file(const std::string& ref, const std::string& institution, const std::optional<std::string>& product,
            const std::string& masked, std::optional<std::string> start, std::optional<readiness::Gap> gap = {}) {
    // Starting from a real record keeps the fields that are not set here valid.
    StatementRecord record = StatementRecord::from_json(model_);
    record.run_id = SWEPT_RUN;
    record.ref = ref;
    // The id must agree with the run and the ref, since it is both the key in periods.json and
    // what the set-aside route is given.
    record.record_id = std::string(SWEPT_RUN) + "/" + ref;
    // The key is made from the masked number, so two records with the same number belong to the
    // same account, as document_3 and document_4 do.
    record.account = readiness::Account{.institution = institution, .product = product, .currency = "CAD",
                                        .key_id = "k" + masked, .masked = masked};
    record.period_start = std::move(start);
    // Every copy ends in March, which places it in that month even when it has no start.
    record.period_end = "2024-03-31";
    record.gap = std::move(gap);
    // Marks on the golden record must not carry over into the copies.
    record.events = {};
    record.set_aside = std::nullopt;
    // Written straight into the client's periods file, so no stored run stands behind these
    // records.
    edit_periods(acme_, [&](Json& data) { data["statements"][record.record_id] = record.to_json(); });
  }
  Json detail(const std::string& month) {
    const Reply reply = get(client_path(acme_, "/months/" + month));
    // An ASSERT cannot be used in a function that returns a value, so a failed status is noted and
    // the test goes on.
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json();
  }
  // Turns each record into its account label and start date, with a dash for a missing start, so
  // that a whole list can be compared at once.
  static std::vector<std::string> listed(const Json& detail) {
    std::vector<std::string> ids;
    for (const Json& entry : detail["records"])
      ids.push_back(entry["account_label"].get<std::string>() + " " +
                    (entry["period_start"].is_null() ? std::string("-") : entry["period_start"].get<std::string>()));
    return ids;
  }

  std::string acme_;
  RunMeta run_;
  Json model_;
};

// A record can appear in two months: the one it belongs to, and the one in which its gap shows.
TEST_F(DetailTest, TheMonthListsItsOwnAndItsGapRecordsInTheDetailOrder) {
  start();
  acme_ = new_client("Acme");
  run_ = harvested_run(acme_);
  model_ = golden_record(acme_, run_);
  ASSERT_TRUE(model_.is_object());
  file("document_1", "alpha bank", std::nullopt, "****78", "2024-03-01");
  file("document_2", "Beta Bank", "Card", "****34", "2024-03-01");
  file("document_3", "Zeta Bank", std::nullopt, "****56", "2024-03-10");
  file("document_4", "Zeta Bank", std::nullopt, "****56", std::nullopt);
  // Its chain found nothing for February: the gap is shown there.
  file("document_5", "Alpha Bank", "Chequing", "****12", "2024-03-01",
       readiness::Gap{.after = "2024-01-31", .before = "2024-03-01"});

  const Json march = detail("2024-03");
  // Capitals sort before small letters, so "alpha bank" comes after "Zeta Bank". Within one
  // account the record without a start comes before the dated one.
  EXPECT_EQ(listed(march), (std::vector<std::string>{"Alpha Bank Chequing ****12 2024-03-01",
                                                     "Beta Bank Card ****34 2024-03-01", "Zeta Bank ****56 -",
                                                     "Zeta Bank ****56 2024-03-10", "alpha bank ****78 2024-03-01",
                                                     "northbank business_chequing ****67 2024-03-01"}));
  // Only the golden run is still stored.
  for (const Json& entry : march["records"]) {
    EXPECT_EQ(entry["run_kept"], entry["run_id"] == run_.run_id) << entry["record_id"];
    EXPECT_EQ(entry["month"], "2024-03");
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : march.items()) keys.push_back(key);
  // The order of the keys is part of what is checked, not just their presence.
  EXPECT_EQ(keys, (std::vector<std::string>{"client", "readiness", "state", "records", "documents", "members",
                                            "expected_confirmed", "arrived_after_lock"}));
  EXPECT_EQ(march["client"], parse_json("{\"id\": \"" + acme_ + "\", \"name\": \"Acme\"}"));
  EXPECT_TRUE(march["readiness"].contains("ready_to_close"));
  EXPECT_FALSE(march["readiness"].contains("ready"));
  EXPECT_EQ(march["state"]["locked"], false);
  EXPECT_EQ(march["members"], nullptr);
  EXPECT_EQ(march["expected_confirmed"], false);

  // The gap runs from 31 January to 1 March, so February lists a record whose own period is in
  // March.
  EXPECT_EQ(listed(detail("2024-02")), (std::vector<std::string>{"Alpha Bank Chequing ****12 2024-03-01"}));
  // Set aside, the record no longer shows a gap: it stays in its own month only.
  ASSERT_EQ(post_json(client_path(acme_, "/records/set-aside"),
                      "{\"record_id\": \"" + std::string(SWEPT_RUN) + "/document_5\", \"reason\": \"duplicate\"}")
                .status,
            200);
  EXPECT_TRUE(detail("2024-02")["records"].empty());
  const Json after = detail("2024-03");
  // Setting a record aside does not take it off the list: all six remain, and the first one now
  // carries the reason.
  ASSERT_EQ(after["records"].size(), 6u);
  EXPECT_EQ(after["records"][0]["set_aside"]["reason"], "duplicate");
}

TEST_F(DetailTest, DocumentsAreListedInTheMonthOfTheirDateAndUndatedOnesNowhere) {
  start();
  acme_ = new_client("Acme");
  // The second document has no date, so the April one is document_3.
  const RunMeta batch = harvested_batch(acme_, {"2024-03-15", "", "2024-04-02"});
  const Json march = detail("2024-03");
  // One of three: the undated document is not put in the month of its neighbours.
  ASSERT_EQ(march["documents"].size(), 1u);
  EXPECT_EQ(march["documents"][0]["record_id"], batch.run_id + "/document_1");
  EXPECT_EQ(march["documents"][0]["month"], "2024-03");
  EXPECT_EQ(detail("2024-04")["documents"][0]["ref"], "document_3");
  // An empty month still answers its readiness and state.
  const Json empty = detail("1999-01");
  EXPECT_TRUE(empty["records"].empty());
  EXPECT_TRUE(empty["documents"].empty());
  // A month nobody has touched is answered with its own name and an empty log, not with a 404.
  EXPECT_EQ(empty["readiness"]["month"], "1999-01");
  EXPECT_EQ(empty["state"]["log"], Json::array());
}

// Stored times carry no zone and are read on the machine's local clock, so the test has to fix
// that clock.
TEST_F(DetailTest, EachLoggedChangeSaysTheMomentItNamesInUtc) {
  start();
  acme_ = new_client("Acme");
  // Written into the month's state directly, since no route would store a time that cannot be
  // read.
  ws().update_month("local", acme_, "2024-03", [](Json& entry) {
    entry["log"] = Json::array({Json{{"action", "lock"}, {"by", "local"}, {"at", "2024-04-02T09:30:05"}},
                                Json{{"action", "reopen"}, {"by", "local"}, {"at", "not a time"}}});
  });
  // Holds the local zone at Toronto until the test ends.
  const fixture::ClockZone toronto(fixture::TORONTO);
  const Json log = detail("2024-03")["state"]["log"];
  ASSERT_EQ(log.size(), 2u);
  // As stored, and beside it the same moment on the clock at Greenwich.
  EXPECT_EQ(log[0]["at"], "2024-04-02T09:30:05");
  // On 2 April Toronto is on daylight time, four hours behind UTC, so 09:30:05 becomes 13:30:05.
  EXPECT_EQ(log[0]["at_utc"], "2024-04-02T13:30:05Z");
  EXPECT_TRUE(log[1]["at_utc"].is_null());
  // Kept as it was: the moment is said, never stored.
  EXPECT_FALSE(ws().month_state("local", acme_, "2024-03")["log"][0].contains("at_utc"));
}

TEST_F(DetailTest, TheClientIsCheckedBeforeTheMonth) {
  start();
  acme_ = new_client("Acme");
  // Both the client and the month are wrong here, and the message is the one about the client.
  EXPECT_EQ(get("/api/workspace/clients/cl_0123456789abcdef/months/2024-13").json()["detail"],
            "That client does not exist.");
  // A client id of the wrong form gets the same 404 as an unknown one.
  EXPECT_EQ(get("/api/workspace/clients/cl_01/months/2024-03").status, 404);
  const Reply bad = get(client_path(acme_, "/months/2024-13"));
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.json()["detail"], "A month is written YYYY-MM.");
}

// The number of reads must not grow with the number of runs, so both clients get three.
TEST_F(DetailTest, ReadsEachSharedFileOnceHoweverManyRunsItsClientHas) {
  start();
  acme_ = new_client("Acme");
  const std::string other = new_client("Other");
  for (int run = 0; run < 3; ++run) {
    run_ = harvested_run(acme_);
    (void)harvested_run(other);
  }
  // The witness is called from wherever the service reads, which may be another thread than the
  // test's, so the counts are guarded.
  std::mutex lock;
  std::map<std::string, int> reads;
  workspace::witness_reads([&](const fs::path& path) {
    std::lock_guard hold(lock);
    ++reads[fs::relative(path, service_->clients().root()).string()];
  });
  const Json march = detail("2024-03");
  // The witness holds references to the locals above, so it is taken away before they go out of
  // scope.
  workspace::witness_reads({});
  // One record for each of the three harvested runs.
  EXPECT_EQ(march["records"].size(), 3u);
  const std::map<std::string, int> once = {{"local/workspace_index.json", 1},
                                           {"local/" + acme_ + "/periods.json", 1},
                                           {"local/" + acme_ + "/workspace.json", 1},
                                           // The firm's harvest looks at every client's runs.
                                           {"local/" + other + "/periods.json", 1}};
  std::lock_guard hold(lock);
  // The maps must match exactly, so a second read of a file fails the test, and so does a read of
  // any other file.
  EXPECT_EQ(reads, once);
}

}  // namespace
}  // namespace cw::service_test
