/*
 * Checks how many money-out rows still lack a receipt in each month, and when those counts are
 * written to the client's matching file. The tests store runs, switch on the receipts setting,
 * refresh, and then compare the counts the service returns with those in the file. A count can
 * also be null, for a month that cannot be measured, and that is kept apart from 0. Refreshing all
 * clients writes only on a difference, while refreshing one client renews the time as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/service/http_error.h"
#include "tests/app/binderquill/matching_fixture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::MonthCounts;

// The key of the first row of `run` whose description is `description`.
std::string row_key(binderquill::Binderquill& books, const Principal& who, const std::string& client,
                    const RunMeta& run, const std::string& description) {
  // The run is compared too, because runs made from the same kit result repeat the same
  // descriptions.
  for (const binderquill::RowView& row : books.rows(who, client).rows)
    if (row.run_id == run.run_id && row.description == description) return row.row.key;
  ADD_FAILURE() << "no row " << description;
  return {};
}

// The business statement with its rows' dates replaced where named (null: undated).
std::string redated(const std::map<std::string, Json>& dates) {
  Json data = parse_json(matching_kit::td_business_result());
  for (Json& row : data["statements"][0]["rows"]) {
    const std::string description = row["description"]["value"].get<std::string>();
    if (const auto found = dates.find(description); found != dates.end()) {
      // A null replaces the whole date member, while a new date replaces only its value and leaves
      // the other members of the date as they were.
      if (found->second.is_null())
        row["txn_date"] = nullptr;
      else
        row["txn_date"]["value"] = found->second;
    }
  }
  return dumps(data);
}

class CountsTest : public MatchingTest {
 protected:
  MonthCounts counted() { return books_.receipts_counts("local", client_); }
  Json stored() { return parse_json(file_bytes(matching_of(client_))); }
  // The edit is saved before the refresh, which is handed no data and so counts from what is
  // stored.
  void change(const std::function<void(Json&)>& edit) {
    Json data = books_.matching("local", client_);
    edit(data);
    books_.save_matching("local", client_, data);
    books_.refresh_one(who_, client_);
  }
};

TEST_F(CountsTest, NothingIsCountedOrWrittenWhileReceiptsAreNotExpected) {
  (void)stored_run(matching_kit::td_business_result(), client_);
  books_.refresh_receipts(who_);
  books_.refresh_one(who_, client_);
  // With no setting stored, a refresh must not even create the file; further down the file exists
  // with the setting off and has to keep its bytes.
  EXPECT_FALSE(fs::exists(matching_of(client_)));
  EXPECT_EQ(counted(), MonthCounts{});
  expect_receipts(client_, false);
  const std::string before = file_bytes(matching_of(client_));
  books_.refresh_receipts(who_);
  books_.refresh_one(who_, client_);
  EXPECT_EQ(file_bytes(matching_of(client_)), before);
  EXPECT_EQ(counted(), MonthCounts{});
}

// The month counts through a person's decisions, in order.
TEST_F(CountsTest, TheCountsFollowEveryDecision) {
  // Out: CHQ#101, HYDRO BILL, MONTHLY FEE, CHQ#102, PAYROLL in July; SERVICE CHARGE
  // undated. In: the deposits, one moved to August, where it is alone.
  const RunMeta run = stored_run(redated({{"SERVICE CHARGE", nullptr}, {"INTEREST", "2024-08-01"}}), client_);
  const RunMeta gone = stored_run(matching_kit::td_visa_result(), client_);
  const RunMeta visa = stored_run(matching_kit::td_visa_result(), client_);
  // The harvest has to run while both card runs exist: it is how the workspace comes to know the
  // statement of the run deleted next, whose month is then expected as unmeasured.
  workspace_.harvest_for(who_);
  fs::remove_all(runs_.root() / gone.run_id);
  const RunMeta batch = stored_batch(wire::batch({invoice("document_1", "183.40", "2024-07-04")}), {"hydro.pdf"}, client_);
  const std::string hydro = row_key(books_, who_, client_, run, "HYDRO BILL");
  const std::string fee = row_key(books_, who_, client_, run, "MONTHLY FEE");
  expect_receipts(client_);

  books_.refresh_receipts(who_);
  const MonthCounts first = counted();
  ASSERT_TRUE(first.contains("2024-07"));
  // The proposal for the hydro bill still counts; the card's month is not measured.
  EXPECT_EQ(first.at("2024-07"), 5);
  // August holds only a deposit, and money in needs no receipt, so the month is measured and its
  // count is 0 instead of missing.
  EXPECT_EQ(first.at("2024-08"), 0);
  // The run behind this month was deleted, so the month stays listed with no number. Were it left
  // out, at() would throw.
  EXPECT_EQ(first.at("2024-03"), std::nullopt);
  // The kept card run's February rows are counted.
  EXPECT_TRUE(first.contains("2024-02") && first.at("2024-02").has_value()) << visa.run_id;
  // The time would sort before the months by name, so this also shows that the file keeps the
  // order in which members were written.
  EXPECT_EQ(stored()["receipts"].begin().key(), "months");

  const std::string receipt = batch.run_id + "/document_1";
  change([&](Json& data) {
    // The match is stored under the row's key and names the receipt by batch id and document ref,
    // which takes the hydro bill off the count: 5 becomes 4.
    data["matches"][hydro] = Json{{"row", hydro}, {"documents", {receipt}}, {"amount", "183.40"}, {"by", "local"},
                                  {"at", "2026-03-14T09:00:00-04:00"}};
  });
  EXPECT_EQ(counted().at("2024-07"), 4);
  change([&](Json& data) { data["set_aside"][fee] = Json{{"reason", "bank fee"}, {"by", "local"}, {"at", "x"}}; });
  EXPECT_EQ(counted().at("2024-07"), 3);
  // Taking the decision back restores the row, so the count goes from 3 to 4 again.
  change([&](Json& data) { data["set_aside"].erase(fee); });
  EXPECT_EQ(counted().at("2024-07"), 4);
  // The receipt's batch goes: the match cannot be re-checked and the row counts again.
  fs::remove_all(batches_.root() / batch.run_id);
  books_.refresh_one(who_, client_);
  EXPECT_EQ(counted().at("2024-07"), 5);
}

TEST_F(CountsTest, RefreshingWritesOnlyWhenTheCountsChange) {
  (void)stored_run(redated({{"INTEREST", "2024-08-01"}}), client_);
  expect_receipts(client_);
  books_.refresh_receipts(who_);
  // July has the five rows of the test before plus SERVICE CHARGE, which keeps its date here, so
  // 6; INTEREST alone in August gives 0.
  const Json months = Json{{"2024-07", 6}, {"2024-08", 0}};
  ASSERT_EQ(stored()["receipts"]["months"], months);

  // The same months in another order: nothing is written, the file keeps its bytes and time.
  Json data = books_.matching("local", client_);
  // August stands before July, so the comparison has to go by month and not by text; the old time
  // would give a rewrite away.
  data["receipts"] = Json{{"months", {{"2024-08", 0}, {"2024-07", 6}}}, {"at", "2020-01-01T00:00:00+00:00"}};
  books_.save_matching("local", client_, data);
  const std::string bytes = file_bytes(matching_of(client_));
  const auto time = fs::last_write_time(matching_of(client_));
  books_.refresh_receipts(who_);
  EXPECT_EQ(file_bytes(matching_of(client_)), bytes);
  EXPECT_EQ(fs::last_write_time(matching_of(client_)), time);

  // A null is never a 0, and a month more is a change.
  for (const Json& stale : {Json{{"2024-07", 6}, {"2024-08", nullptr}}, Json{{"2024-07", 6}},
                            Json{{"2024-06", 0}, {"2024-07", 6}, {"2024-08", 0}}}) {
    // Each round starts again from the old time, so a new time afterwards proves a write in that
    // round.
    data["receipts"] = Json{{"months", stale}, {"at", "2020-01-01T00:00:00+00:00"}};
    books_.save_matching("local", client_, data);
    books_.refresh_receipts(who_);
    EXPECT_EQ(stored()["receipts"]["months"], months) << dumps(stale);
    EXPECT_NE(stored()["receipts"]["at"], "2020-01-01T00:00:00+00:00");
  }

  // refresh_one writes a new time whether or not the counts changed.
  data = books_.matching("local", client_);
  // The data was loaded afresh because it still held the last stale months. Only the time is set
  // back, so the counts are equal when refresh_one runs.
  data["receipts"]["at"] = "2020-01-01T00:00:00+00:00";
  books_.save_matching("local", client_, data);
  books_.refresh_one(who_, client_);
  EXPECT_NE(stored()["receipts"]["at"], "2020-01-01T00:00:00+00:00");
  EXPECT_EQ(stored()["receipts"]["months"], months);
}

TEST_F(CountsTest, ADamagedClientIsPassedOverAndTheOthersRefreshed) {
  const std::string second = clients_.create("local", "Birch Dental").id;
  const std::string third = clients_.create("local", "Cedar Bakery").id;
  for (const std::string& client : {client_, second, third}) {
    (void)stored_run(matching_kit::td_business_result(), client);
    expect_receipts(client);
  }
  put_bytes(matching_of(second), "{not json");
  books_.refresh_receipts(who_);
  // The damaged file is left as it is; writing a fresh one over it would lose whatever decisions
  // it held.
  EXPECT_EQ(file_bytes(matching_of(second)), "{not json");
  for (const std::string& client : {client_, third})
    EXPECT_EQ(parse_json(file_bytes(matching_of(client)))["receipts"]["months"], Json({{"2024-07", 6}})) << client;
  // A refresh of all clients passes over the damage, but asking for this client's counts directly
  // reports it.
  EXPECT_THROW((void)books_.receipts_counts("local", second), ApiError);
}

TEST_F(CountsTest, StoredCountsAsReadinessReadsThem) {
  expect_receipts(client_);
  struct Case {
    Json receipts;
    MonthCounts counts;
  };
  // Receipts that are empty, lack months or have null months all read as no counts at all, while a
  // null inside the months keeps its month with no number.
  for (const Case& c : std::vector<Case>{{Json::object(), {}},
                                         {Json{{"at", "x"}}, {}},
                                         {Json{{"months", nullptr}}, {}},
                                         {Json{{"months", {{"2024-07", 2}, {"2024-06", nullptr}}}},
                                          {{"2024-06", std::nullopt}, {"2024-07", 2}}}}) {
    Json data = books_.matching("local", client_);
    data["receipts"] = c.receipts;
    books_.save_matching("local", client_, data);
    EXPECT_EQ(counted(), c.counts) << dumps(c.receipts);
  }
  ASSERT_EQ(clients_.delete_client("local", client_), clients::Deleted::whole);
  // A deleted client has no counts and raises no error, in contrast to a damaged file.
  EXPECT_EQ(counted(), MonthCounts{});
}

}  // namespace
}  // namespace cw::binderquill_test
