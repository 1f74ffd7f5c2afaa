// The period lock over a real service: changes to a locked month's runs and
// postings are refused before their routes run, exports and postings that
// succeeded are recorded, and a deleted run takes its records with it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "app/service/http_error.h"
#include "app/workspace/api.h"
#include "app/workspace/mount.h"
#include "engine/core/date.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/client_runs.h"
#include "tests/app/workspace/workspace_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

using workspace::LOCK_DAMAGED;
using workspace::LOCKED;
using workspace::POSTING_UNDER_WAY;

std::string detail(const std::string& sentence) { return dumps(Json{{"detail", sentence}}); }

class LockServiceTest : public ServiceFixture {
 protected:
  // This is the workspace the service itself uses, so direct changes and HTTP requests act on the
  // same state.
  workspace::Workspace& ws() { return service_->workspace(); }
  RunMeta run_of(const std::string& client_id) {
    const RunMeta meta = testing::finished_client_run(service_->runs(), client_id, golden_result());
    // Filing the records here matters: until the run is harvested, events() has no statements to
    // list.
    ws().harvest_run("local", meta);
    return meta;
  }
  // Writes the flag straight into the month's entry and so skips the lock route with its refusals,
  // such as the one for a posting under way.
  void set_lock(const std::string& client_id, const std::string& month, bool locked) {
    (void)ws().update_month("local", client_id, month, [locked](Json& entry) { entry["locked"] = locked; });
  }
  // Each record's events as "kind/fmt", by statement reference.
  std::map<std::string, std::vector<std::string>> events(const std::string& client_id) {
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& record : ws().statements("local", client_id)) {
      // Looking up the reference creates its entry, so a statement without events still appears,
      // with an empty list. Tests depend on that to collect references and to see that nothing was
      // recorded.
      auto& list = found[record.ref];
      // Gives "export/csv", or "post/qbxml/3" when the event carries a count.
      for (const auto& event : record.events)
        list.push_back(event.kind + "/" + event.fmt.value_or("") +
                       (event.count ? "/" + std::to_string(*event.count) : std::string()));
    }
    return found;
  }
  Reply head(const std::string& path) { return from_result(client().Head(path.c_str())); }
  Reply post_json(const std::string& path, const std::string& body) {
    return from_result(client().Post(path.c_str(), body, "application/json"));
  }
};

