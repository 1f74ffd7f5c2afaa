// The hosted seam: its routes come first, its exempt paths need no Origin, its
// stores and provider serve, and the service only calls its housekeeping.
#include <atomic>

#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class FakeHosted final : public Hosted {
 public:
  explicit FakeHosted(const fs::path& root)
      : runs_(std::make_shared<LocalRunStore>(root / "hosted-runs")),
        documents_(std::make_shared<LocalRunStore>(root / "hosted-documents")),
        processor_(*runs_, Bytes(32, 7), golden_engine),
        document_processor_(*documents_) {}

  std::shared_ptr<RunStore> runs() override { return runs_; }
  std::shared_ptr<RunStore> documents() override { return documents_; }
  std::shared_ptr<AuthProvider> auth() override { return std::make_shared<LocalNoAuth>(); }
  Processor& processor() override { return processor_; }
  DocumentProcessor& document_processor() override { return document_processor_; }
  std::vector<std::string> origin_exempt() const override { return {"/api/hosted/"}; }
  std::string content_security_policy() const override { return "default-src 'self' https://cdn.example"; }
  void install(Router& router) override {
    router.add({"GET"}, "/api/health", [](RequestContext& context) { json_reply(context, 200, Json{{"hosted", true}}); });
    router.add({"POST"}, "/api/hosted/hook", [](RequestContext& context) { context.response.status = 204; });
  }
  void sweep() override { ++sweeps; }
  void notify() override { ++notifies; }
  void shutdown() override { ++shutdowns; }

  std::shared_ptr<LocalRunStore> runs_;
  std::shared_ptr<LocalRunStore> documents_;
  Processor processor_;
  DocumentProcessor document_processor_;
  std::atomic<int> sweeps = 0;
  std::atomic<int> notifies = 0;
  std::atomic<int> shutdowns = 0;
};

class HostedSeam : public ServiceFixture {
 protected:
  void SetUp() override {
    hosted_ = std::make_shared<FakeHosted>(folder_.path());
    settings_ = test_settings(folder_.path());
    service_ = std::make_unique<Service>(settings_, ServiceOptions{.hosted = hosted_});
    port_ = service_->bind("127.0.0.1", 0);
    server_thread_ = std::thread([this] { service_->serve(); });
    for (int wait = 0; wait < 500 && !service_->is_serving(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Reply send(const std::string& request_line, const std::vector<std::string>& lines) const {
    std::string text = request_line + "\r\nHost: " + host() + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return raw_request(port_, text + "Connection: close\r\n\r\n");
  }

  std::shared_ptr<FakeHosted> hosted_;
};

TEST_F(HostedSeam, ItsRoutesAnswerFirstAndItsHousekeepingIsCalled) {
  EXPECT_EQ(hosted_->sweeps, 1);
  EXPECT_EQ(get("/api/health").body, R"({"hosted":true})");
  stop();
  EXPECT_EQ(hosted_->shutdowns, 1);
  EXPECT_EQ(hosted_->notifies, 0);
}

TEST_F(HostedSeam, ExemptPathsNeedNoOriginButRefuseAForeignOne) {
  EXPECT_EQ(send("POST /api/hosted/hook HTTP/1.1", {"Content-Length: 0"}).status, 204);
  EXPECT_EQ(send("POST /api/hosted/hook HTTP/1.1", {"Content-Length: 0", "Origin: https://evil.example"}).status, 403);
  EXPECT_EQ(send("POST /api/runs HTTP/1.1", {"Content-Length: 0"}).status, 403);
}

TEST_F(HostedSeam, RepliesCarryItsPolicyAndStrictTransportSecurity) {
  const Reply health = get("/api/health");
  EXPECT_EQ(health.header("content-security-policy"), "default-src 'self' https://cdn.example");
  EXPECT_EQ(health.header("strict-transport-security"), "max-age=31536000; includeSubDomains");
  // An error reply keeps the default policy and gains only the transport header.
  const Reply missing = get("/api/nothing");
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
  EXPECT_TRUE(LocalRunStore(settings_.runs_dir()).all_runs().empty());
}

}  // namespace
}  // namespace cw::service_test
