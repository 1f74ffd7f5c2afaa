// A person's matching decisions over a real service: runs the engine wrote from kit
// statements, documents batches in the service's own store, the workspace's locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "tests/app/binderquill/kit_runs.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/client_runs.h"
#include "tests/support/root_log_capture.h"

namespace cw::service_test {
namespace {

using binderquill::RowView;

// Checks the rules for confirming, undoing, setting aside, counting again and switching
// receipts_expected, by the reply and by what matching.json then holds. Each test calls begin()
// first, since the other helpers need its client, then stores a statement run, takes rows from it
// and builds receipts to fit them. Decisions go through the routes, except in the threaded test,
// which calls the books directly; lock() and edit_matching() write to the stores, to set up states
// without the routes' checks. A refusal must leave the file as it was, or absent if it was absent.
const std::string KEPT_RECEIPT = "20240101000000-0123abcd/document_1";
const std::string REQUEST = "The request could not be read. Check it and try again.";
const std::string NOT_A_CANDIDATE =
    "That receipt is not a candidate for the row: the amount, the direction, the date window and any card end digits "
    "must all agree.";

Json invoice(const std::string& ref, const std::string& total, const std::string& date) {
  return wire::document(ref, "invoice", "PASS",
                        {wire::record({wire::money("total", total), wire::value("date", date)})});
}

// A row key has three parts, run/document/row, and a receipt reference two, run/document. The
// tests build both by hand from the run_id of a stored run or batch.
Json match(const std::string& row, const std::vector<std::string>& documents) {
  return Json{{"row", row}, {"documents", documents}};
}

class MatchingDecisionsTest : public DocumentBatchFixture {
 protected:
  void begin() {
    start();
    client_ = service_->clients().create("local", "Acme Renovations").id;
  }
  RunMeta stored_run(const std::string& result) {
    return testing::finished_client_run(service_->runs(), client_, result);
  }
  // The caller's refs become the receipts' references: a document with ref document_2 is addressed
  // as run_id/document_2 of the returned batch. The "client" extra is what names client_ as the
  // batch's client, so it is saved before any test confirms against the batch.
  RunMeta stored_batch(const std::vector<Json>& documents) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < documents.size(); ++i) names.push_back("receipt-" + std::to_string(i + 1) + ".pdf");
    const RunMeta meta = put_batch(names, "done", wire::batch(documents));
    service_->documents().save_extra(meta, "client", dumps(Json{{"client_id", client_}}));
    return meta;
  }
  // The client's dated money-out rows in scope, in gathering order.
  std::vector<RowView> open_rows() {
    // Rows come from the placement, not straight from the stored result, so a row the placement
    // leaves out is never offered to a test as one that could be matched.
    const binderquill::ClientPlacement placed = service_->books().placement(LocalNoAuth::LOCAL, client_);
    std::vector<RowView> open;
    for (const RowView& row : placed.rows)
      if (row.row.date && row.row.direction == matching::Direction::kOut && placed.placement.rows.find(row.row.key))
        open.push_back(row);
    return open;
  }
  // One receipt per row that meets it: the same total and date.
  RunMeta receipts_for(const std::vector<RowView>& rows) {
    // Document numbers follow the order of the rows, counted from 1: rows[0] is met by document_1,
    // rows[49] by document_50. The threaded test relies on this pairing.
    std::vector<Json> documents;
    for (std::size_t i = 0; i < rows.size(); ++i)
      documents.push_back(invoice("document_" + std::to_string(i + 1), rows[i].row.amount.to_string(),
                                  iso(*rows[i].row.date)));
    return stored_batch(documents);
  }
  void lock(const std::string& month, bool locked = true) {
    // Sets the flag in the workspace itself, so a test can lock or unlock a month at any point
    // without meeting the conditions of a lock request.
    service_->workspace().update_month("local", client_, month, [locked](Json& entry) { entry["locked"] = locked; });
  }
  std::string base() const { return "/api/clients/" + client_ + "/matching"; }
  Reply post(const std::string& path, const Json& body) const {
    return from_result(client().Post((base() + path).c_str(), body.dump(), "application/json"));
  }
  Reply confirm(const std::vector<Json>& matches) const { return post("/confirm", Json{{"matches", matches}}); }
  Reply undo(const std::string& row) const { return del(base() + "/confirm?row=" + row); }
  Reply aside(const std::string& row, const std::string& reason) const {
    return post("/set-aside", Json{{"row", row}, {"reason", reason}});
  }
  Reply count_again(const std::string& row) const { return del(base() + "/set-aside?row=" + row); }
  Reply expected(bool on) const { return put_json(base() + "/settings", Json{{"receipts_expected", on}}.dump()); }
  fs::path matching_path() const { return service_->clients().client_path("local", client_) / "matching.json"; }
  // Reads the file on disk, not the service's answer, so it shows what was really saved. It needs
  // the file to exist, which it does not until something is first saved.
  Json stored() const { return parse_json(read_text(matching_path())); }
  // Loads, edits and saves through the books, past the routes and their lock checks. The save
  // still applies its own limits: a log of 5001 entries comes back as 5000.
  void edit_matching(const std::function<void(Json&)>& edit) {
    Json data = service_->books().matching("local", client_);
    edit(data);
    service_->books().save_matching("local", client_, data);
  }
  std::vector<std::string> log_actions() const {
    std::vector<std::string> actions;
    // Kept in a named value: stored() returns a temporary, and a loop straight over its "log"
    // would, before C++23, run over a destroyed object.
    const Json data = stored();
    for (const Json& entry : data["log"])
      actions.push_back(entry["action"].get<std::string>() + " " + entry["row"].get<std::string>());
    return actions;
  }