TEST_F(LockServiceTest, ALockedMonthRefusesChangesWhileExportsAreRecorded) {
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  const RunMeta run = run_of(a);
  const std::set<std::string> months = ws().run_months("local", run.run_id);
  ASSERT_FALSE(months.empty());
  // The references come out sorted, because events() returns a std::map. Two are needed below, to
  // show that an export of one statement leaves the others alone.
  const std::vector<std::string> refs = [&] {
    std::vector<std::string> found;
    for (const auto& [ref, list] : events(a)) found.push_back(ref);
    return found;
  }();
  ASSERT_GE(refs.size(), 2u);
  // Locking one of the run's months is enough to refuse changes to the run.
  set_lock(a, *months.begin(), true);
  const fs::path codes = settings_.data_dir / "runs" / run.run_id / "codes.json";
  // No value stands for a missing file, so a refused write that created an empty file would still
  // show up as a difference.
  const auto codes_text = [&]() -> std::optional<std::string> {
    return fs::exists(codes) ? std::optional(read_text(codes)) : std::nullopt;
  };
  const std::optional<std::string> codes_before = codes_text();

  const std::string base = "/api/runs/" + run.run_id;
  const std::string heads = "{\"statement\": \"" + refs[0] + "\", \"codes\": {\"0\": \"Travel\"}}";
  const Reply put_codes = put_json(base + "/codes", heads);
  EXPECT_EQ(put_codes.status, 409);
  EXPECT_EQ(put_codes.body, detail(std::string(LOCKED)));
  // A query is no part of the path the lock is judged by.
  EXPECT_EQ(put_json(base + "/codes?statement=" + refs[0], heads).status, 409);
  // The status alone would not prove it: the stored codes have to be the same after both refusals.
  EXPECT_EQ(codes_text(), codes_before);
  EXPECT_EQ(del(base).status, 409);

  // An export is never refused; the last "fmt" and the last "statement" count.
  const Reply exported = get(base + "/export?override=1&fmt=qbo&fmt=csv");
  ASSERT_EQ(exported.status, 200) << exported.body;
  ASSERT_EQ(get(base + "/export?fmt=csv&statement=" + refs[0] + "&statement=" + refs[1]).status, 200);
  (void)get(base + "/export?fmt=certificate");
  (void)get(base + "/export?fmt=");
  (void)head(base + "/export?fmt=csv");
  // The first export covers the whole run and gives each statement one event. The second counts
  // for refs[1] only, its last "statement", which makes two there. The certificate, the empty
  // format and the HEAD request add none.
  for (const auto& [ref, list] : events(a)) {
    const std::vector<std::string> expected =
        ref == refs[1] ? std::vector<std::string>{"export/csv", "export/csv"} : std::vector<std::string>{"export/csv"};
    EXPECT_EQ(list, expected) << ref;
  }

  // The run's present client is opened again, so only the lock of the client it would move to can
  // cause the next refusal.
  set_lock(a, *months.begin(), false);
  const std::string b = service_->clients().create("local", "Bolt").id;
  // This locks the run's latest month, where the first check used the earliest.
  set_lock(b, *months.rbegin(), true);
  const Reply moved = put_json(base + "/client", "{\"client_id\": \"" + b + "\"}");
  EXPECT_EQ(moved.status, 409);
  EXPECT_EQ(moved.body, detail(std::string(LOCKED)));
  EXPECT_NE(put_json(base + "/client", "{\"client_id\": \"" + a + "\"}").status, 409);
  // A client id that is no string names nobody whose lock could be checked, so the request goes on
  // to the route.
  EXPECT_NE(put_json(base + "/client", "{\"client_id\": 5}").status, 409);
  // A client the store refuses cannot be locked: the route answers for itself.
  EXPECT_NE(put_json(base + "/client", "{\"client_id\": \"cl_abcd\"}").status, 409);

  // The same request got 409 while the month was locked; now it succeeds and takes the records and
  // the index entry along.
  EXPECT_EQ(del(base).status, 204);
  EXPECT_TRUE(ws().statements("local", a).empty());
  EXPECT_FALSE(ws().index("local").contains(workspace::run_key(run.run_id)));
}

TEST_F(LockServiceTest, APostingOfALockedMonthIsRefusedAndOneThatPostedIsRecorded) {
  auto answer = std::make_shared<std::string>("{\"posted\": 3, \"stopped_at\": null}");
  before_serve_ = [answer](Service& service) {
    Router routes;
    routes.add({"POST"}, "/api/quickbooks/post", [answer](RequestContext& context) {
      (void)read_body(context);
      context.response.status = 200;
      context.response.set_content(*answer, "application/json");
    });
    // Placed ahead of the service's own routes, so this handler answers the posting path.
    service.prepend_routes(std::move(routes));
  };
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  const RunMeta run = run_of(a);
  const auto records = ws().statements("local", a);
  ASSERT_FALSE(records.empty());
  const std::string ref = records.front().ref;
  // Asks for the months of this one statement, since a posting is judged by the statement it names
  // and not by the whole run.
  const auto months = ws().run_months("local", run.run_id, std::vector<std::string>{ref});
  ASSERT_FALSE(months.empty());
  const std::string body = "{\"run_id\": \"" + run.run_id + "\", \"statement\": \"" + ref + "\", \"token\": \"t\"}";

  set_lock(a, *months.begin(), true);
  const Reply refused = post_json("/api/quickbooks/post", body);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, detail(std::string(LOCKED)));
  // A run the caller does not have is the posting route's to answer.
  EXPECT_EQ(post_json("/api/quickbooks/post", "{\"run_id\": \"20990101000000-0000abcd\", \"statement\": \"" + ref +
                                                  "\"}").status,
            200);

  set_lock(a, *months.begin(), false);
  ASSERT_EQ(post_json("/api/quickbooks/post", body).status, 200);
  // None of these records an event: zero posted, no count, a count written as a fraction and a
  // boolean. Only the earlier reply with the whole number 3 does.
  for (const std::string reply : {"{\"posted\": 0}", "{}", "{\"posted\": 3.0}", "{\"posted\": true}"}) {
    *answer = reply;
    ASSERT_EQ(post_json("/api/quickbooks/post", body).status, 200);
  }
  // Exactly one event is left after five accepted postings of this statement, and the other
  // statements have none.
  for (const auto& [record_ref, list] : events(a)) {
    EXPECT_EQ(list, record_ref == ref ? std::vector<std::string>{"post/qbxml/3"} : std::vector<std::string>{})
        << record_ref;
  }
}

