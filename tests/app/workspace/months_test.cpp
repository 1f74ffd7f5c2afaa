// A client-month's assignee, due date, lock and reopening over a real service.
#include <gtest/gtest.h>

#include "app/workspace/api.h"
#include "app/workspace/downloads.h"
#include "tests/app/workspace/downloads_fixture.h"
#include "tests/app/workspace/routes_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

// Sends HTTP requests about one client's months to the fixture's service. path() and state_file()
// build on client_id_, so a test has to call with_run() or set client_id_ itself before using
// either. month_ and run_ are filled by with_run() alone.
class MonthRoutesTest : public RoutesFixture {
 protected:
  std::string client_id_;
  std::string month_;
  RunMeta run_;
  // Needs a started service, because it works on service_ directly. The result, the link to the
  // client and the done status are all stored before harvest_run, so that the harvest meets a
  // finished run that belongs to this client. A failed ASSERT in here ends only this helper, not
  // the test that called it.
  void with_run() {
    client_id_ = service_->clients().create("local", "Acme").id;
    RunStore& runs = service_->runs();
    const std::vector<Upload> uploads = {};
    run_ = runs.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    runs.save_result(run_, golden_result());
    runs.save_extra(run_, "client", dumps(Json{{"client_id", client_id_}}));
    run_.status = std::string(STATUS_DONE);
    runs.update(run_);
    service_->workspace().harvest_run("local", run_);
    // Takes the month from the harvested statements rather than fixing it in the test. A statement
    // without a month is skipped, and with several the last one wins.
    for (const auto& record : service_->workspace().statements("local", client_id_))
      if (record.month()) month_ = *record.month();
    ASSERT_FALSE(month_.empty());
  }
  // path("2024-03", "/lock") gives /api/workspace/clients/<client id>/months/2024-03/lock; the
  // month goes in unchecked, so tests can pass malformed ones.
  std::string path(const std::string& month, const std::string& tail = "") const {
    return "/api/workspace/clients/" + client_id_ + "/months/" + month + tail;
  }
  fs::path state_file() const { return service_->clients().root() / "local" / client_id_ / "workspace.json"; }
};

TEST_F(MonthRoutesTest, AStateThatDoesNotReadIsALockNotCheckedEverywhere) {
  start();
  with_run();
  const std::string record_id = run_.run_id + "/document_2";
  // Text that is no JSON, JSON that is no object, and months that are no object:
  // none of them says whether the month is locked.
  for (const std::string stored : {"{\"months\": {\"2024-04\": {\"locked\": tru", "[]", "{\"months\": []}"}) {
    SCOPED_TRACE(stored);
    // The file is replaced while the service runs, and each round expects answers that fit the new
    // text without a restart.
    workspace_test::write_text(state_file(), stored);

    const Json grid = get("/api/workspace?from=" + month_ + "&to=" + month_).json();
    ASSERT_EQ(grid["clients"].size(), 1u) << grid;
    // Null stands for "not known". A false here would show the month as open, which the stored
    // text does not prove.
    EXPECT_TRUE(grid["clients"][0]["cells"][0]["locked"].is_null());
    const Reply detail = get(path(month_));
    ASSERT_EQ(detail.status, 200) << detail.body;
    EXPECT_TRUE(detail.json()["state"]["locked"].is_null());
    EXPECT_TRUE(detail.json()["state"]["log"].is_null());
    const Reply pack = get(path(month_, "/pack"));
    ASSERT_EQ(pack.status, 200) << pack.body;
    const ZipItems items = read_zip(pack.body);
    EXPECT_NE(entry(items, "readiness.txt").find("\r\nLocked: could not be checked\r\n"), std::string::npos);
    EXPECT_NE(entry(items, "notes.txt").find(std::string(workspace::LOCK_LOG_UNREAD)), std::string::npos);
    // The twelve months from 2024-01 run to 2024-12 and include month_. One unreadable lock does
    // not fail the whole pack; it is named on that month's line.
    const Reply year = get(client_path(client_id_, "/years/2024-01/pack"));
    ASSERT_EQ(year.status, 200) << year.body;
    EXPECT_NE(entry(read_zip(year.body), "year_summary.txt").find(month_ + ": lock could not be checked, "),
              std::string::npos);

    // The six requests are sent while this array is being built, before the first check below.
    // Expected accounts and set-aside name no month in their path, yet they are refused too,
    // because they could alter a month that is locked.
    const struct {
      const char* why;
      Reply reply;
    } writes[] = {
        {"due date", put_json(path(month_), "{\"set\": [\"due\"], \"due\": \"2024-05-10\"}")},
        {"lock", post_json(path(month_, "/lock"), "")},
        {"reopen", post_json(path(month_, "/reopen"), "{\"reason\": \"wrong month\"}")},
        {"expected accounts", put_json(client_path(client_id_, "/accounts"), "{\"accounts\": []}")},
        {"set aside", post_json(client_path(client_id_, "/records/set-aside"),
                                "{\"record_id\": \"" + record_id + "\", \"reason\": \"copy\"}")},
        {"set-aside lifted", del(client_path(client_id_, "/records/set-aside?record_id=" + record_id))},
    };
    for (const auto& write : writes) {
      SCOPED_TRACE(write.why);
      EXPECT_EQ(write.reply.status, 409);
      EXPECT_EQ(write.reply.json()["detail"], std::string(workspace::LOCK_DAMAGED));
    }
    // Checked after all six writes, so it covers each of them: the damaged text must survive byte
    // for byte and not be replaced by a fresh state.
    EXPECT_EQ(read_text(state_file()), stored);
  }
}