  std::string client_;
};

struct Refused {
  int status;
  std::string detail;
};

void expect_refused(const Reply& reply, const Refused& expected, const std::string& name) {
  EXPECT_EQ(reply.status, expected.status) << name << ": " << reply.body;
  // Only an error reply is parsed for its detail. A success may have an empty body, as undo's 204
  // does, and then the status mismatch above is the whole report.
  if (reply.status >= 400) EXPECT_EQ(reply.json()["detail"], expected.detail) << name;
}

TEST_F(MatchingDecisionsTest, ConfirmRefusalsInCheckOrderStoreNothing) {
  begin();
  const RunMeta visa = stored_run(matching_kit::td_visa_result());
  const std::vector<RowView> open = open_rows();
  const auto in_month = [&](const std::string& month) {
    const auto found = std::find_if(open.begin(), open.end(), [&](const RowView& r) { return r.month == month; });
    EXPECT_NE(found, open.end()) << month;
    return *found;
  };
  const RowView february = in_month("2024-02");
  // An early March row a receipt of the last day of February meets; three other March rows.
  const auto early = std::find_if(open.begin(), open.end(), [](const RowView& r) {
    return r.month == "2024-03" && iso(*r.row.date) <= "2024-03-04";
  });
  ASSERT_NE(early, open.end());
  // Rows with the early row's amount are left out, so document_3, which carries that amount,
  // cannot meet any row in this list. The last refusal case depends on it.
  std::vector<RowView> march;
  for (const RowView& row : open)
    if (row.month == "2024-03" && row.row.key != early->row.key && row.row.amount != early->row.amount)
      march.push_back(row);
  ASSERT_GE(march.size(), 3u);
  const RunMeta batch = stored_batch({invoice("document_1", march[0].row.amount.to_string(), iso(*march[0].row.date)),
                                      invoice("document_2", march[1].row.amount.to_string(), iso(*march[1].row.date)),
                                      invoice("document_3", early->row.amount.to_string(), "2024-02-28")});
  const std::string r1 = batch.run_id + "/document_1", r2 = batch.run_id + "/document_2",
                    r_feb = batch.run_id + "/document_3";
  const std::string a = march[0].row.key, b = march[1].row.key, c = march[2].row.key;
  ASSERT_EQ(expected(false).status, 200);  // matching.json now exists
  lock("2024-02");
  // The settings call above gave the file its first content; this copy is what every refusal is
  // compared with.
  const std::string before = read_text(matching_path());
  // The run is the client's own, but its result has no document_9, so only the row is unknown.
  const std::string stranger = visa.run_id + "/document_9/1";
  // The batch holds document_1 to document_3, so this reference has the right form and names no
  // receipt.
  const std::string feb_only = batch.run_id + "/document_9";

  struct Case {
    std::string name;
    std::vector<Json> matches;
    Refused expected;
  };
  // In the last case the first two matches are good, and are confirmed together further down. Here
  // the third refuses the whole request, so a request is stored entirely or not at all.
  const std::vector<Case> cases = {
      {"a row no longer among the client's", {match(stranger, {r1})}, {404, "That row is not one of this client's."}},
      {"a row of a locked month", {match(february.row.key, {r1})}, {409, std::string(binderquill::LOCKED)}},
      {"a receipt not the client's", {match(a, {feb_only})}, {404, "A receipt chosen is not one of this client's."}},
      {"a row named in two matches", {match(a, {r1}), match(a, {r2})}, {409, "Each row and each receipt is matched once."}},
      {"a receipt named in two matches",
       {match(a, {r1}), match(b, {r1})},
       {409, "Each row and each receipt is matched once."}},
      {"a receipt listed twice", {match(a, {r1, r1})}, {409, "Choose each receipt once."}},
      {"the last of three fails", {match(a, {r1}), match(b, {r2}), match(c, {r_feb})},
       {409, NOT_A_CANDIDATE}},
  };
  for (const Case& each : cases) {
    // The cases share one setup, which works only because each refusal stores nothing; the
    // comparison after each one names the case that broke this.
    expect_refused(confirm(each.matches), each.expected, each.name);
    EXPECT_EQ(read_text(matching_path()), before) << each.name;
  }

  // Capture starts after the refusals, so the count=2 line found below belongs to the confirm that
  // follows.
  testing::RootCapture capture;
  const Reply done = confirm({match(a, {r1}), match(b, {r2})});
  ASSERT_EQ(done.status, 200) << done.body;
  // The count is of matches, not receipts or rows seen.
  EXPECT_EQ(done.json(), Json({{"confirmed", 2}}));
  // A receipt dated in a locked month is no bar to a row of an open month.
  const Reply across = confirm({match(early->row.key, {r_feb})});
  EXPECT_EQ(across.status, 200) << across.body;
  const Json data = stored();
  EXPECT_EQ(data["matches"][a]["documents"], Json::array({r1}));
  EXPECT_EQ(data["matches"][a]["amount"], march[0].row.amount.to_string());
  EXPECT_EQ(data["matches"][a]["by"], "local");
  std::vector<std::string> keys;
  for (const auto& [key, value] : data["matches"][a].items()) keys.push_back(key);
  // Pins the order of the members as well as their names, since the keys are collected in stored
  // order.
  EXPECT_EQ(keys, (std::vector<std::string>{"row", "documents", "amount", "by", "at"}));
  // The log entry repeats the match's own "at", so one decision carries one time in both places.
  EXPECT_EQ(data["log"][0], Json({{"action", "confirm"},
                                  {"row", a},
                                  {"documents", {r1}},
                                  {"by", "local"},
                                  {"at", data["matches"][a]["at"]}}));
  const std::vector<std::string> tails = capture.tails();
  EXPECT_NE(std::find(tails.begin(), tails.end(), "INFO cobblewhistle.books matches_confirmed count=2"), tails.end());

  // The match on this row still holds, so the row must be undone first. A match that no longer
  // holds is treated otherwise, in a later test.
  expect_refused(confirm({match(a, {r1})}), {409, "That row is already matched. Undo its match first."}, "matched");
  const Reply undone = undo(a);
  EXPECT_EQ(undone.status, 204);
  EXPECT_EQ(undone.body, "");
  expect_refused(undo(a), {404, "That row has no confirmed match."}, "undo twice");
  // The undo freed both the row and the receipt, so the same pair is accepted again.
  ASSERT_EQ(confirm({match(a, {r1})}).status, 200);
  // With no match on the row, undo answers 404 even though the month is locked; where a match
  // exists there, the lock answers with 409, as the next test shows.
  expect_refused(undo(february.row.key), {404, "That row has no confirmed match."}, "no match in a locked month");
  // One entry for each match, in request order, so the confirm of two gives two entries. None of
  // the refusals appears.
  EXPECT_EQ(log_actions(),
            (std::vector<std::string>{"confirm " + a, "confirm " + b, "confirm " + early->row.key, "undo " + a,
                                      "confirm " + a}));
  // Entry 3 is the undo. It keeps the documents of the match it removed, which "matches" no longer
  // shows at that point.
  EXPECT_EQ(stored()["log"][3]["documents"], Json::array({r1}));
}