// A posting route that answers three posted, and waits to answer until let go.
struct HeldPost {
  // Guards the flags the handler and the test thread share.
  std::mutex lock;
  std::condition_variable changed;
  // Set before the service starts; when false, the route answers at once.
  bool held = false;
  bool entered = false;
  bool let_go = false;
  // The handler keeps a pointer to this object, which therefore has to outlive the requests it
  // serves.
  void install(std::function<void(Service&)>& before_serve) {
    before_serve = [this](Service& service) {
      Router routes;
      routes.add({"POST"}, "/api/quickbooks/post", [this](RequestContext& context) {
        (void)read_body(context);
        {
          // Waiting on the condition gives the lock up, which is what lets release() get in and
          // set its flag.
          std::unique_lock hold(lock);
          entered = true;
          changed.notify_all();
          // Bounded: a test that fails never leaves the service waiting.
          if (held) changed.wait_for(hold, std::chrono::seconds(30), [this] { return let_go; });
        }
        context.response.status = 200;
        context.response.set_content("{\"posted\": 3, \"stopped_at\": null}", "application/json");
      });
      service.prepend_routes(std::move(routes));
    };
  }
  // Returns false if no request reaches the route within 30 seconds, so a test can fail instead of
  // hanging.
  bool wait_entered() {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(30), [this] { return entered; });
  }
  void release() {
    std::lock_guard hold(lock);
    // The flag is not reset, so later postings pass without waiting.
    let_go = true;
    changed.notify_all();
  }
};

TEST_F(LockServiceTest, APostIsRefusedWhenAMonthAnyOfItsRowsFallsInIsLocked) {
  HeldPost route;
  route.install(before_serve_);
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  // A card statement of 15 January to 14 February 2024: it counts in February,
  // its first rows are dated in January.
  const RunMeta run = testing::finished_client_run(service_->runs(), a, workspace_test::two_statement_result());
  ws().harvest_run("local", run);
  const Statement statement = from_wire(*service_->runs().result(run)).statements.front();
  const std::string body = dumps(Json{{"run_id", run.run_id}, {"statement", statement.ref}, {"token", "t"}});
  const struct {
    const char* locked;
    // The statement counts in February, yet a lock on January refuses it too because some of its
    // rows are dated there. April holds none of its rows, so that lock does not matter.
    int status;
  } cases[] = {{"2024-01", 409}, {"2024-02", 409}, {"2024-04", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked);
    set_lock(a, c.locked, true);
    const Reply reply = post_json("/api/quickbooks/post", body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 409) EXPECT_EQ(reply.body, detail(std::string(LOCKED)));
    // Opened again so that each case has a single locked month.
    set_lock(a, c.locked, false);
  }
}