// Months are written with four-digit years from 0001 to 9999: every route that takes
// a month or a range answers the first and last of them, and refuses year 0 and a
// fifth digit, as a month, without failing.
TEST_F(MonthRoutesTest, EveryRouteTakesTheMonthsOfTheYears0001To9999) {
  start();
  with_run();
  const std::string bad_month(workspace::BAD_MONTH);
  const std::string unreadable = "The request could not be read. Check it and try again.";
  struct Route {
    std::string name;
    std::string method;
    std::string path;  // with MONTH where the month goes
    std::string body;
    // The answer at year 0 and at a five-digit year; any other month must not be refused as one.
    std::string year_zero;
    // Kept apart from year_zero because the routes differ: the grid range answers 0000-12 with the
    // month message but 10000-01 with the general unreadable one, while receipt matching gives the
    // unreadable one for both.
    std::string five_digits;
  };
  // The client id is built into these paths here, so with_run() has to come first.
  const std::vector<Route> routes = {
      {"detail", "GET", path("MONTH"), "", bad_month, bad_month},
      {"assignee and due", "PUT", path("MONTH"), "{\"set\": [\"due\"], \"due\": null}", bad_month, bad_month},
      {"lock", "POST", path("MONTH", "/lock"), "", bad_month, bad_month},
      {"reopen", "POST", path("MONTH", "/reopen"), "{\"reason\": \"checked again\"}", bad_month, bad_month},
      {"export", "POST", path("MONTH", "/export?fmt=csv"), "", bad_month, bad_month},
      {"month pack", "GET", path("MONTH", "/pack"), "", bad_month, bad_month},
      {"grid range", "GET", "/api/workspace?from=MONTH&to=MONTH", "", bad_month, unreadable},
      {"receipt matching", "GET", "/api/clients/" + client_id_ + "/matching?month=MONTH", "", unreadable,
       unreadable},
  };
  const auto send = [&](const Route& route, const std::string& month) {
    std::string target = route.path;
    target.replace(target.find("MONTH"), 5, month);
    // The grid range carries MONTH twice, in from and in to; the other routes carry it once and
    // skip this. A route with a third placeholder would be sent with the word still in it.
    if (target.find("MONTH") != std::string::npos) target.replace(target.find("MONTH"), 5, month);
    if (route.method == "GET") return get(target);
    if (route.method == "PUT") return put_json(target, route.body);
    return post_json(target, route.body);
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    for (const std::string month : {"0001-01", "9999-12"}) {
      const Reply answered = send(route, month);
      // The bound is loose on purpose: these months hold no records, so a lock or an export may
      // well be refused. What counts is that the server does not fail and that a 400 is not about
      // the month's form.
      EXPECT_LT(answered.status, 500) << month << " " << answered.body;
      if (answered.status == 400) EXPECT_NE(answered.json()["detail"], bad_month) << month;
    }
    // These are the direct neighbours of the allowed range: 0000-12 comes just before 0001-01, and
    // 10000-01 just after 9999-12.
    for (const auto& [month, detail] : {std::pair{std::string("0000-12"), route.year_zero},
                                        std::pair{std::string("10000-01"), route.five_digits}}) {
      const Reply refused = send(route, month);
      EXPECT_EQ(refused.status, 400) << month << " " << refused.body;
      EXPECT_EQ(refused.json()["detail"], detail) << month;
    }
  }

  // A year-end pack of twelve months: one that starts in 9999 after January would end
  // in a year that cannot be written.
  const auto year_pack = [&](const std::string& start) {
    return get("/api/workspace/clients/" + client_id_ + "/years/" + start + "/pack");
  };
  // Both ends of the range still fit twelve months: 0001-01 plus eleven is 0001-12, and 9999-01
  // plus eleven is 9999-12.
  for (const auto& [start, name] : {std::pair{"0001-01", "year-end-pack_0001-01_0001-12.zip"},
                                    std::pair{"9999-01", "year-end-pack_9999-01_9999-12.zip"}}) {
    const Reply pack = year_pack(start);
    ASSERT_EQ(pack.status, 200) << start << " " << pack.body;
    EXPECT_EQ(pack.header("content-disposition"), "attachment; filename=\"" + std::string(name) + "\"");
    EXPECT_EQ(read_zip(pack.body).size(), 26u) << start;
  }
  // 9999-02 is well formed, but eleven months on is 10000-01, so it gets the same refusal as a
  // start that is itself malformed.
  for (const std::string start : {"9999-02", "9999-12", "0000-01", "10000-01"}) {
    const Reply refused = year_pack(start);
    EXPECT_EQ(refused.status, 400) << start << " " << refused.body;
    EXPECT_EQ(refused.json()["detail"], bad_month) << start;
  }
  // A default range of three months that would begin before 0001-01 begins there.
  for (const auto& [last, months] : {std::pair{"0001-01", Json::array({"0001-01"})},
                                      std::pair{"0001-02", Json::array({"0001-01", "0001-02"})}}) {
    const Reply answered = get(std::string("/api/workspace?to=") + last);
    ASSERT_EQ(answered.status, 200) << last << " " << answered.body;
    EXPECT_EQ(answered.json()["months"], months) << last;
  }
  // 0001-03 is the earliest end at which the default range has its full three months.
  const Reply first_months = get("/api/workspace?to=0001-03");
  ASSERT_EQ(first_months.status, 200) << first_months.body;
  EXPECT_EQ(first_months.json()["months"], (Json{"0001-01", "0001-02", "0001-03"}));
  const Reply last_months = get("/api/workspace?to=9999-12");
  ASSERT_EQ(last_months.status, 200) << last_months.body;
  EXPECT_EQ(last_months.json()["months"], (Json{"9999-10", "9999-11", "9999-12"}));
}