TEST_F(MatchingDecisionsTest, ARowOfALockedMonthIsRefusedEveryDecisionAndAGoneRowCanBeUndone) {
  begin();
  const RunMeta visa = stored_run(matching_kit::td_visa_result());
  const std::vector<RowView> open = open_rows();
  const auto february = std::find_if(open.begin(), open.end(), [](const RowView& r) { return r.month == "2024-02"; });
  ASSERT_NE(february, open.end());
  const std::string gone = visa.run_id + "/document_9/1";
  // Planted through the store, before the month is locked: a match and a set-aside on the February
  // row, so that undo and count again have something to act on, and a match on a row no stored
  // result holds. KEPT_RECEIPT names a batch that was never stored either.
  edit_matching([&](Json& data) {
    data["matches"][february->row.key] = Json{{"row", february->row.key}, {"documents", {KEPT_RECEIPT}}, {"amount", "1"},
                                             {"by", "local"}, {"at", "2024-01-01T00:00:00+00:00"}};
    data["matches"][gone] = Json{{"row", gone}, {"documents", {KEPT_RECEIPT}}, {"amount", "1"}, {"by", "local"}, {"at", ""}};
    data["set_aside"][february->row.key] = Json{{"reason", "fee"}, {"by", "local"}, {"at", ""}};
  });
  lock("2024-02");
  const std::string before = read_text(matching_path());
  const std::string locked(binderquill::LOCKED);
  expect_refused(undo(february->row.key), {409, locked}, "undo");
  expect_refused(aside(february->row.key, "fee"), {409, locked}, "set aside");
  expect_refused(count_again(february->row.key), {409, locked}, "count again");
  // The gone row is refused here but accepted by undo below. Undo needs only the stored match, so
  // a match whose row has vanished can still be removed.
  expect_refused(count_again(gone), {404, "That row is not one of this client's."}, "gone row");
  EXPECT_EQ(read_text(matching_path()), before);
  EXPECT_EQ(undo(gone).status, 204);
  const Json data = stored();
  // One entry, the undo's: the four refusals before it logged nothing.
  ASSERT_EQ(data["log"].size(), 1u);
  // The time cannot be known beforehand, so it is taken from the entry itself; the other members
  // are compared with fixed values.
  EXPECT_EQ(data["log"][0], Json({{"action", "undo"}, {"row", gone}, {"documents", {KEPT_RECEIPT}}, {"by", "local"},
                                  {"at", data["log"][0]["at"]}}));
  EXPECT_FALSE(data["matches"].contains(gone));
}

