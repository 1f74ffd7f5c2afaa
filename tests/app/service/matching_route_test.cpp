// The matching view over a real service: runs the engine wrote from kit statements,
// documents batches in the service's own store, the workspace as assembled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/binderquill/binderquill.h"
#include "app/store/mask.h"
#include "tests/app/binderquill/kit_runs.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/client_runs.h"

namespace cw::service_test {
namespace {

// Builds a one-record document. An empty date is how a test makes an undated invoice, as
// "document_3" does below.
Json invoice(const std::string& ref, const std::string& total, const std::string& date) {
  return wire::document(ref, "invoice", "PASS",
                        {wire::record({wire::money("total", total), wire::value("date", date)})});
}

// Each test calls begin() first, which starts the service and sets client_. The helpers after it
// store under that client, so none of them works before begin() has run.
class MatchingRouteTest : public DocumentBatchFixture {
 protected:
  // Masked mode as QZ_MASK=1 sets it.
  void begin(bool masked = false) {
    // The setting is taken through load_settings() rather than set by hand, so a masked test also
    // checks that the environment variable is read. The data folder is pointed into the test's own
    // folder for that call.
    if (masked) {
      ::setenv("QZ_MASK", "1", 1);
      ::setenv("QZ_DATA_DIR", (folder_.path() / "data").c_str(), 1);
    }
    // An unmasked start short-circuits here and never reads the environment. Both variables are
    // removed straight afterwards, so a later test in the same process does not inherit them.
    const bool mask = masked && load_settings().mask;
    ::unsetenv("QZ_MASK");
    ::unsetenv("QZ_DATA_DIR");
    ASSERT_EQ(mask, masked);
    // Only the flag is carried over from the loaded settings; the rest is whatever start() hands
    // to the callback.
    start([mask](Settings& settings) { settings.mask = mask; });
    client_ = service_->clients().create("local", "Acme Renovations").id;
  }
  RunMeta stored_run(const std::string& result) {
    return testing::finished_client_run(service_->runs(), client_, result);
  }
  // The names run parallel to the documents: the first name belongs to the first document. The
  // batch is tied to the client only by the "client" extra saved after it.
  RunMeta stored_batch(const std::vector<Json>& documents, const std::vector<std::string>& names) {
    const RunMeta meta = put_batch(names, "done", wire::batch(documents));
    service_->documents().save_extra(meta, "client", dumps(Json{{"client_id", client_}}));
    return meta;
  }
  // The query carries its own question mark, as in "?month=2024-03"; an empty one asks for the
  // whole view.
  Reply view(const std::string& query = "") const { return get("/api/clients/" + client_ + "/matching" + query); }
  fs::path matching_path() const { return service_->clients().client_path("local", client_) / "matching.json"; }
  // Reads, edits and writes back through the books service, not over HTTP, so a test can store a
  // state without going through a route. Members the edit leaves alone are written back as they
  // were read.
  void save_matching(const std::function<void(Json&)>& edit) {
    Json data = service_->books().matching("local", client_);
    edit(data);
    service_->books().save_matching("local", client_, data);
  }
  // Turns on the switch under which month counts are stored. The first test leaves it off and
  // finds no matching file after its views.
  void expect_receipts() {
    save_matching([](Json& data) {
      data["receipts_expected"] = Json{{"on", true}, {"by", "local"}, {"at", "2026-03-14T09:00:00-04:00"}};
    });
  }
  static const Json* find_key(const Json& list, const std::string& key) {
    for (const Json& entry : list)
      if (entry["key"] == key) return &entry;
    return nullptr;
  }

  std::string client_;
};

TEST_F(MatchingRouteTest, AMonthListsItsRowsAndTheReceiptsTheyReachAcrossMonths) {
  begin();
  const RunMeta visa = stored_run(matching_kit::td_visa_result());
  const RunMeta batch = stored_batch({invoice("document_1", "23.45", "2024-02-28"),
                                      invoice("document_2", "999.99", "2024-02-20"), invoice("document_3", "1.00", "")},
                                     {"uber.pdf", "other.pdf", "undated.pdf"});
  // A document's key is its run id, a slash and its reference in the batch, the same form the view
  // gives in "proposal" and "key".
  const std::string uber = batch.run_id + "/document_1";

  const Json whole = view().json();
  // The card's payments are money in with no credit note to meet: out of scope, never listed.
  ASSERT_FALSE(whole["rows"].empty());
  for (const Json& row : whole["rows"]) EXPECT_EQ(row["direction"], "out") << row.dump();
  EXPECT_EQ(whole["month"], nullptr);
  // No month was asked for, so there is no single month to count and the figure is null, not zero.
  EXPECT_EQ(whole["unmatched_rows"], nullptr);
  EXPECT_EQ(whole["documents"].size(), 3u);
  EXPECT_EQ(whole["policy"], Json({{"days_before", 3}, {"days_after", 10}, {"split_max_documents", 4}}));
  std::vector<std::string> keys;
  // The members are compared as a list, so their order in the reply is checked as well as their
  // names. Adding or moving a member means changing this list.
  for (const auto& [key, value] : whole.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "month", "receipts_expected", "policy", "counts",
                                            "unmatched_rows", "not_measured_months", "rows", "documents"}));

