// The hosted seam: its routes come first, its exempt paths need no Origin, its
// stores, provider and intake serve, and the service only calls its housekeeping.
#include <atomic>

#include "app/intake/local_sink.h"
#include "app/intake/store.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/client_runs.h"

namespace cw::service_test {
namespace {

using namespace std::chrono_literals;

// The edition's hooks around the inbox routes, counting the calls they get.
class CountingHooks final : public intake::Hooks {
 public:
  // Keeps only a reference, so the store must outlive the hooks.
  explicit CountingHooks(intake::LocalIntakeStore& store) : store_(store) {}
  void before_upload(const Principal&, int, const std::optional<std::string>&) override { ++uploads; }
  void arrived(const Principal&, std::string_view, std::string_view) override { ++arrivals; }
  bool visible(const Principal&, const intake::IntakeItem&) override { return true; }
  std::vector<intake::IntakeItem> listed(const Principal& who) override { return store_.items(who.tenant()); }
  void enrich(const Principal&, std::vector<Json>& views) override {
    // Marks each view with a field that the inbox test looks for in the listing, which proves that
    // the reply passed through the hooks.
    for (Json& view : views) view["org"] = "hosted";
  }
  void deleted(const intake::IntakeItem&) override {}

  // Atomic because the service's threads raise the counts while the test thread reads them.
  std::atomic<int> uploads = 0;
  std::atomic<int> arrivals = 0;

 private:
  intake::LocalIntakeStore& store_;
};

// An edition built from local stores under folders of its own, so a test can tell whether a run or
// an inbox item went to the seam or to the service's data folder. Its counters record the calls
// that the service makes.
class FakeHosted final : public Hosted {
 public:
  // Members are set up in the order of their declaration, not of this list. The processors
  // dereference runs_ and documents_, and intake_ copies the three store pointers, so those stores
  // must stay declared above them.
  explicit FakeHosted(const fs::path& root)
      : runs_(std::make_shared<LocalRunStore>(root / "hosted-runs")),
        documents_(std::make_shared<LocalRunStore>(root / "hosted-documents")),
        processor_(*runs_, Bytes(32, 7), golden_engine),
        document_processor_(*documents_),
        intake_store_(std::make_shared<intake::LocalIntakeStore>(root / "hosted-intake")),
        intake_(std::make_shared<intake::Intake>(intake::Intake{
            .store = intake_store_,
            .runs = runs_,
            .documents = documents_,
            .sink = std::make_shared<intake::LocalSink>(
                runs_, documents_, [](const RunMeta&) {}, [](const RunMeta&) {}, 1 << 20, 1 << 22),
            // The hosted edition's own worker takes the arrivals; here they are only counted.
            .submit = [this](std::string_view, std::string_view) { ++submitted; }})) {}

  std::shared_ptr<RunStore> runs() override { return runs_; }
  std::shared_ptr<RunStore> documents() override { return documents_; }
  std::shared_ptr<AuthProvider> auth() override { return std::make_shared<LocalNoAuth>(); }
  Processor& processor() override { return processor_; }
  DocumentProcessor& document_processor() override { return document_processor_; }
  std::shared_ptr<const intake::Intake> intake() override { return intake_; }
  // Null until install() has run, since the hooks are made there.
  std::shared_ptr<intake::Hooks> intake_hooks() override { return hooks_; }
  // The entry ends in a slash and covers the paths below it: /api/hosted/hook is admitted without
  // an Origin although it is not listed by itself.
  std::vector<std::string> origin_exempt() const override { return {"/api/hosted/"}; }
  std::string content_security_policy() const override { return "default-src 'self' https://cdn.example"; }
  void install(Router& router) override {
    // Takes a path that the service answers as well. The reply with "hosted" in it shows that the
    // route added here wins.
    router.add({"GET"}, "/api/health", [](RequestContext& context) { json_reply(context, 200, Json{{"hosted", true}}); });
    router.add({"POST"}, "/api/hosted/hook", [](RequestContext& context) { context.response.status = 204; });
    // The hooks exist from install on, as the edition's do.
    hooks_ = std::make_shared<CountingHooks>(*intake_store_);
  }
  void sweep() override { ++sweeps; }
  void notify() override { ++notifies; }
  void shutdown() override { ++shutdowns; }