TEST_F(MatchingDecisionsTest, SettingAsideTrimsRefusesBlanksAndCountsAgain) {
  begin();
  (void)stored_run(matching_kit::td_visa_result());
  const RowView row = open_rows().front();
  // The locked month is checked before the reason.
  lock(*row.month);
  // Both faults are present, a locked month and a blank reason, and the lock is the one reported.
  expect_refused(aside(row.row.key, "   "), {409, std::string(binderquill::LOCKED)}, "locked");
  lock(*row.month, false);
  // The last value is made of a no-break space, an em space and an ideographic space, so trimming
  // has to know Unicode spaces as well as ASCII ones.
  for (const std::string blank : {"   ", "\t\n ", "\u00a0\u2003\u3000"})
    expect_refused(aside(row.row.key, blank), {400, "Give the reason no receipt is expected."}, "blank");
  // Nothing has been accepted yet, so a refusal must not have created the file.
  EXPECT_FALSE(fs::exists(matching_path()));

  const Reply set = aside(row.row.key, "  transfer to savings\u00a0");
  ASSERT_EQ(set.status, 200) << set.body;
  EXPECT_EQ(set.json(), Json({{"set_aside", true}}));
  EXPECT_EQ(stored()["set_aside"][row.row.key]["reason"], "transfer to savings");
  // Setting aside a row already set aside is no error: the new reason replaces the old, and the
  // log gains a second set_aside entry.
  ASSERT_EQ(aside(row.row.key, "bank fee").status, 200);
  EXPECT_EQ(stored()["set_aside"][row.row.key]["reason"], "bank fee");
  const Reply again = count_again(row.row.key);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json(), Json({{"set_aside", false}}));
  // The row is the client's, so the answer differs from the one for a gone row: it says there is
  // nothing to take back.
  expect_refused(count_again(row.row.key), {404, "That row was not set aside."}, "twice");
  EXPECT_FALSE(stored()["set_aside"].contains(row.row.key));
  EXPECT_EQ(log_actions(), (std::vector<std::string>{"set_aside " + row.row.key, "set_aside " + row.row.key,
                                                     "count_again " + row.row.key}));
  const Json data = stored();
  // The reason a person typed stays in "set_aside" only and goes when the row is counted again;
  // the log never holds it.
  for (const Json& entry : data["log"]) EXPECT_FALSE(entry.contains("reason")) << entry.dump();
  // No row, an empty row, and a reference with two parts, which is a receipt's form and not a
  // row's. All three are refused as unreadable requests, before any lookup could answer 404.
  for (const std::string query : {"", "?row=", "?row=20240101000000-0123abcd/document_1"}) {
    expect_refused(del(base() + "/set-aside" + query), {400, REQUEST}, "set-aside" + query);
    expect_refused(del(base() + "/confirm" + query), {400, REQUEST}, "confirm" + query);
  }
}