TEST_F(MonthRoutesTest, AssigneeAndDueDate) {
  start();
  with_run();
  // The body holds an assignee, but "set" names only due. The assignee is therefore neither stored
  // nor refused, although this service would refuse "x" if it were named, as the next request
  // shows.
  const Reply due = put_json(path("2024-03"), "{\"set\": [\"due\"], \"due\": \"2024-04-10\", \"assignee\": \"x\"}");
  ASSERT_EQ(due.status, 200) << due.body;
  EXPECT_EQ(due.json()["due"], "2024-04-10");
  EXPECT_EQ(due.json()["assignee"], nullptr);
  const std::string before = read_text(state_file());
  const Reply refused = put_json(path("2024-03"), "{\"set\": [\"assignee\", \"due\"], \"assignee\": \"x\"}");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json()["detail"], std::string(workspace::NO_ASSIGNEES));
  EXPECT_EQ(read_text(state_file()), before);
  // Clearing the assignee is accepted even where nobody can be assigned; only a name is refused.
  EXPECT_EQ(put_json(path("2024-03"), "{\"set\": [\"assignee\"], \"assignee\": null}").status, 200);
  EXPECT_EQ(put_json(path("2024-03"), "{\"set\": [\"due\"], \"due\": null}").json()["due"], nullptr);
  EXPECT_EQ(put_json(path("2024-13"), "{\"set\": [\"due\"]}").json()["detail"], "A month is written YYYY-MM.");
  // The same malformed month gives 404 here, so an unknown client is reported ahead of a bad
  // month.
  EXPECT_EQ(put_json("/api/workspace/clients/cl_abcd/months/2024-13", "{\"set\": [\"due\"]}").status, 404);
}