TEST_F(LockServiceTest, AMonthIsNotLockedWhileAPostIntoItIsUnderWay) {
  HeldPost route;
  route.held = true;
  route.install(before_serve_);
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  const RunMeta run = run_of(a);
  const std::string ref = ws().statements("local", a).front().ref;
  const std::string month = *ws().run_months("local", run.run_id, std::vector<std::string>{ref}).begin();
  // Recorded first, so that the order of the events can be checked once the posting has ended.
  ASSERT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&statement=" + ref).status, 200);
  const std::string lock_path = "/api/workspace/clients/" + a + "/months/" + month + "/lock";

  Reply posted;
  // The posting needs its own thread because it does not return until release() is called.
  std::thread poster([&] {
    posted = post_json("/api/quickbooks/post",
                       dumps(Json{{"run_id", run.run_id}, {"statement", ref}, {"token", "t"}}));
  });
  // The lock is tried only once the route has been entered, by which time the posting has passed
  // the guard and counts as under way.
  const bool entered = route.wait_entered();
  const Reply refused = entered ? post_json(lock_path, "") : Reply{};
  route.release();
  // Release and join come before the first ASSERT. A failed ASSERT leaves the function, and
  // destroying a thread that is still joinable ends the whole program. The join also makes it
  // correct to read posted afterwards.
  poster.join();
  ASSERT_TRUE(entered);
  EXPECT_EQ(refused.status, 409) << refused.body;
  EXPECT_EQ(refused.json()["detail"], POSTING_UNDER_WAY);
  ASSERT_EQ(posted.status, 200) << posted.body;

  // Once the post ended, its event is in the month and the month locks after it.
  const Reply locked = post_json(lock_path, "");
  ASSERT_EQ(locked.status, 200) << locked.body;
  EXPECT_EQ(events(a)[ref], (std::vector<std::string>{"export/csv", "post/qbxml/3"}));
  // Two attempts to lock left one log entry, so the refused one wrote none.
  EXPECT_EQ(ws().month_state("local", a, month)["log"].size(), 1u);
  // The month is locked now, so the posting that went through before is refused.
  EXPECT_EQ(post_json("/api/quickbooks/post", dumps(Json{{"run_id", run.run_id}, {"statement", ref}, {"token", "t"}}))
                .status,
            409);
}