  const Reply march = view("?month=2024-03");
  ASSERT_EQ(march.status, 200) << march.body;
  const Json body = march.json();
  const Json* row = nullptr;
  for (const Json& entry : body["rows"]) {
    EXPECT_TRUE(entry["date"].get<std::string>().starts_with("2024-03")) << entry.dump();
    // Keeps the row the invoice is proposed for. The pointer refers into body, which has to
    // outlive the checks below. February 2024 has 29 days, so even a row of 1 March lies two days
    // after the invoice of 28 February.
    if (entry["proposal"] == uber) row = &entry;
  }
  ASSERT_NE(row, nullptr) << body.dump();
  EXPECT_EQ((*row)["amount"], "23.45");
  EXPECT_EQ((*row)["run_id"], visa.run_id);
  EXPECT_EQ((*row)["set_aside"], nullptr);
  // Dated in February, listed in March as a listed row's proposal; the others are not.
  ASSERT_EQ(body["documents"].size(), 1u);
  EXPECT_EQ(body["documents"][0]["key"], uber);
  EXPECT_EQ(body["documents"][0]["name"], "uber.pdf");
  EXPECT_EQ(body["documents"][0]["date"], "2024-02-28");
  EXPECT_EQ(body["counts"]["documents"]["proposals"], 1);
  EXPECT_EQ(body["counts"]["rows"]["proposals"], 1);
  // The row with a proposal is still unmatched: it counts under "proposals" and under "unmatched",
  // so the unmatched count equals the number of listed rows.
  EXPECT_EQ(body["counts"]["rows"]["unmatched"], body["rows"].size());
  EXPECT_EQ(body["unmatched_rows"], body["rows"].size());
  // Counts are given while receipts are not expected; nothing is stored for them.
  EXPECT_FALSE(fs::exists(matching_path()));
}

TEST_F(MatchingRouteTest, AMonthOfNoRowsIsNullAndAMonthAllSetAsideIsZero) {
  begin();
  const RunMeta business = stored_run(matching_kit::td_business_result());
  // Two runs of the same statement, so March has rows from both. Removing one run's folder later
  // leaves the month with rows from the other.
  const RunMeta gone = stored_run(matching_kit::td_visa_result());
  const RunMeta kept = stored_run(matching_kit::td_visa_result());
  // The harvest has to come before the removal: it takes in the run while its files still exist,
  // and the view can then report March as a month it could not measure.
  service_->workspace().harvest_for(LocalNoAuth::LOCAL);
  fs::remove_all(settings_.runs_dir() / gone.run_id);
  const Json whole = view().json();
  EXPECT_EQ(whole["not_measured_months"], Json::array({"2024-03"}));
  // Sets aside the rows of the whole view, July's and March's alike, so a zero and a null below
  // cannot be put down to a difference in what was set aside.
  save_matching([&](Json& data) {
    for (const Json& row : whole["rows"])
      data["set_aside"][row["key"].get<std::string>()] = Json{{"reason", "bank"}, {"by", "local"}, {"at", "x"}};
  });
  const Json july = view("?month=2024-07").json();
  // Zero means the month has rows and none is left to match. The six rows are still listed, and
  // keep the bucket "unmatched" beside their set-aside reason.
  EXPECT_EQ(july["unmatched_rows"], 0);
  EXPECT_EQ(july["rows"].size(), 6u);  // the business statement's money out
  EXPECT_EQ(july["rows"][0]["set_aside"]["reason"], "bank");
  EXPECT_EQ(july["rows"][0]["bucket"], "unmatched");
  // June has no rows at all, so its count is null, which keeps it apart from July's zero.
  EXPECT_EQ(view("?month=2024-06").json()["unmatched_rows"], nullptr);
  EXPECT_EQ(view("?month=2024-06").json()["rows"], Json::array());
  // Not measured: null, while the kept run's rows of the month are still listed.
  const Json march = view("?month=2024-03").json();
  // The remaining rows are set aside too, so a plain count would give 0. Null wins because the
  // removed run's rows are unknown.
  EXPECT_EQ(march["unmatched_rows"], nullptr);
  ASSERT_FALSE(march["rows"].empty());
  for (const Json& row : march["rows"]) EXPECT_EQ(row["run_id"], kept.run_id);
  (void)business;
}

TEST_F(MatchingRouteTest, TwoOpensWithoutAChangeWriteOnce) {
  begin();
  (void)stored_run(matching_kit::td_business_result());
  // Has to come before the first view, since that view is expected to write the counts.
  expect_receipts();
  ASSERT_EQ(view().status, 200);
  const Json stored = parse_json(read_text(matching_path()));
  EXPECT_EQ(stored["receipts"]["months"], Json({{"2024-07", 6}}));
  const std::string bytes = read_text(matching_path());
  // The bytes alone would not show a rewrite with the same content, so the time of the last write
  // is compared too. The second view asks for one month, and that must not cause a write either.
  const auto time = fs::last_write_time(matching_path());
  ASSERT_EQ(view("?month=2024-07").status, 200);
  EXPECT_EQ(read_text(matching_path()), bytes);
  EXPECT_EQ(fs::last_write_time(matching_path()), time);
}