TEST_F(MonthRoutesTest, LockNeedsAnExportAndReopenNeedsAReason) {
  start();
  with_run();
  // A month with no records at all gets the same answer as one whose statement has not been
  // exported.
  EXPECT_EQ(post_json(path("1999-01", "/lock"), "").json()["detail"], std::string(workspace::LOCK_NEEDS_EXPORT));
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["detail"], std::string(workspace::LOCK_NEEDS_EXPORT));
  // An export of the run, not of the month, is enough: it counts for the statement the run filed
  // in month_.
  ASSERT_EQ(get("/api/runs/" + run_.run_id + "/export?fmt=csv&override=1").status, 200);

  const Reply locked = post_json(path(month_, "/lock"), "");
  ASSERT_EQ(locked.status, 200) << locked.body;
  EXPECT_EQ(locked.json()["locked"], true);
  // No account list was confirmed, so the copy taken at the lock is null. The frozen flag tells
  // this apart from a month that was never locked, where the copy is null as well but the flag is
  // false.
  EXPECT_EQ(locked.json()["expected_frozen"], true);
  EXPECT_EQ(locked.json()["expected_at_lock"], nullptr);
  std::vector<std::string> keys;
  // items() refers to the value it is called on, so the entry is held by name while the loop runs.
  // The keys are compared in stored order, which makes that order part of what the test fixes.
  const Json entry = locked.json()["log"][0];
  for (const auto& [key, value] : entry.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"action", "by", "at", "reason", "blocking"}));
  EXPECT_EQ(locked.json()["log"][0]["by"], "local");
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["detail"], "This month is already locked.");
  // The period lock now refuses the run's deletion.
  EXPECT_EQ(del("/api/runs/" + run_.run_id).status, 409);

  // The reason is trimmed before it is measured: "  ab  " leaves two characters and is refused, "
  // abc  " leaves three and is stored as "abc".
  EXPECT_EQ(post_json(path(month_, "/reopen"), "{\"reason\": \"  ab  \"}").status, 400);
  const Reply reopened = post_json(path(month_, "/reopen"), "{\"reason\": \"  abc  \"}");
  ASSERT_EQ(reopened.status, 200) << reopened.body;
  EXPECT_EQ(reopened.json()["log"][1]["reason"], "abc");
  EXPECT_FALSE(reopened.json()["log"][1].contains("blocking"));
  EXPECT_EQ(post_json(path(month_, "/reopen"), "{\"reason\": \"again\"}").json()["detail"], "This month is not locked.");
  // A month that was never locked is refused in the same way as one already reopened.
  EXPECT_EQ(post_json(path("2024-02", "/reopen"), "{\"reason\": \"never\"}").status, 409);
  // The earlier export still counts after a reopen, so no new one is needed. The log only grows:
  // lock, reopen and lock make three entries.
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["log"].size(), 3u);
}