TEST_F(LockServiceTest, ARowsCodeIsGuardedByTheRowsOwnMonth) {
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  // A card statement of 15 January to 14 February 2024 and the next one: both
  // count in February and March, their rows fall in January too.
  const RunMeta run =
      testing::finished_client_run(service_->runs(), a, workspace_test::two_statement_result());
  ws().harvest_run("local", run);
  const Statement statement = from_wire(*service_->runs().result(run)).statements.front();
  // Each ends up holding the index of the last row dated in its month, written as the codes file
  // writes its keys.
  std::string january;
  std::string february;
  Json every = Json::object();
  for (const Row& row : statement.rows) {
    ASSERT_TRUE(row.date);
    (iso_month(*row.date) == "2024-01" ? january : february) = std::to_string(row.index);
    // Every row gets the same account, so a case that alters one row differs from the stored set
    // in that row alone.
    every[std::to_string(row.index)] = Json{{"account", "Travel"}};
  }
  ASSERT_FALSE(january.empty());
  ASSERT_FALSE(february.empty());
  const std::string path = "/api/runs/" + run.run_id + "/codes";
  // Builds a PUT body that replaces the statement's whole set; rows, below, builds a PATCH body
  // that names single rows.
  const auto whole = [&](const Json& codes) { return dumps(Json{{"statement", statement.ref}, {"codes", codes}}); };
  const auto rows = [&](const Json& set, const Json& clear) {
    return dumps(Json{{"statement", statement.ref}, {"set", set}, {"clear", clear}});
  };
  const auto patch = [&](const std::string& body) {
    return from_result(client().Patch(path.c_str(), body, "application/json"));
  };
  // The codes have to be stored before January is locked, as this request changes January rows
  // itself.
  ASSERT_EQ(put_json(path, whole(every)).status, 200);
  set_lock(a, "2024-01", true);

  Json january_changed = every;
  january_changed[january] = Json{{"account", "Meals"}};
  Json february_changed = every;
  february_changed[february] = Json{{"account", "Meals"}};
  // The cases run in order against one stored set, and a refused one leaves it as it was. What
  // decides is whether a January row would change, not whether the body mentions one: resending
  // Travel for it is accepted.
  const struct {
    const char* why;
    bool replace;
    std::string body;
    int status;
  } cases[] = {
      {"an empty whole set clears January's rows", true, whole(Json::object()), 409},
      {"a whole set that changes a January row", true, whole(january_changed), 409},
      {"a whole set that leaves January as it is", true, whole(february_changed), 200},
      {"clearing a January row", false, rows(Json::object(), Json::array({january})), 409},
      {"a January row named with a leading zero", false, rows(Json{{"0" + january, {{"account", "Rent"}}}}, Json::array()), 409},
      {"a January row set to the code it holds", false, rows(Json{{january, {{"account", "Travel"}}}}, Json::array()), 200},
      {"a February row", false, rows(Json{{february, {{"account", "Rent"}}}}, Json::array()), 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = c.replace ? put_json(path, c.body) : patch(c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 409) EXPECT_EQ(reply.body, detail(std::string(LOCKED)));
  }
  const Json stored = parse_json(read_text(settings_.data_dir / "runs" / run.run_id / "codes.json"));
  EXPECT_EQ(stored["statements"][statement.ref][january]["account"], "Travel");
  // The third case stored Meals for this row and the last one replaced it with Rent, while January
  // kept Travel through every attempt.
  EXPECT_EQ(stored["statements"][statement.ref][february]["account"], "Rent");
}

TEST_F(LockServiceTest, ALockThatCannotBeReadRefusesTheChange) {
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  const RunMeta run = run_of(a);
  // Months that are no object, and a state file that does not read at all: neither
  // proves the month open.
  for (const auto& [stored, type] : std::vector<std::pair<std::string, std::string>>{
           {"{\"months\": []}", "InvalidValue"},
           {"[]", "DamagedStateFile"},
           {"{\"months\": {\"2024-01\": \"locked\"}}", "InvalidValue"}}) {
    SCOPED_TRACE(stored);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next request reads it.
    std::ofstream(service_->clients().root() / "local" / a / "workspace.json") << stored;
    testing::LogCapture log("cobblewhistle.workspace");
    // Statement "x" is not one of the run's, but the lock is checked before the route could say
    // so.
    const Reply codes = put_json("/api/runs/" + run.run_id + "/codes",
                                 "{\"statement\": \"x\", \"codes\": {\"0\": {\"account\": \"Travel\"}}}");
    EXPECT_EQ(codes.status, 409);
    EXPECT_EQ(codes.body, detail(std::string(LOCK_DAMAGED)));
    const Reply refused = del("/api/runs/" + run.run_id);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body, detail(std::string(LOCK_DAMAGED)));
    // One line for each of the two refused requests; the capture is made anew for each state.
    EXPECT_EQ(log.lines(), std::vector<std::string>(2, "lock_check_failed exception=" + type));
    EXPECT_TRUE(fs::exists(settings_.data_dir / "runs" / run.run_id));
  }
}

TEST_F(LockServiceTest, SharedHelpersOfTheWorkspaceRoutes) {
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  const workspace::Mounted mounted(*service_, settings_, ws());
  EXPECT_EQ(mounted.hooks(), nullptr);
  EXPECT_FALSE(mounted.members(LocalNoAuth::LOCAL));
  EXPECT_EQ(mounted.client_or_404(LocalNoAuth::LOCAL, a), "Acme");
  // An id the store refuses, a longer id that was never created, and a real client's id asked for
  // under an org shaped like a path. All three get the same 404 sentence, so the reply does not
  // tell which it was.
  for (const auto& [who, id] : std::vector<std::pair<Principal, std::string>>{
           {LocalNoAuth::LOCAL, "cl_abcd"},
           {LocalNoAuth::LOCAL, "cl_0123456789abcdef"},
           {Principal{.id = "local", .org = "../elsewhere"}, a}}) {
    try {
      (void)mounted.client_or_404(who, id);
      // Unlike FAIL, this records the failure and lets the remaining cases run.
      ADD_FAILURE() << id;
    } catch (const ApiError& error) {
      EXPECT_EQ(error.status(), 404);
      EXPECT_EQ(error.detail(), "That client does not exist.");
    }
  }

  const RunMeta run = run_of(a);
  const std::string month = *ws().run_months("local", run.run_id).begin();
  (void)ws().update_month("local", a, month, [](Json& entry) { entry["due"] = "2024-04-10"; });
  const Json cell = mounted.month_view(LocalNoAuth::LOCAL, ws().readiness("local", a, month));
  std::vector<std::string> keys;
  for (const auto& [key, value] : cell.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"month", "ready_to_close", "blocking", "sentence", "expects_anything",
                                            "locked", "assignee", "due", "statements", "uncoded"}));
  EXPECT_EQ(cell["due"], "2024-04-10");
  EXPECT_EQ(cell["assignee"], nullptr);
  keys.clear();
  for (const auto& [key, value] : cell["statements"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"expected", "received", "reconciled", "statements"}));
  EXPECT_EQ(cell["statements"]["expected"], nullptr);

  readiness::StatementRecord record = ws().statements("local", a).front();
  // A posting alone makes the record count as exported, without any export event. The changes are
  // made to a copy in memory and are not stored.
  record.events = {readiness::Event{.kind = "post", .at = "2024-04-01T10:00:00", .fmt = "qbxml", .count = 3}};
  // Without a period end there is no month to file under, so the field below is null.
  record.period_end = std::nullopt;
  const Json entry = workspace::record_json(record, false);
  EXPECT_EQ(entry["exported"], true);
  EXPECT_EQ(entry["month"], nullptr);
  EXPECT_EQ(entry["run_kept"], false);
  // First and last key are checked because the order of the fields is part of the reply.
  EXPECT_EQ(entry.begin().key(), "record_id");
  EXPECT_EQ(std::prev(entry.end()).key(), "run_kept");
}

