// What every coding route shares, over a real service: the run and client
// refusals of the helpers, and the QuickBooks imports mounted on the desktop only.
#include <gtest/gtest.h>

#include "engine/quickbooks/transport.h"
#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

constexpr std::string_view GONE_DETAIL = "That run no longer exists. It may have been deleted.";

// Stands in for the engine and throws instead of answering, so a run uploaded to a service started
// with it ends as "failed".
EngineOutput failing(const std::vector<InputDocument>&, const Bytes&, const PageListener&) {
  throw std::runtime_error("no result");
}

class FrameTest : public CodingFixture {
 protected:
  // Replaced with an empty body so that each test calls start() itself, once it has picked its
  // engine, transport or settings.
  void SetUp() override {}
};

TEST_F(FrameTest, RunsThatAreGoneOrNotDone) {
  start({}, failing);
  const std::string failed = upload({{"files", "%PDF-1.4 statement", "march.pdf"}}).json()["run_id"];
  ASSERT_EQ(wait_for_run(failed)["status"], "failed");
  // One id is plain words, the other has the date-and-hex shape but was never handed out; both
  // must get the same 404 and text.
  for (const std::string& run_id : {std::string("not-a-run"), std::string("20240101000000-0000abcd")}) {
    SCOPED_TRACE(run_id);
    const Reply codes = get("/api/runs/" + run_id + "/codes");
    EXPECT_EQ(codes.status, 404);
    EXPECT_EQ(detail(codes), GONE_DETAIL);
    EXPECT_EQ(detail(get("/api/runs/" + run_id + "/client")), GONE_DETAIL);
  }
  // `done` answers a failed run as one still processing; `owned` finds it.
  const Reply busy = get("/api/runs/" + failed + "/codes");
  EXPECT_EQ(busy.status, 409);
  EXPECT_EQ(detail(busy), "This run is still being processed.");
  EXPECT_EQ(get("/api/runs/" + failed + "/client").status, 200);
}

TEST_F(FrameTest, TheQuickBooksImportsExistOnTheDesktopOnly) {
  // The factory throws as soon as it is called, so the 503 below shows that the desktop route
  // exists and got as far as asking for a transport.
  qb_transport_ = []() -> std::unique_ptr<quickbooks::Transport> {
    throw quickbooks::QuickBooksUnavailable("no QuickBooks here");
  };
  start();
  const std::string client_id = new_client();
  const Reply desktop = post_json(client_path(client_id, "/chart/quickbooks"), R"({"company_file": "C:/books.qbw"})");
  EXPECT_EQ(desktop.status, 503);
  EXPECT_EQ(detail(desktop), quickbooks_api::UNAVAILABLE);
  stop();
  // The desktop service is dropped before a second one starts in hosted mode; client_id, made
  // under the first, is reused in the paths below.
  service_.reset();

  start([](Settings& settings) { settings.mode = "saas"; });
  for (const char* tail : {"/chart/quickbooks", "/seed/quickbooks"}) {
    SCOPED_TRACE(tail);
    const Reply hosted = post_json(client_path(client_id, tail), R"({"company_file": "C:/books.qbw"})");
    EXPECT_EQ(hosted.status, 404);
    EXPECT_EQ(detail(hosted), "Not found.");
  }
}

}  // namespace
}  // namespace cw::coding_test