TEST_F(MonthRoutesTest, ALockNeedsOneExportedStatementOrElseOneExportedDocument) {
  start();
  const readiness::Event exported{.kind = "export", .at = "2024-05-02T09:00:00", .fmt = "csv", .by = "local"};
  // Beside the golden run's March statement, files two more under a swept run,
  // the first with the event given.
  const auto two_more_in_march = [&](const std::string& client_id, const RunMeta& run,
                                  const std::optional<readiness::Event>& event) {
    for (int at = 1; at <= 2; ++at) {
      // Starts from a complete golden record and then replaces its identity and period. record_id
      // has to be the run id, a slash and the ref, and the same id is the key under "statements".
      readiness::StatementRecord record = readiness::StatementRecord::from_json(golden_record(client_id, run));
      record.run_id = SWEPT_RUN;
      record.ref = "document_" + std::to_string(at);
      record.record_id = std::string(SWEPT_RUN) + "/" + record.ref;
      record.period_start = "2024-03-01";
      record.period_end = "2024-03-31";
      // Drops whatever events the golden record brought along, so that the event passed in is the
      // only sign that a copy went out.
      record.events = {};
      if (at == 1 && event) record.events.push_back(*event);
      edit_periods(client_id, [&](Json& data) { data["statements"][record.record_id] = record.to_json(); });
    }
  };
  // Marks the stored records directly in the periods data. Only statements of the given month are
  // touched; if all of them are marked, the month has no statement left in play and its documents
  // decide about the lock.
  const auto set_aside_statements = [&](const std::string& client_id, const std::string& month) {
    edit_periods(client_id, [&](Json& data) {
      for (auto& [id, record] : data["statements"].items())
        if (readiness::StatementRecord::from_json(record).month() == month)
          record["set_aside"] = readiness::SetAside{.by = "local", .at = "t", .reason = "not ours"}.to_json();
    });
  };
  // Each row builds its own records and names the month to lock. detail is compared only when the
  // lock is refused, so the rows that succeed leave it empty.
  struct Case {
    std::string why;
    // Files the client's records; the month to lock.
    std::function<std::string(const std::string& client_id)> records;
    int status;
    std::string_view detail;
  };
  const std::vector<Case> cases = {
      {"statements all set aside, one exported document",
       [&](const std::string& client_id) {
         two_more_in_march(client_id, harvested_run(client_id), std::nullopt);
         set_aside_statements(client_id, "2024-03");
         // Two documents are filed in March and only document_2 gets the export event: one is
         // enough, but only because every statement of the month was set aside first.
         const RunMeta batch = harvested_batch(client_id, {"2024-03-15", "2024-03-20"});
         (void)ws().record_document_event("local", batch.run_id, std::vector<std::string>{"document_2"}, exported);
         return std::string("2024-03");
       },
       200, ""},
      {"one posted statement of three",
       [&](const std::string& client_id) {
         // A posting counts like an export. Three statements are in the month, the harvested one
         // and the two copies, and only the first copy carries the event.
         const readiness::Event posted{.kind = "post", .at = "t", .count = 4};
         two_more_in_march(client_id, harvested_run(client_id), posted);
         return std::string("2024-03");
       },
       200, ""},
      {"exported documents beside statements none of which went out",
       [&](const std::string& client_id) {
         two_more_in_march(client_id, harvested_run(client_id), std::nullopt);
         // Same exported document as evidence, but now the statements are still in play. They take
         // precedence, so the document's export does not open the way to a lock.
         const RunMeta batch = harvested_batch(client_id, {"2024-03-15"});
         (void)ws().record_document_event("local", batch.run_id, std::nullopt, exported);
         return std::string("2024-03");
       },
       409, workspace::LOCK_NEEDS_EXPORT},
      {"documents only, none exported",
       [&](const std::string& client_id) {
         (void)harvested_batch(client_id, {"2024-03-15"});
         return std::string("2024-03");
       },
       409, workspace::LOCK_NEEDS_DOCUMENT_EXPORT},
      {"the only exported document set aside",
       [&](const std::string& client_id) {
         // document_1 was exported but no longer counts once set aside; document_2 counts but was
         // not exported. Neither meets both conditions, so the lock is refused.
         const RunMeta batch = harvested_batch(client_id, {"2024-03-15", "2024-03-16"});
         (void)ws().record_document_event("local", batch.run_id, std::vector<std::string>{"document_1"}, exported);
         (void)ws().set_aside_documents(Principal{.id = "local"}, batch.run_id, {"document_1"},
                                        {.by = "local", .at = "t", .reason = "twice"});
         return std::string("2024-03");
       },
       409, workspace::LOCK_NEEDS_DOCUMENT_EXPORT},
      {"an empty month", [&](const std::string&) { return std::string("2024-03"); }, 409,
       workspace::LOCK_NEEDS_EXPORT},
  };
  int made = 0;
  for (const Case& c : cases) {
    // A new client for each case keeps the records of one from satisfying the next. It is stored
    // in client_id_ because path() and state_file() below read it from there.
    client_id_ = service_->clients().create("local", "Client " + std::to_string(++made)).id;
    const std::string month = c.records(client_id_);
    const Reply reply = post_json(path(month, "/lock"), "");
    EXPECT_EQ(reply.status, c.status) << c.why << ": " << reply.body;
    if (c.status == 200) {
      EXPECT_EQ(reply.json()["expected_frozen"], true) << c.why;
      EXPECT_EQ(reply.json()["expected_at_lock"], nullptr) << c.why;
    } else {
      EXPECT_EQ(reply.json()["detail"], std::string(c.detail)) << c.why;
      // A refused lock must not even create the state file, let alone leave an entry in it.
      EXPECT_FALSE(fs::exists(state_file())) << c.why;
    }
  }
}