TEST_F(MatchingDecisionsTest, AnUndatedRowIsNeverInALockedMonth) {
  begin();
  // The kit statement with its first row's date unread.
  Json result = parse_json(matching_kit::td_visa_result());
  // A null date, so the row belongs to no month that could be locked.
  result["statements"][0]["rows"][0]["txn_date"] = nullptr;
  (void)stored_run(dumps(result));
  const RunMeta batch = stored_batch({invoice("document_1", "84.12", "2024-02-16")});
  // Taken from rows() because open_rows() passes over a row without a date.
  const std::vector<RowView> rows = service_->books().rows(LocalNoAuth::LOCAL, client_).rows;
  const auto undated = std::find_if(rows.begin(), rows.end(), [](const RowView& r) { return !r.row.date; });
  ASSERT_NE(undated, rows.end());
  // Both months the kit statement's open rows fall in are locked, so no open month explains the
  // successes that follow.
  lock("2024-02");
  lock("2024-03");
  EXPECT_EQ(aside(undated->row.key, "card payment").status, 200);
  EXPECT_EQ(count_again(undated->row.key).status, 200);
  // Never a candidate without a date: the matcher refuses it, not the lock.
  expect_refused(confirm({match(undated->row.key, {batch.run_id + "/document_1"})}), {409, NOT_A_CANDIDATE},
                 "undated");
  // The refused confirm left no entry between or after these two.
  EXPECT_EQ(log_actions(),
            (std::vector<std::string>{"set_aside " + undated->row.key, "count_again " + undated->row.key}));
}