TEST_F(MatchingRouteTest, Refusals) {
  begin();
  const std::string theirs = service_->clients().create("other-firm", "Theirs").id;
  // Month zero, a one-digit month, no hyphen, month thirteen, and a year in percent-encoded bytes
  // outside ASCII: each is refused as unreadable, not answered with an empty month.
  for (const std::string month : {"2024-00", "2024-1", "202403", "2024-13", "%D9%A2%D9%A0%D9%A2%D9%A4-03"}) {
    const Reply reply = view("?month=" + month);
    EXPECT_EQ(reply.status, 400) << month;
    EXPECT_EQ(reply.json()["detail"], "The request could not be read. Check it and try again.");
  }
  // Another firm's client, an id of the wrong form and a well-formed id that was never created get
  // the same status and sentence, so the reply does not tell a caller that the first one exists.
  for (const std::string& client : {theirs, std::string("cl_nothex"), std::string("cl_0123456789abcdef")}) {
    const Reply reply = get("/api/clients/" + client + "/matching");
    EXPECT_EQ(reply.status, 404) << client;
    EXPECT_EQ(reply.json()["detail"], "That client does not exist.");
  }
  // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk before
  // the request. The last check reads it back to prove that the refusal did not replace the file.
  std::ofstream(matching_path(), std::ios::binary) << "{\"matches\": 7";
  const Reply damaged = view();
  EXPECT_EQ(damaged.status, 409);
  EXPECT_EQ(damaged.json()["detail"],
            "This client's suppliers or receipt matches could not be read, so nothing was changed. Tell us if it keeps "
            "happening.");
  EXPECT_EQ(read_text(matching_path()), "{\"matches\": 7");
}

TEST_F(MatchingRouteTest, MaskedModeSubstitutesDigitsWordsAndNames) {
  begin(/*masked=*/true);
  (void)stored_run(matching_kit::td_visa_result());
  (void)stored_batch({invoice("document_1", "23.45", "2024-02-28"), invoice("document_2", "84.12", "2024-02-16")},
                     {"uber.pdf", "depot.pdf"});
  // The unmasked rows, read past the view, are the source of the expected values.
  const std::vector<binderquill::RowView> rows = service_->books().rows(LocalNoAuth::LOCAL, client_).rows;
  const Json body = view().json();
  ASSERT_FALSE(body["rows"].empty());
  for (const Json& row : body["rows"]) {
    // The substitute word depends on the row's position in the service's own list, so the row is
    // looked up there by key. Its position in the reply would be wrong wherever the view leaves a
    // row out.
    std::size_t i = 0;
    while (i < rows.size() && rows[i].row.key != row["key"]) ++i;
    ASSERT_LT(i, rows.size());
    EXPECT_EQ(row["amount"], digits(rows[i].row.amount.to_string()));
    EXPECT_EQ(row["account"], digits(rows[i].account));
    EXPECT_EQ(row["description"], std::string(WORDS[i % WORDS.size()]));
    EXPECT_EQ(row["date"], iso(*rows[i].row.date));  // dates as stored
  }
  ASSERT_EQ(body["documents"].size(), 2u);
  // Names are replaced by numbered ones in the order of the reply, so neither "uber.pdf" nor
  // "depot.pdf" shows through.
  EXPECT_EQ(body["documents"][0]["name"], "statement-01.pdf");
  EXPECT_EQ(body["documents"][1]["name"], "statement-02.pdf");
  EXPECT_EQ(body["documents"][0]["amount"], digits("23.45"));
  EXPECT_EQ(body["documents"][0]["supplier"], nullptr);
}

// The workspace as assembled calls the books service after a harvest for a caller.
TEST_F(MatchingRouteTest, AHarvestForTheCallerStoresFreshCounts) {
  begin();
  // Checks the wiring first: one callback after a harvest and a callable source of counts. Calling
  // an empty one below would throw instead of failing with a clear message.
  ASSERT_EQ(service_->workspace().after_harvest.size(), 1u);
  ASSERT_TRUE(service_->workspace().receipts_counts);
  (void)stored_run(matching_kit::td_business_result());
  expect_receipts();
  // No view is opened in this test, so the stored counts can only come from the harvest.
  service_->workspace().harvest_for(LocalNoAuth::LOCAL);
  EXPECT_EQ(parse_json(read_text(matching_path()))["receipts"]["months"], Json({{"2024-07", 6}}));
  // Reads the same counts back through the workspace's callback, which ties the stored JSON to the
  // typed map its callers receive.
  const auto counts = service_->workspace().receipts_counts("local", client_);
  EXPECT_EQ(counts, (binderquill::MonthCounts{{"2024-07", 6}}));
}

}  // namespace
}  // namespace cw::service_test