// A layer the service holds ahead of the workspace's sees the lock's refusals.
class Watching final : public RequestLayer {
 public:
  void handle(RequestContext& context, const NextLayer& next) override {
    // Going inward first means the status noted afterwards is the final one, including a refusal
    // from a layer further in.
    next(context);
    statuses.push_back(context.response.status);
  }
  std::vector<int> statuses;
};

TEST_F(LockServiceTest, TheLockIsTheInnermostLayerAndIsMountedOnlyBeforeServing) {
  auto watching = std::make_shared<Watching>();
  {
    settings_ = test_settings(folder_.path() / "own");
    Service own(settings_, ServiceOptions{.engine = golden_engine, .layers = {watching}});
    const std::string a = own.clients().create("local", "Acme").id;
    // No files are needed: the result is saved directly below.
    const std::vector<Upload> uploads = {};
    RunMeta meta = own.runs().create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    own.runs().save_result(meta, golden_result());
    // Client and status are both stored before the harvest, which files nothing for a run without
    // a client or one still processing.
    own.runs().save_extra(meta, "client", dumps(Json{{"client_id", a}}));
    meta.status = std::string(STATUS_DONE);
    own.runs().update(meta);
    own.workspace().harvest_run("local", meta);
    const auto months = own.workspace().run_months("local", meta.run_id);
    ASSERT_FALSE(months.empty());
    (void)own.workspace().update_month("local", a, *months.begin(), [](Json& entry) { entry["locked"] = true; });
    // Port 0 lets the system choose a free one; storing it in port_ points the fixture's requests
    // at this service.
    port_ = own.bind("127.0.0.1", 0);
    std::thread serving([&own] { own.serve(); });
    // Polls for up to five seconds, 500 waits of 10 milliseconds, since serving starts on another
    // thread.
    for (int wait = 0; wait < 500 && !own.is_serving(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Reply refused = del("/api/runs/" + meta.run_id);
    own.stop();
    serving.join();
    EXPECT_EQ(refused.status, 409);
    // One request, one status: the outer layer was passed through and saw the lock's 409 on the
    // way back.
    EXPECT_EQ(watching->statuses, std::vector<int>{409});
  }
  start();
  // The service is serving: the chain is fixed.
  EXPECT_THROW(service_->add_layer(watching), std::logic_error);
  try {
    // Mounting adds the lock as a layer, so it is refused for the same reason, with its own
    // exception and message.
    workspace::mount(*service_, settings_, service_->workspace());
    FAIL() << "mounted after serving";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the workspace must be mounted before the app starts");
  }
}

}  // namespace
}  // namespace cw::service_test