TEST_F(MatchingDecisionsTest, AMatchThatNoLongerHoldsKeepsItsReceiptUntilUndone) {
  begin();
  (void)stored_run(matching_kit::td_visa_result());
  std::vector<RowView> open = open_rows();
  // Two rows of different amounts a day or three apart: a receipt of the first's day may meet either.
  const RowView* first = nullptr;
  // Set together with first, and also what stops both loops at the first pair found. Both point
  // into open, which must not change while they are used.
  const RowView* second = nullptr;
  for (std::size_t i = 0; i < open.size() && !second; ++i)
    for (std::size_t j = 0; j < open.size() && !second; ++j)
      if (i != j && open[i].row.amount != open[j].row.amount && *open[i].row.date < *open[j].row.date &&
          *open[j].row.date <= add_days(*open[i].row.date, 3)) {
        first = &open[i];
        second = &open[j];
      }
  ASSERT_NE(second, nullptr);
  // With first on the 1st and second on the 4th, a receipt of the 1st is three days from second,
  // still near enough to be confirmed for it.
  const std::string day = iso(*first->row.date);
  // Two receipts alike in total and day, so that document_2 still fits the first row after
  // document_1 is given another total.
  const std::vector<Json> documents = {invoice("document_1", first->row.amount.to_string(), day),
                                       invoice("document_2", first->row.amount.to_string(), day)};
  RunMeta batch = stored_batch(documents);
  const std::string r1 = batch.run_id + "/document_1", r2 = batch.run_id + "/document_2";
  ASSERT_EQ(confirm({match(first->row.key, {r1})}).status, 200);
  // The stored result now reads another total for the matched receipt.
  service_->documents().save_result(
      batch, dumps(wire::batch({invoice("document_1", second->row.amount.to_string(), day), documents[1]})));

  // The receipt now agrees with the second row and no longer with the first, yet the stored match
  // keeps hold of it, so it cannot slip to another row unnoticed.
  expect_refused(confirm({match(second->row.key, {r1})}),
                 {409, "A receipt chosen is already matched. Undo its match first."}, "held receipt");
  // The row side may be confirmed again without undo: the new match replaces the old.
  ASSERT_EQ(confirm({match(first->row.key, {r2})}).status, 200);
  EXPECT_EQ(stored()["matches"][first->row.key]["documents"], Json::array({r2}));
  ASSERT_EQ(undo(first->row.key).status, 204);
  // Refused above, accepted now: the first row took r2 in place of r1, and its match was then
  // undone, so nothing holds r1.
  ASSERT_EQ(confirm({match(second->row.key, {r1})}).status, 200);
  const Json view = get(base()).json();
  // Without this flag a view that left the row out would pass, as the check inside the loop would
  // never run.
  bool shown = false;
  for (const Json& row : view["rows"])
    if (row["key"] == second->row.key) {
      EXPECT_EQ(row["bucket"], "matched");
      shown = true;
    }
  EXPECT_TRUE(shown);
}

TEST_F(MatchingDecisionsTest, ReceiptsExpectedSwitchesOnlyOutsideLockedMonths) {
  begin();
  (void)stored_run(matching_kit::td_business_result());
  lock("2024-07");
  expect_refused(expected(true), {409, std::string(binderquill::LOCKED)}, "on while locked");
  EXPECT_FALSE(fs::exists(matching_path()));
  // An "off" by someone else at an old time, so the next request asks for the state already stored
  // and any new stamp can be seen.
  edit_matching([](Json& data) {
    data["receipts_expected"] = Json{{"on", false}, {"by", "someone"}, {"at", "2020-01-01T00:00:00+00:00"}};
  });
  // July is still locked, but off to off changes nothing a lock protects, so it is accepted. It
  // still records who asked and when.
  const Reply same = expected(false);
  ASSERT_EQ(same.status, 200) << same.body;
  EXPECT_EQ(same.json()["receipts_expected"]["by"], "local");
  EXPECT_NE(same.json()["receipts_expected"]["at"], "2020-01-01T00:00:00+00:00");
  EXPECT_EQ(stored()["receipts_expected"], same.json()["receipts_expected"]);
  // The switch is a setting, not a decision on a row, and writes no log entry.
  EXPECT_EQ(stored()["log"], Json::array());

  lock("2024-07", false);
  const Reply on = expected(true);
  ASSERT_EQ(on.status, 200) << on.body;
  EXPECT_EQ(on.json()["receipts_expected"]["on"], true);
  // Switching on stores a figure for each month under "receipts"; switching off, below, empties it
  // again.
  EXPECT_EQ(stored()["receipts"]["months"], Json({{"2024-07", 6}}));
  ASSERT_EQ(expected(false).status, 200);
  EXPECT_EQ(stored()["receipts"], Json::object());
  // The known member is valid, so the extra one alone causes the refusal.
  expect_refused(put_json(base() + "/settings", R"({"receipts_expected": true, "extra": 1})"), {400, REQUEST},
                 "extra member");
}