TEST_F(MonthRoutesTest, ASecondLockFreezesTheListOfItsMoment) {
  start();
  with_run();
  ASSERT_EQ(get("/api/runs/" + run_.run_id + "/export?fmt=csv&override=1").status, 200);
  // Installed after the export and before the first lock, so the captured lines begin with that
  // lock.
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply first = post_json(path(month_, "/lock"), "");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.json()["expected_at_lock"], nullptr);
  ASSERT_EQ(post_json(path(month_, "/reopen"), "{\"reason\": \"late statement\"}").status, 200);
  // Confirmed while the month is open. The first lock had no list to copy, so only the second one
  // can pick this up.
  const Reply confirmed = put_json(client_path(client_id_, "/accounts"), "{\"accounts\": [{\"label\": \"Visa\"}]}");
  ASSERT_EQ(confirmed.status, 200) << confirmed.body;
  const Reply second = post_json(path(month_, "/lock"), "");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(second.json()["expected_at_lock"], confirmed.json()["confirmed"]);
  std::vector<std::string> actions;
  const Json log_entries = second.json()["log"];
  for (const Json& entry : log_entries) actions.push_back(entry["action"]);
  EXPECT_EQ(actions, (std::vector<std::string>{"lock", "reopen", "lock"}));
  EXPECT_EQ(second.json()["log"][1]["reason"], "late statement");
  // A later confirmation leaves the locked month's copy alone.
  ASSERT_EQ(put_json(client_path(client_id_, "/accounts"), "{\"accounts\": []}").status, 200);
  // The current list is empty by now, yet the entry still holds the one with Visa: the lock took a
  // copy, not a reference to the client's list.
  EXPECT_EQ(ws().month_state("local", client_id_, month_)["expected_at_lock"], confirmed.json()["confirmed"]);
  const auto locked_line = [](const Json& entry) {
    return "month_locked blocking=" + std::to_string(entry["blocking"].get<std::int64_t>());
  };
  // The whole list is compared, so an extra line would fail too. The five lines follow the order
  // of the calls: lock, reopen, one account confirmed, lock, none confirmed. The blocking counts
  // come from the log entries, which ties the two records of each lock together.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{locked_line(log_entries[0]), "month_reopened",
                                                   "expected_confirmed accounts=1", locked_line(log_entries[2]),
                                                   "expected_confirmed accounts=0"}));
}

