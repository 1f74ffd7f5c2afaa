// The inbox routes over a real desktop service: the upload's refusals, the list and
// its filters, route choice, retry and delete. Items are stored straight into the
// service's intake store where a test needs them in a state of its own; the worker
// only sees arrivals that are submitted.
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

#include "app/intake/recovery.h"
#include "app/intake/routes/mount.h"
#include "app/service/http_error.h"
#include "app/intake/status.h"
#include "app/intake/store.h"
#include "tests/app/intake/intake_log.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::service_test {
namespace {

// Requests travel over HTTP to a running service, while the tests reach behind it into the same
// intake store to put items into chosen states. Stored items stay as they are until a route
// submits them, so the worker cannot disturb a prepared state. Runs the inbox starts stop at a
// gate in the engine step, which keeps them unfinished for as long as a test needs. The last
// fixture mounts the same routes again with recording hooks in front, to show where each hook is
// called and what it can refuse or hide.
constexpr const char* kNotRead = "The request could not be read. Check it and try again.";
constexpr const char* kGone = "That file is no longer in the inbox.";
// 209 bytes that open with a PDF header but hold no readable document, enough for tests that need
// an accepted file and no result from it.
const std::string kPdf = "%PDF-1.7\n" + std::string(200, 'p');

// Turns a string into a pull stream: each call removes and returns up to max_bytes, and an empty
// piece means the end. The remaining bytes sit behind a shared pointer so that copies of the
// stream continue from one position.
ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

// An engine step that answers the golden run once the test opens it, so a run the
// inbox made stays "processing" until then.
class EngineGate {
 public:
  // The returned step captures this gate by pointer, so the gate must outlive the service that
  // runs it. The lock is still held while the golden result is made, so steps pass the gate one at
  // a time.
  EngineStep step() {
    return [this](const std::vector<InputDocument>& inputs, const Bytes& key, const PageListener& on_page) {
      std::unique_lock hold(mutex_);
      // The predicate is tested before sleeping, so a run that arrives after the opening goes
      // straight through, and a spurious wake-up goes back to waiting.
      opened_.wait(hold, [this] { return open_; });
      return golden_engine(inputs, key, on_page);
    };
  }
  // Opens for good: nothing sets the flag back, so runs that come later are not held. Calling it
  // again is harmless.
  void open() {
    {
      // Setting the flag under the mutex closes the gap between a waiter's test of it and its
      // sleep, in which the notification would otherwise be lost.
      std::lock_guard hold(mutex_);
      open_ = true;
    }
    // Several runs may be waiting, so all are woken. The lock is released first, so they need not
    // block on it straight away.
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Shared ground for the route tests: a service with a small run limit and a closed engine gate,
// helpers that place items in the store directly, and senders for well-formed and deliberately odd
// requests.
class IntakeRoutes : public ServiceFixture {
 protected:
  void SetUp() override {
    // A run limit of 1 MiB (1,048,576 bytes) brings the upload limit down with it, so the size
    // test can use a small figure.
    start([](Settings& settings) { settings.max_run_bytes = 1 << 20; }, gate_.step());
  }
  void TearDown() override {
    // Must come before the base teardown: a run still waiting at the gate would otherwise hold its
    // thread while the service is being taken down.
    gate_.open();
    ServiceFixture::TearDown();
  }

  intake::LocalIntakeStore& store() { return service_->intake_store(); }
  // An item stored for `tenant` and never submitted.
  intake::IntakeItem stored(const std::string& name, const std::string& bytes, std::optional<std::string> client = {},
                            const std::string& tenant = "local") {
    // Each call makes a new arrival id, so two items stored this way do not belong to one arrival.
    // The tenant also serves as the owner.
    return store().add(intake::NewItem{.tenant = tenant, .owner = tenant, .arrival_id = intake::new_arrival_id(),
                                       .client_id = std::move(client)},
                       intake::Offered{.name = name, .stream = bytes_of(bytes)}, intake::DEFAULT_MAX_FILE,
                       intake::BASE_KINDS);
  }
  // Works on its own copy and returns it as stored. Callers keep the returned item, since the one
  // they passed in still has the earlier state.
  intake::IntakeItem in_state(intake::IntakeItem item, intake::State state) {
    item.state = std::string(intake::state_name(state));
    store().update(item);
    return item;
  }
  // An item dispatched into a finished run of the golden result, as its file_id.
  intake::IntakeItem dispatched(std::optional<std::string> client, std::string content_key,
                                const std::string& file_id = "document_2") {
    // Builds the run by hand instead of going through the worker and the gate, so the item has its
    // result at once.
    Upload upload{.name = "a.pdf", .stream = bytes_of(kPdf), .extension = ".pdf"};
    RunMeta meta = service_->runs().create("local", std::span<const Upload>(&upload, 1), 1 << 20, 1 << 20);
    // The result is saved before the status says done, so the run is not marked finished while it
    // has nothing to show.
    service_->runs().save_result(meta, golden_result());
    meta.status = std::string(STATUS_DONE);
    service_->runs().update(meta);
    intake::IntakeItem item = stored("s.pdf", kPdf, std::move(client));
    item.state = "dispatched";
    // The caller picks the content key: items given equal keys stand for the same bytes, whatever
    // was really stored.
    item.content_key = std::move(content_key);
    // The single attempt links the item to its run, and file_id says which file of the golden
    // result is this item's.
    item.attempts = {intake::Attempt{.n = 1, .route = "statement", .source = "engine", .at = intake::utc_now(),
                                     .target = "runs", .run_id = meta.run_id, .file_id = file_id}};
    store().update(item);
    return item;
  }
  Reply post_form(const std::string& path, const std::vector<Part>& parts) const {
    return from_result(client().Post(path.c_str(), form(parts)));
  }
  Reply post_json(const std::string& path, const std::string& body) const {
    return from_result(client().Post(path.c_str(), body, "application/json"));
  }
  // Writes the request text directly, so a test can leave out the length or state one that no body
  // follows. Host and Origin are the service's own, so the refusal comes from the layer under test
  // and not from the guard in front of it.
  Reply send(const std::string& request_line, const std::vector<std::string>& lines, const std::string& body = {}) {
    std::string text = request_line + "\r\nHost: " + host() + "\r\nOrigin: " + origin() + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return raw_request(port_, text + "Connection: close\r\n\r\n" + body);
  }
  std::string client_id() { return service_->clients().create("local", "Maple Plumbing").id; }
  // Takes the query with its question mark, or an empty string for the whole inbox. The ids come
  // back sorted, so an expected list of several must be sorted as well.
  std::vector<std::string> listed(const std::string& query) {
    const Reply reply = get("/api/intake" + query);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const Json answer = reply.json();
    // The list of statuses must be the same whatever the filter, even when no item matches.
    EXPECT_EQ(answer["statuses"], Json::parse(R"(["reading","needs_you","ready","exported","quarantined","duplicate"])"));
    std::vector<std::string> ids;
    for (const Json& view : answer["items"]) ids.push_back(view["item_id"]);
    // Items stored within one second list in the order of their random ids.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Waits until the worker has read every arrival submitted before this one.
  void drain_worker() {
    // The marker is a PDF because the worker must be given it: an upload whose files are all
    // refused is not submitted. Once the marker has left its passing states, arrivals queued ahead
    // of it have been read, provided the worker takes them in order.
    const Reply reply = post_form("/api/intake", {{"files", kPdf, "marker.pdf"}});
    ASSERT_EQ(reply.status, 201);
    const std::string marker = reply.json()["items"][0]["item_id"];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto now = store().read(marker);
      if (now && !now->is(intake::State::received) && !now->is(intake::State::processing)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A timeout fails the test here but only leaves this helper; the calling test goes on.
    FAIL() << "the worker did not finish";
  }

  // Handed to the service by address in SetUp. It is destroyed before the base fixture's members,
  // so the service must be finished with it by the end of TearDown.
  EngineGate gate_;
};

TEST_F(IntakeRoutes, UploadRefusalsStoreNothing) {
  const std::string known = client_id();
  const std::string deleted = client_id();
  // The id keeps its valid form after the deletion, so it passes the format check and is refused
  // by the lookup: 404 where a malformed id gets 400.
  ASSERT_EQ(service_->clients().delete_client("local", deleted), clients::Deleted::whole);
  struct Case {
    const char* why;
    std::vector<Part> parts;
    int status;
    std::string detail;
  };
  // A valid file in the cases below leaves the other field as the one thing wrong.
  const Part file{"files", kPdf, "a.pdf"};
  // Length and form are refused with different words. A client id is "cl_" and 16 digits, 19
  // characters: with 15 digits it is told to choose from the list, while with 17 it is over the
  // length and the request counts as unreadable. In the same way "CA" gets the currency message
  // but " CAD", at four characters, does not.
  const std::vector<Case> cases = {
      {"no files part", {{"currency", "CAD"}}, 400, kNotRead},
      {"lower-case currency", {file, {"currency", "cad"}}, 400, "A currency must be a three-letter code, such as CAD."},
      {"two letters", {file, {"currency", "CA"}}, 400, "A currency must be a three-letter code, such as CAD."},
      {"a blank then CAD is four characters as sent", {file, {"currency", " CAD"}}, 400, kNotRead},
      {"a client id in capitals", {file, {"client_id", "CL_0123456789abcdef"}}, 400, "Choose a client from the list."},
      {"fifteen digits", {file, {"client_id", "cl_0123456789abcde"}}, 400, "Choose a client from the list."},
      {"a client id over its length", {file, {"client_id", "cl_0123456789abcdef0"}}, 400, kNotRead},
      {"a deleted client", {file, {"client_id", deleted}}, 404, "That client no longer exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = post_form("/api/intake", c.parts);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    // Comparing the whole object also shows that the error carries nothing besides its detail.
    EXPECT_EQ(reply.json(), Json({{"detail", c.detail}}));
  }
  // The body-size layer: a body over the upload limit, and one without a stated length.
  const Reply over = send("POST /api/intake HTTP/1.1", {"Content-Length: " + std::to_string((2 << 20) + 1),
                                                        "Content-Type: multipart/form-data; boundary=x"});
  EXPECT_EQ(over.status, 413);
  const Reply unstated = send("POST /api/intake HTTP/1.1", {"Transfer-Encoding: chunked"});
  EXPECT_EQ(unstated.status, 411);
  // Checked once after all the refusals, so an item left behind by any of them would show up here.
  EXPECT_TRUE(store().items("local").empty());
  (void)known;
}

TEST_F(IntakeRoutes, AnUploadStoresEveryFileAsOneArrival) {
  const std::string known = client_id();
  // Created before the first upload, because the arrival lines of all four uploads are counted at
  // the end.
  testing::IntakeLog log;
  // An empty optional field counts as absent; a part without a file name is "file".
  const Reply reply = post_form("/api/intake", {{"files", kPdf, "a.pdf"},
                                                {"files", "PK\x03\x04 zip", "bundle.zip"},
                                                {"client_id", known},
                                                {"currency", "CAD"}});
  ASSERT_EQ(reply.status, 201) << reply.body;
  const Json answer = reply.json();
  EXPECT_EQ(answer.begin().key(), "arrival_id");
  ASSERT_EQ(answer["items"].size(), 2u);
  const Json& pdf = answer["items"][0];
  EXPECT_EQ(pdf["name"], "a.pdf");
  EXPECT_EQ(pdf["client_id"], known);
  EXPECT_EQ(pdf["currency_assertion"], "CAD");
  EXPECT_EQ(pdf["arrival_id"], answer["arrival_id"]);
  EXPECT_FALSE(pdf.contains("_keys"));
  // A refused file does not fail the upload: it keeps its place in the answer and carries its own
  // reason.
  EXPECT_EQ(answer["items"][1]["reason"]["detail"], "archive_refused");

  const Reply unnamed = post_form("/api/intake", {{"files", kPdf, ""}, {"client_id", ""}, {"currency", ""}});
  ASSERT_EQ(unnamed.status, 201) << unnamed.body;
  EXPECT_EQ(unnamed.json()["items"][0]["name"], "file");
  EXPECT_TRUE(unnamed.json()["items"][0]["client_id"].is_null());
  EXPECT_TRUE(unnamed.json()["items"][0]["currency_assertion"].is_null());

  // Every file refused: 201, and the worker is never given the arrival.
  const Reply refused = post_form("/api/intake", {{"files", "PK\x03\x04", "x.zip"}, {"files", "MZ", "setup.exe"}});
  ASSERT_EQ(refused.status, 201);
  for (const Json& view : refused.json()["items"]) EXPECT_EQ(view["status"], "needs_you");
  // Without this wait the check for an empty arrival could pass merely because the worker had not
  // got that far.
  drain_worker();
  std::vector<std::string> arrivals;
  for (const std::string& line : log.lines()) {
    // The blank at the end of the prefix matters: it keeps the intake_arrival_done lines out of
    // this list.
    if (line.starts_with("info intake_arrival ")) arrivals.push_back(line);
    // What the worker logs for an arrival without a received item: it was never given one.
    EXPECT_NE(line, "info intake_arrival_done items=0 dispatched=0");
  }
  // Two files, the unnamed one, the two refused ones and the marker, in that order. Refused files
  // are part of the count.
  EXPECT_EQ(arrivals, (std::vector<std::string>{"info intake_arrival channel=upload items=2",
                                                "info intake_arrival channel=upload items=1",
                                                "info intake_arrival channel=upload items=2",
                                                "info intake_arrival channel=upload items=1"}));
}

TEST_F(IntakeRoutes, TheListFiltersAfterPairingTheWholeInbox) {
  const std::string known = client_id();
  // Five items are laid out: a refused one with a client, two without a client and one with a
  // client that share a content key, and one of another tenant.
  const intake::IntakeItem with_client = in_state(stored("a.pdf", kPdf, known), intake::State::refused);
  const intake::IntakeItem first = dispatched(std::nullopt, std::string(64, 'b'));
  const intake::IntakeItem second = dispatched(std::nullopt, std::string(64, 'b'));
  const intake::IntakeItem at_client = dispatched(known, std::string(64, 'b'));
  (void)stored("theirs.pdf", kPdf, std::nullopt, "another-firm");

  const std::vector<std::string> all = listed("");
  // The other tenant's file is the fifth item and must not be counted.
  EXPECT_EQ(all.size(), 4u);
  const auto sorted = [](std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  EXPECT_EQ(listed("?client=none"), sorted({second.item_id, first.item_id}));
  EXPECT_EQ(listed("?client=" + known), sorted({at_client.item_id, with_client.item_id}));
  EXPECT_TRUE(listed("?client=cl_ffffffffffffffff").empty());
  // The two without a client share their bytes; the client's copy pairs with neither.
  EXPECT_EQ(listed("?status=duplicate"), sorted({second.item_id, first.item_id}));
  // All three dispatched items have finished runs, but duplicate takes precedence over ready, so
  // the copy that pairs with nothing is left.
  EXPECT_EQ(listed("?status=ready"), std::vector<std::string>{at_client.item_id});
  // Without hooks no item has an assignee: "none" therefore matches the whole inbox and a name
  // matches nothing.
  EXPECT_EQ(listed("?assignee=none"), all);
  EXPECT_TRUE(listed("?assignee=x").empty());
  EXPECT_TRUE(listed("?channel=email").empty());
  EXPECT_EQ(listed("?arrival=" + first.arrival_id), std::vector<std::string>{first.item_id});
  // An unknown status is a bad request, not a filter that happens to match nothing.
  EXPECT_EQ(get("/api/intake?status=needs_you_and_more").status, 400);

  // The item route pairs within the item's client, as the list does.
  const Json one = get("/api/intake/" + first.item_id).json();
  EXPECT_EQ(one["status"], "duplicate");
  // The same bytes, after any statement key the golden run gives both.
  ASSERT_FALSE(one["duplicates"].empty());
  EXPECT_EQ(one["duplicates"].back(), Json::parse(R"({"key": "same_bytes", "partners": [")" + second.item_id +
                                                  R"("], "why": "the same file already came in for this client"})"));
  // Whatever key made the pair, the partner is the other item without a client, not the item
  // itself and not the client's copy.
  for (const Json& entry : one["duplicates"]) EXPECT_EQ(entry["partners"], Json::array({second.item_id}));
  EXPECT_FALSE(one.contains("_keys"));
}

TEST_F(IntakeRoutes, AnInboxOfTenThousandFilesListsEveryItemWithItsOwnRunsView) {
  // A list reads each run once for all its items: every item must still get the view of
  // its own run and file, as it reads when described alone.
  const auto finished_run = [this] {
    Upload upload{.name = "a.pdf", .stream = bytes_of(kPdf), .extension = ".pdf"};
    RunMeta meta = service_->runs().create("local", std::span<const Upload>(&upload, 1), 1 << 20, 1 << 20);
    service_->runs().save_result(meta, golden_result());
    meta.status = std::string(STATUS_DONE);
    service_->runs().update(meta);
    return meta.run_id;
  };
  // Two runs, so that a view taken from the wrong one has somewhere to come from.
  const std::vector<std::string> runs = {finished_run(), finished_run()};
  const std::string arrival = intake::new_arrival_id();
  std::vector<intake::IntakeItem> items;
  std::set<std::string> paired;
  for (int index = 0; index < 10'000; ++index) {
    // One file in ten goes into a run, which makes 1,000 dispatched items numbered by `sent` from
    // 0 to 999; the other 9,000 are refused.
    const bool into_run = index % 10 == 0;
    const int sent = index / 10;
    // Two files sent in a row share a client; one pair in fifty are the same bytes.
    char client[20];
    // Dividing by two gives neighbours the same client: sent 100 and 101 both get number 50. The
    // text is "cl_" and 16 hex digits, 19 characters, and the terminator fills the 20-byte buffer
    // exactly.
    std::snprintf(client, sizeof client, "cl_%016x", sent / 2);
    intake::IntakeItem item{.item_id = intake::new_item_id(),
                            .arrival_id = arrival,
                            .tenant = "local",
                            .owner = "local",
                            .client_id = into_run ? std::optional<std::string>(client) : std::nullopt,
                            .channel = "upload",
                            .received_at = intake::utc_now(),
                            .name = "file-" + std::to_string(index) + ".pdf",
                            .kind = std::nullopt,
                            .state = "refused",
                            .refusal = "type_not_accepted"};
    if (into_run) {
      item.state = "dispatched";
      item.refusal = std::nullopt;
      // Client numbers run from 0 to 499, and the ten that divide by 50 get a shared key. The
      // others get a key made from the index, so they share a client but not their bytes.
      const bool same_bytes = (sent / 2) % 50 == 0;
      item.content_key = same_bytes ? "bytes-" + std::to_string(sent / 2) : "bytes-of-" + std::to_string(index);
      if (same_bytes) paired.insert(item.item_id);
      // Neighbours differ in both run and file: sent 100 reads document_2 of the first run, sent
      // 101 reads document_3 of the second. A pair therefore rests on its content key and not on a
      // shared statement.
      item.attempts = {intake::Attempt{.n = 1, .route = "statement", .source = "engine", .at = item.received_at,
                                       .target = "runs", .run_id = runs[static_cast<std::size_t>(sent % 2)],
                                       .file_id = "document_" + std::to_string(sent % 3 + 1)}};
    }
    // Laid down as the store lays records down, without a flush to disk for each.
    const fs::path folder = store().root() / item.item_id;
    fs::create_directory(folder);
    // The temporary stream closes at the end of this statement, so the record is completely
    // written before the list is requested.
    std::ofstream(folder / "item.json", std::ios::binary) << intake::item_text(item);
    items.push_back(std::move(item));
  }
  // Ten clients with two items each. A wrong count would mean the data no longer covers what the
  // loop below checks.
  ASSERT_EQ(paired.size(), 20u);

  const Reply reply = get("/api/intake");
  ASSERT_EQ(reply.status, 200);
  const Json answer = reply.json();
  const Json& views = answer["items"];
  ASSERT_EQ(views.size(), items.size());
  // Newest first, each item once.
  std::sort(items.begin(), items.end(), [](const intake::IntakeItem& a, const intake::IntakeItem& b) {
    // Many items share one received_at, so the id breaks the tie, also in descending order.
    // Without it the expected order would not be fixed.
    return std::tie(a.received_at, a.item_id) > std::tie(b.received_at, b.item_id);
  });
  for (std::size_t index = 0; index < items.size(); ++index) {
    const intake::IntakeItem& item = items[index];
    const Json& view = views[index];
    ASSERT_EQ(view["item_id"], item.item_id) << index;
    // An item without a partner must read exactly as it does when described alone. A paired item
    // cannot be compared that way, because its view depends on another item, so its duplicates are
    // checked separately.
    if (!paired.contains(item.item_id)) {
      EXPECT_EQ(view, intake::describe(*service_->intake(), item, "local")) << item.item_id;
      continue;
    }
    // Only the same bytes pair, and with their own partner alone.
    ASSERT_EQ(view["duplicates"].size(), 1u) << view.dump();
    EXPECT_EQ(view["duplicates"][0]["key"], "same_bytes");
    ASSERT_EQ(view["duplicates"][0]["partners"].size(), 1u);
    EXPECT_TRUE(paired.contains(view["duplicates"][0]["partners"][0].get<std::string>()));
    EXPECT_NE(view["duplicates"][0]["partners"][0], view["item_id"]);
  }
  EXPECT_EQ(answer["statuses"].size(), 6u);
}

TEST_F(IntakeRoutes, PerItemRoutesAnswerGoneForWhatTheCallerCannotHave) {
  const intake::IntakeItem theirs = stored("theirs.pdf", kPdf, std::nullopt, "another-firm");
  // Another tenant's item, a well-formed id that does not exist, a wrong prefix, one character too
  // few, and capitals. All get the same 404, so the answer does not reveal that the first one
  // exists.
  const std::vector<std::string> ids = {theirs.item_id, "it_00000000000000000000", "xx_00000000000000000000",
                                        "it_0000000000000000000", "it_ABCDEF00000000000000"};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    // The routes are called in the order written, with the delete last, so an item wrongly removed
    // could not explain the answers before it.
    for (const Reply& reply : {get("/api/intake/" + id), post_json("/api/intake/" + id + "/route", R"({"route": "statement"})"),
                               post_json("/api/intake/" + id + "/retry", ""), del("/api/intake/" + id)}) {
      EXPECT_EQ(reply.status, 404);
      EXPECT_EQ(reply.json()["detail"], kGone);
    }
  }
  // The 404 must also mean that nothing was done: the other tenant's item has survived the delete.
  EXPECT_TRUE(store().read(theirs.item_id));
}

TEST_F(IntakeRoutes, RouteChoiceRefusalsAndAChoiceThatGoesThrough) {
  // One item for each ground of refusal. The `waiting` one is used again for the choice that
  // succeeds, so none of the refused requests may change it.
  const intake::IntakeItem received = stored("r.pdf", kPdf);
  const intake::IntakeItem refused = in_state(stored("x.zip", "PK\x03\x04"), intake::State::refused);
  const intake::IntakeItem word = in_state(stored("letter.docx", "PK\x03\x04 docx"), intake::State::not_identified);
  const intake::IntakeItem waiting = in_state(stored("w.pdf", kPdf), intake::State::not_identified);
  struct Case {
    const char* why;
    std::string item_id;
    std::string body;
    int status;
    std::string detail;
  };
  // The first case fixes an order: the body is checked before the item is looked up, so an unknown
  // key gets 400 even where the item would have given 404. The 409 cases have a valid body and are
  // refused for the state or type of their item.
  const std::vector<Case> cases = {
      {"another key, even for a missing item", "it_00000000000000000000", R"({"route": "statement", "x": 1})", 400,
       kNotRead},
      {"a lower-case currency", waiting.item_id, R"({"route": "statement", "currency": "cad"})", 400, kNotRead},
      {"a route outside the two", waiting.item_id, R"({"route": "not_identified"})", 400, kNotRead},
      {"no JSON at all", waiting.item_id, "route=statement", 400, kNotRead},
      {"still arriving", received.item_id, R"({"route": "statement"})", 409,
       "This file is still being received. Choose once it has arrived."},
      {"not kept", refused.item_id, R"({"route": "statement"})", 409,
       "This file was not kept, so it cannot be read another way."},
      {"a statement is not read from a Word file", word.item_id, R"({"route": "statement"})", 409,
       "Statements are not read from this type of file."},
      {"a document without its kind", waiting.item_id, R"({"route": "document"})", 400,
       "Choose which kind of document this is."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = post_json("/api/intake/" + c.item_id + "/route", c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_EQ(reply.json()["detail"], c.detail);
  }
  const Reply unstated = send("POST /api/intake/" + waiting.item_id + "/route HTTP/1.1", {"Transfer-Encoding: chunked"});
  EXPECT_EQ(unstated.status, 411);
  // One byte over the 65,536 allowed for a small body; this route does not share the larger
  // allowance of the upload.
  const Reply too_long = send("POST /api/intake/" + waiting.item_id + "/route HTTP/1.1", {"Content-Length: 65537"});
  EXPECT_EQ(too_long.status, 413);

  // Started after the refusals, so the last line can be taken as the one written for the accepted
  // choice.
  testing::IntakeLog log;
  const Reply chosen = post_json("/api/intake/" + waiting.item_id + "/route", R"({"route": "statement", "currency": "USD"})");
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  const Json view = chosen.json();
  EXPECT_EQ(view["route"], "statement");
  EXPECT_EQ(view["run"]["kind"], "runs");
  EXPECT_EQ(view["currency_assertion"], "USD");
  // Its run waits for the engine.
  EXPECT_EQ(view["status"], "reading");
  EXPECT_FALSE(view.contains("_keys"));
  // The count is 1 because the item was put into its state by hand and had no attempt before this
  // one.
  EXPECT_EQ(log.lines().back(), "info intake_rerouted item=" + waiting.item_id + " route=statement attempts=1");
  // The gate is still closed, so the first run cannot have finished and the conflict does not
  // depend on timing.
  const Reply again = post_json("/api/intake/" + waiting.item_id + "/route", R"({"route": "statement"})");
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.json()["detail"], "This file is being read. Choose again once it has its result.");
}

TEST_F(IntakeRoutes, RetryOnlyWhatWasInterruptedAndDeleteOnce) {
  // A TD statement the worker sends into a run, which waits for the engine.
  const std::string visa = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  const intake::IntakeItem item = stored("visa.pdf", visa);
  // The claim changes the stored record, so it is read again before the edit. Writing back the
  // earlier `item` would undo the claim.
  ASSERT_TRUE(store().claim("local", item.item_id));
  intake::IntakeItem claimed = *store().read(item.item_id);
  // Dated two hours back so that recovery takes the claim for an abandoned one without the test
  // having to wait.
  claimed.claimed_at = intake::format_time(std::chrono::system_clock::now() - std::chrono::hours(2));
  store().update(claimed);
  // The return value counts the items recovered, which is this one alone.
  ASSERT_EQ(intake::recover_interrupted(store()), 1);
  ASSERT_EQ(store().read(item.item_id)->refusal, "processing_interrupted");

  const Reply retried = post_json("/api/intake/" + item.item_id + "/retry", "");
  ASSERT_EQ(retried.status, 200) << retried.body;
  EXPECT_EQ(retried.json()["status"], "reading");
  // The interruption was the reason shown; a successful retry has to clear it, not just change the
  // status.
  EXPECT_FALSE(retried.json().contains("reason"));
  // The item is no longer marked as interrupted, and the closed gate keeps its run from finishing,
  // so a second retry has nothing to resume.
  const Reply twice = post_json("/api/intake/" + item.item_id + "/retry", "");
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.json()["detail"],
            "Only a file the scanner could not check, or whose reading was interrupted, can be tried again.");

  // Refused by the store itself for its type. Trying again could not change that, so this reason
  // is not one that retry accepts.
  const intake::IntakeItem archive = stored("bundle.zip", "PK\x03\x04");
  ASSERT_EQ(archive.refusal, "archive_refused");
  EXPECT_EQ(post_json("/api/intake/" + archive.item_id + "/retry", "").status, 409);

  // A folder the removal cannot empty: 500, and the item stays to be tried again.
  if (::geteuid() != 0) {
    const fs::path folder = *store().dir(archive.item_id);
    // Without the owner's write bit the folder can be listed and entered, but the entries in it
    // cannot be unlinked.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const Reply stuck = del("/api/intake/" + archive.item_id);
    // Restored before the checks, because the deletion further down needs to write to the folder
    // again.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(stuck.status, 500);
    EXPECT_EQ(stuck.json()["detail"], "The file could not be removed completely. Try again.");
  }
  // Started after the failed attempt, so what is counted comes from the successful removal and the
  // repeated one.
  testing::IntakeLog log;
  const Reply removed = del("/api/intake/" + archive.item_id);
  EXPECT_EQ(removed.status, 204);
  EXPECT_TRUE(removed.body.empty());
  const Reply gone = del("/api/intake/" + archive.item_id);
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.json()["detail"], kGone);
  // Logged once, by the removal that took it. The worker may still be logging the retried
  // statement's arrival meanwhile, so the line is counted among them, not taken as the last.
  EXPECT_EQ(std::ranges::count(log.lines(), "info intake_deleted item=" + archive.item_id), 1);
}

// An edition's hooks, recording every call.
class FakeHooks final : public intake::Hooks {
 public:
  // Recorded before the throw, so a refused upload still appears among the calls. The exception's
  // status and text become the reply.
  void before_upload(const Principal& who, int files, const std::optional<std::string>& client_id) override {
    calls.push_back("before_upload " + who.id + " " + std::to_string(files) + " " + client_id.value_or("-"));
    if (files > 1) throw ApiError(403, "One file at a time here.");
  }
  void arrived(const Principal&, std::string_view arrival_id, std::string_view channel) override {
    // The id is random, so just its first three characters are kept, which gives the test a fixed
    // text to compare.
    calls.push_back("arrived " + std::string(arrival_id.substr(0, 3)) + " " + std::string(channel));
  }
  bool visible(const Principal&, const intake::IntakeItem& item) override { return item.name != "hidden.pdf"; }
  // Replaces the inbox as the routes list it. It leaves out one name but keeps "hidden.pdf", so
  // that being listed and being visible can be told apart.
  std::vector<intake::IntakeItem> listed(const Principal& who) override {
    std::vector<intake::IntakeItem> items = store->items(who.tenant());
    std::erase_if(items, [](const intake::IntakeItem& item) { return item.name == "unlisted.pdf"; });
    return items;
  }
  // Changes the views in place. The field added here is what the assignee filter later matches.
  void enrich(const Principal&, std::vector<Json>& views) override {
    calls.push_back("enrich " + std::to_string(views.size()));
    for (Json& view : views) view["assignee"] = "ana";
  }
  void deleted(const intake::IntakeItem& item) override { calls.push_back("deleted " + item.name); }

  // Not owned, and null until the fixture sets it, which has to happen before a request can reach
  // `listed`.
  intake::LocalIntakeStore* store = nullptr;
  std::vector<std::string> calls;
};

class IntakeHooksRoutes : public IntakeRoutes {
 protected:
  void SetUp() override {
    // The same routes with hooks, ahead of the desktop's own.
    before_serve_ = [this](Service& service) {
      hooks_.store = &service.intake_store();
      Router routes;
      intake::mount(routes, *service.intake(), service.clients(), &hooks_, service.auth(), service.settings().data_dir);
      // Placed in front, these routes match before the desktop's own for the same paths, which
      // would answer without the hooks.
      service.prepend_routes(std::move(routes));
    };
    IntakeRoutes::SetUp();
  }
  // The routes keep a pointer to this object, so it must stay alive as long as the service can
  // answer requests.
  FakeHooks hooks_;
};

TEST_F(IntakeHooksRoutes, EveryHookAtItsCallSite) {
  const Reply refused = post_form("/api/intake", {{"files", kPdf, "a.pdf"}, {"files", kPdf, "b.pdf"}});
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.json()["detail"], "One file at a time here.");
  // The hook is asked before any file is stored, so its refusal leaves the inbox empty.
  EXPECT_TRUE(store().items("local").empty());
  const Reply one = post_form("/api/intake", {{"files", "PK\x03\x04", "a.zip"}});
  ASSERT_EQ(one.status, 201);
  // The refused upload has no `arrived` call. The archive has one although its only file was not
  // accepted: the arrival is announced, whatever became of its files.
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"before_upload local 2 -", "before_upload local 1 -",
                                                    "arrived ar_ upload"}));

  const intake::IntakeItem hidden = in_state(stored("hidden.pdf", kPdf), intake::State::refused);
  const intake::IntakeItem unlisted = in_state(stored("unlisted.pdf", kPdf), intake::State::refused);
  // An invisible item gets the same 404 as a missing one. The delete must not have gone through
  // either, as the count of the next listing shows.
  for (const Reply& reply : {get("/api/intake/" + hidden.item_id), del("/api/intake/" + hidden.item_id),
                             post_json("/api/intake/" + hidden.item_id + "/retry", "")})
    EXPECT_EQ(reply.status, 404);
  // Visible but left out of the edition's listing: no view to answer.
  EXPECT_EQ(get("/api/intake/" + unlisted.item_id).status, 404);

  hooks_.calls.clear();
  EXPECT_EQ(listed("?assignee=ana").size(), 2u);  // the archive and the hidden one
  EXPECT_TRUE(listed("?assignee=none").empty());
  // The second listing came back empty, yet its two views were enriched as well: the assignee
  // filter runs after the hook, because the hook supplies the value it tests.
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"enrich 2", "enrich 2"}));

  hooks_.calls.clear();
  const std::string archive = one.json()["items"][0]["item_id"];
  EXPECT_EQ(get("/api/intake/" + archive).json()["assignee"], "ana");
  EXPECT_EQ(del("/api/intake/" + archive).status, 204);
  // Reading one item enriches that view alone. The deletion is reported with the item itself, so
  // the hook still has its name once the record is gone.
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"enrich 1", "deleted a.zip"}));
}

}  // namespace
}  // namespace cw::service_test