TEST_F(MatchingDecisionsTest, ADamagedFileStaysAndAnUnreadableBookRefusesUndo) {
  begin();
  const RunMeta business = stored_run(matching_kit::td_business_result());
  const RowView row = open_rows().front();
  // Cut-off JSON written straight to disk, since a save through the books would write a whole
  // file.
  std::ofstream(matching_path(), std::ios::binary) << "{\"matches\": 7";
  const std::string unreadable(binderquill::UNREADABLE);
  expect_refused(confirm({match(row.row.key, {business.run_id + "/document_1"})}), {409, unreadable}, "confirm");
  expect_refused(undo(row.row.key), {409, unreadable}, "undo");
  expect_refused(aside(row.row.key, "fee"), {409, unreadable}, "aside");
  expect_refused(count_again(row.row.key), {409, unreadable}, "count again");
  expect_refused(expected(true), {409, unreadable}, "settings");
  // The damaged text is still there to be recovered: no decision replaced it with a fresh file.
  EXPECT_EQ(read_text(matching_path()), "{\"matches\": 7");

  fs::remove(matching_path());
  edit_matching([&](Json& data) {
    data["matches"][row.row.key] = Json{{"row", row.row.key}, {"documents", {KEPT_RECEIPT}}, {"amount", "1"},
                                        {"by", "local"}, {"at", ""}};
    // Rows "0" to "5000" make 5001 entries. The save keeps the newest 5000, so "0" goes and "1"
    // comes first.
    for (int i = 0; i < 5001; ++i) data["log"].push_back(Json{{"action", "set_aside"}, {"row", std::to_string(i)}});
  });
  EXPECT_EQ(stored()["log"].size(), 5000u);
  EXPECT_EQ(stored()["log"][0]["row"], "1");
  // A decision on a full log drops the oldest entry.
  ASSERT_EQ(aside(row.row.key, "fee").status, 200);
  // The new entry made 5001 again, so "1" went and "2" leads; the entry just added is last, at
  // index 4999.
  const Json full = stored();
  EXPECT_EQ(full["log"].size(), 5000u);
  EXPECT_EQ(full["log"][0]["row"], "2");
  EXPECT_EQ(full["log"][4999]["action"], "set_aside");
  const std::string before = read_text(matching_path());
  // Now matching.json reads well and holds a match to undo, so the refusal comes from this other
  // file alone.
  std::ofstream(service_->clients().client_path("local", client_) / "suppliers.json", std::ios::binary) << "{";
  expect_refused(undo(row.row.key), {409, unreadable}, "unreadable book");
  EXPECT_EQ(read_text(matching_path()), before);
}

TEST_F(MatchingDecisionsTest, FiftyThreadsConfirmingOneClientLoseNothing) {
  begin();
  std::vector<RowView> rows;
  // The same statement is stored again until fifty rows are open. Each run's rows count separately
  // because their keys carry the run's id.
  while (rows.size() < 50) {
    (void)stored_run(matching_kit::td_visa_result());
    rows = open_rows();
  }
  rows.resize(50);
  // Each receipt dated on its row's day; the rows of one day differ from run to run only by key.
  const RunMeta batch = receipts_for(rows);
  std::vector<std::thread> threads;
  // Sized before any thread starts, so each thread writes its own element and nothing is
  // reallocated. A 0 left at the end means no count was ever stored.
  std::vector<int> statuses(50, 0);
  for (int i = 0; i < 50; ++i)
    threads.emplace_back([&, i] {
      // Several receipts may fit a row, as repeated runs share dates and totals. Naming receipt
      // i+1 for row i keeps the threads from competing for one.
      const Json body{{"matches", {match(rows[i].row.key, {batch.run_id + "/document_" + std::to_string(i + 1)})}}};
      try {
        statuses[i] = service_->books().confirm(LocalNoAuth::LOCAL, client_, body)["confirmed"].get<int>();
      } catch (const std::exception&) {
        // An exception leaving a thread would end the whole test program, so it becomes a value
        // the check below reports.
        statuses[i] = -1;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(statuses, std::vector<int>(50, 1));
  // Every confirm rewrites the same file. If two overlapped, both could answer 1 while one match
  // was lost, so the stored counts are checked besides the replies.
  EXPECT_EQ(stored()["matches"].size(), 50u);
  EXPECT_EQ(stored()["log"].size(), 50u);
}

}  // namespace
}  // namespace cw::service_test