// A second lock released what was held apart from the locked month before it answered
// "This month is already locked.": a statement and a receipt that arrived after the lock
// joined the month, its export and its pack, for good.
TEST_F(MonthRoutesTest, ALockOfAMonthAlreadyLockedChangesNothing) {
  start();
  client_id_ = service_->clients().create("local", "Acme").id;
  const RunMeta march = testing::finished_client_run(service_->runs(), client_id_, march_result());
  ws().harvest_run("local", march);
  const std::string month = "2024-03";
  ASSERT_EQ(get("/api/runs/" + march.run_id + "/export?fmt=csv&override=1").status, 200);
  ASSERT_EQ(post_json(path(month, "/lock"), "").status, 200);
  // Arrived after the lock: another card's statement and a receipt of the month.
  ws().harvest_run("local", testing::finished_client_run(service_->runs(), client_id_, other_march_result()));
  const RunMeta batch = harvested_batch(client_id_, {"2024-03-12"});

  const auto ids = [](const Json& records) {
    std::vector<std::string> found;
    for (const Json& record : records) found.push_back(record["record_id"]);
    return found;
  };
  // What the month shows, exports and packs.
  const auto month_end = [&] {
    const Reply detail = get(path(month));
    EXPECT_EQ(detail.status, 200) << detail.body;
    const Json shown = detail.json();
    const Reply exported = post_json(path(month, "/export?fmt=csv"), "");
    EXPECT_EQ(exported.status, 200) << exported.body;
    const ZipItems sheets = read_zip(exported.body);
    const Reply packed = get(path(month, "/pack"));
    EXPECT_EQ(packed.status, 200) << packed.body;
    const ZipItems pack = read_zip(packed.body);
    // The export's own events are left out: each export adds one.
    return Json{{"readiness", shown["readiness"]},
                {"records", ids(shown["records"])},
                {"documents", ids(shown["documents"])},
                {"held records", ids(shown["arrived_after_lock"]["records"])},
                {"held documents", ids(shown["arrived_after_lock"]["documents"])},
                {"log", shown["state"]["log"].size()},
                {"export", names_of(sheets)},
                {"manifest", entry(sheets, "manifest.txt")},
                {"pack", names_of(pack)},
                {"pack readiness", entry(pack, "readiness.txt")},
                {"pack chain", entry(pack, "chain.csv")},
                {"pack lock log", entry(pack, "lock_log.csv")}};
  };
  // Sets the starting point: the month counts one statement, while the later statement and the
  // receipt are listed as held. Without these checks the comparisons further down could pass with
  // nothing held at all.
  const Json before = month_end();
  ASSERT_EQ(before["held records"].size(), 1u) << before.dump(1);
  ASSERT_EQ(before["held documents"], Json::array({batch.run_id + "/document_1"})) << before.dump(1);
  ASSERT_EQ(before["records"].size(), 1u) << before.dump(1);
  EXPECT_EQ(before["manifest"], "Exported 1 reconciled statement(s) for 2024-03.\r\n");

  const auto stored = [&] {
    return std::vector<std::string>{read_text(client_file(client_id_, "periods.json")),
                                    read_text(client_file(client_id_, "workspace.json"))};
  };
  // Read after month_end() because its export writes events. For the same reason the files are
  // compared again before month_end() is called a second time; the other way round they would
  // differ through the test's own export.
  const std::vector<std::string> files = stored();
  const Reply again = post_json(path(month, "/lock"), "");
  EXPECT_EQ(again.status, 409) << again.body;
  EXPECT_EQ(again.json()["detail"], "This month is already locked.");
  EXPECT_EQ(stored(), files);
  EXPECT_EQ(month_end(), before);

  // Nor does it come to count later.
  stop();
  // Dropping the service and starting again makes it work from what is on disk, so a release that
  // was stored but not yet visible would show up now.
  service_.reset();
  start();
  EXPECT_EQ(month_end(), before);

  // A reopen brings them in.
  ASSERT_EQ(post_json(path(month, "/reopen"), R"({"reason": "late statement"})").status, 200);
  // The one counted statement and the one held make two. The receipt moves over from the held
  // documents, and the held list of records is empty.
  const Json reopened = month_end();
  EXPECT_EQ(reopened["records"].size(), 2u) << reopened.dump(1);
  EXPECT_EQ(reopened["documents"], before["held documents"]);
  EXPECT_TRUE(reopened["held records"].empty());
}