  std::shared_ptr<LocalRunStore> runs_;
  std::shared_ptr<LocalRunStore> documents_;
  Processor processor_;
  DocumentProcessor document_processor_;
  std::shared_ptr<intake::LocalIntakeStore> intake_store_;
  std::shared_ptr<const intake::Intake> intake_;
  std::shared_ptr<CountingHooks> hooks_;
  std::atomic<int> sweeps = 0;
  std::atomic<int> notifies = 0;
  std::atomic<int> shutdowns = 0;
  std::atomic<int> submitted = 0;
};

// Starts a service around a FakeHosted. Subclasses change what the start finds by overriding
// prepare(), not SetUp().
class HostedSeam : public ServiceFixture {
 protected:
  // Takes the place of the base fixture's start. The seam and the settings come first because
  // prepare() may use both, and the service is built last, from the settings as prepare() left
  // them.
  void SetUp() override {
    hosted_ = std::make_shared<FakeHosted>(folder_.path());
    settings_ = test_settings(folder_.path());
    prepare();
    service_ = std::make_unique<Service>(settings_, ServiceOptions{.hosted = hosted_});
    // Port 0 lets the system choose a free port; the requests use the number that comes back.
    port_ = service_->bind("127.0.0.1", 0);
    server_thread_ = std::thread([this] { service_->serve(); });
    // Up to 500 waits of 10 ms, so about five seconds, for the server thread to begin serving.
    for (int wait = 0; wait < 500 && !service_->is_serving(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Writes the Host line itself but no Origin, so a request carries one only if the test passes it
  // in `lines`.
  Reply send(const std::string& request_line, const std::vector<std::string>& lines) const {
    std::string text = request_line + "\r\nHost: " + host() + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return raw_request(port_, text + "Connection: close\r\n\r\n");
  }
  // What is on disk before the service starts.
  virtual void prepare() {}

  std::shared_ptr<FakeHosted> hosted_;
};

TEST_F(HostedSeam, ItsRoutesAnswerFirstAndItsHousekeepingIsCalled) {
  // The start itself makes one sweep, before any request is sent.
  EXPECT_EQ(hosted_->sweeps, 1);
  EXPECT_EQ(get("/api/health").body, R"({"hosted":true})");
  // Stops the service here rather than in the teardown, so that the shutdown call can be counted
  // while the test still runs.
  stop();
  EXPECT_EQ(hosted_->shutdowns, 1);
  EXPECT_EQ(hosted_->notifies, 0);
}

TEST_F(HostedSeam, ExemptPathsNeedNoOriginButRefuseAForeignOne) {
  EXPECT_EQ(send("POST /api/hosted/hook HTTP/1.1", {"Content-Length: 0"}).status, 204);
  EXPECT_EQ(send("POST /api/hosted/hook HTTP/1.1", {"Content-Length: 0", "Origin: https://evil.example"}).status, 403);
  // The counterpart: a path outside the exempt list is still refused when the Origin is absent.
  EXPECT_EQ(send("POST /api/runs HTTP/1.1", {"Content-Length: 0"}).status, 403);
}

TEST_F(HostedSeam, RepliesCarryItsPolicyAndStrictTransportSecurity) {
  const Reply health = get("/api/health");
  EXPECT_EQ(health.header("content-security-policy"), "default-src 'self' https://cdn.example");
  // 31536000 seconds are 365 days.
  EXPECT_EQ(health.header("strict-transport-security"), "max-age=31536000; includeSubDomains");
  // An error reply keeps the default policy and gains only the transport header.
  const Reply missing = get("/api/nothing");
  // rfind with position 0 only matches at the very start, so this checks a prefix and leaves the
  // rest of the default policy open.
  EXPECT_EQ(missing.header("content-security-policy").rfind("default-src 'self'; script-src", 0), 0u);
  EXPECT_EQ(missing.header("strict-transport-security"), "max-age=31536000; includeSubDomains");
  // The guard's own refusal carries exactly the error reply's headers.
  const Reply refused = raw_request(port_, "GET /api/health HTTP/1.1\r\nHost: evil.example\r\n\r\n");
  EXPECT_EQ(refused.status, 403);
  EXPECT_FALSE(refused.has("strict-transport-security"));
}

TEST_F(HostedSeam, ItsStoreHoldsTheRuns) {
  const Reply created = upload({{"files", "a", "a.pdf"}});
  ASSERT_EQ(created.status, 201);
  EXPECT_EQ(hosted_->runs_->all_runs().size(), 1u);
  // Opens a second store on the service's own runs folder, to show that the upload left nothing
  // there.
  EXPECT_TRUE(LocalRunStore(settings_.runs_dir()).all_runs().empty());
}

TEST_F(HostedSeam, ItsIntakeServesTheInboxRoutesThroughItsHooks) {
  // Compares addresses: the service must use the seam's intake object itself, not another one
  // built over the same stores.
  EXPECT_EQ(service_->intake(), hosted_->intake_.get());
  const Reply sent = from_result(client().Post("/api/intake", form({{"files", "%PDF-1.4 a statement", "a.pdf"}})));
  ASSERT_EQ(sent.status, 201) << sent.body;
  EXPECT_EQ(hosted_->hooks_->uploads, 1);
  EXPECT_EQ(hosted_->hooks_->arrivals, 1);
  // One file gives one submit. The seam's callback only counts, so nothing is processed behind the
  // test's back.
  EXPECT_EQ(hosted_->submitted, 1);
  EXPECT_EQ(hosted_->intake_store_->items("local").size(), 1u);
  const Reply listed = get("/api/intake");
  ASSERT_EQ(listed.status, 200) << listed.body;
  ASSERT_EQ(listed.json()["items"].size(), 1u) << listed.body;
  EXPECT_EQ(listed.json()["items"][0]["org"], "hosted");
  // No inbox of the service's own was made beside the seam's.
  EXPECT_FALSE(fs::exists(settings_.data_dir / "intake"));
}

// A finished run of a client in the seam's store, which a harvest would file.
class HostedHousekeeping : public HostedSeam {
 protected:
  // Runs before the service exists, so the start already finds the client in its data folder and
  // the finished run in the seam's store. Had they been added later, the start would have had
  // nothing to file and the test would prove nothing.
  void prepare() override {
    client_id_ = clients::ClientStore(settings_.data_dir).create("local", "Acme").id;
    (void)testing::finished_client_run(*hosted_->runs_, client_id_, golden_result());
  }
  std::string client_id_;
};

TEST_F(HostedHousekeeping, TheStartOnlyCallsTheSeam) {
  EXPECT_EQ(hosted_->sweeps, 1);
  // No statements means that the start did not harvest the run; the next check shows that it did
  // not remove it either.
  EXPECT_TRUE(service_->workspace().statements("local", client_id_).empty());
  EXPECT_EQ(hosted_->runs_->all_runs().size(), 1u);
}

class HostedPurgeLoop : public HostedHousekeeping {
 protected:
  void prepare() override {
    // The base step must be kept, or there would be no client to look up and no run that a cycle
    // could file. The interval has to be set here because the service is built from settings_
    // right afterwards.
    HostedHousekeeping::prepare();
    settings_.purge_interval_s = 10;
  }
};

TEST_F(HostedPurgeLoop, ACycleOnlyCallsTheSeam) {
  // Waits for the first cycle; the bound is only for a loop that never comes.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (hosted_->sweeps < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
  // The start accounts for the first sweep, so a count of two needs a cycle of the purge loop.
  ASSERT_GE(hosted_->sweeps, 2);
  EXPECT_TRUE(service_->workspace().statements("local", client_id_).empty());
}

}  // namespace
}  // namespace cw::service_test