// Stands in for an edition that knows its members. The keys are the ids a request sends as
// assignee, as in "ana"; the principal is ignored, so everyone sees the same two.
class TwoMembers final : public workspace::Hooks {
 public:
  std::map<std::string, std::string> members(const Principal&) override { return {{"ana", "Ana"}, {"bo", "Bo"}}; }
};

TEST_F(MonthRoutesTest, AnAssigneeMustBeAMemberWhereTheHostedEditionListsThem) {
  settings_ = test_settings(folder_.path());
  // The hooks are handed over when a service is constructed, so this test builds its own instead
  // of using the fixture's. Setting port_ below points the request helpers at it.
  Service own(settings_, ServiceOptions{.engine = golden_engine, .workspace_hooks = std::make_shared<TwoMembers>()});
  client_id_ = own.clients().create("local", "Acme").id;
  port_ = own.bind("127.0.0.1", 0);
  std::thread serving([&own] { own.serve(); });
  // serve() runs on the other thread, so requests have to wait until it is up. The wait ends after
  // at most 500 rounds of 10 ms, about five seconds.
  for (int wait = 0; wait < 500 && !own.is_serving(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const Reply member = put_json(path("2024-03"), "{\"set\": [\"assignee\"], \"assignee\": \"ana\"}");
  const Reply stranger =
      put_json(path("2024-03"), "{\"set\": [\"assignee\", \"due\"], \"assignee\": \"cy\", \"due\": \"2024-04-10\"}");
  // Read before the third request, which sets a due date of its own and would hide whether the
  // refused one had stored anything.
  const Json after_stranger = own.workspace().month_state("local", client_id_, "2024-03");
  // A field "set" does not name keeps its value, whatever the body holds.
  const Reply due_only =
      put_json(path("2024-03"), "{\"set\": [\"due\"], \"assignee\": \"bo\", \"due\": \"2024-04-12\"}");
  // Answers are only collected up to here and checked after the join. A failed ASSERT before it
  // would return with the thread still joinable, and destroying such a std::thread ends the whole
  // program.
  own.stop();
  serving.join();
  EXPECT_EQ(member.status, 200) << member.body;
  EXPECT_EQ(member.json()["assignee"], "ana");
  EXPECT_EQ(stranger.status, 400);
  EXPECT_EQ(stranger.json()["detail"], std::string(workspace::NOT_A_MEMBER));
  // The refused request also held a valid due date. It was not stored either, so one bad field
  // rejects the whole change.
  EXPECT_EQ(after_stranger["due"], nullptr);
  EXPECT_EQ(due_only.json()["assignee"], "ana");
  EXPECT_EQ(due_only.json()["due"], "2024-04-12");
}

}  // namespace
}  // namespace cw::service_test
