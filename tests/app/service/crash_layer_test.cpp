// An error no route handles: one fixed sentence with the security headers, and a
// log line carrying the error's type and nothing of its message.
#include "engine/core/log.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/logger_lines.h"

namespace cw::service_test {
namespace {

class CrashLayer : public ServiceFixture {
 protected:
  void SetUp() override { start(); }
};

TEST_F(CrashLayer, ADamagedStoredResultIsRefusedWithItsSentence) {
  const Reply created = upload({{"files", "a", "a.pdf"}});
  ASSERT_EQ(created.status, 201);
  const std::string run_id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");
  std::ofstream(settings_.runs_dir() / run_id / "result.json") << "{ not json, see /home/someone/file.pdf";

  // Saved files that do not read are refused with a sentence naming the record,
  // never the file, and logged by the exception's class alone.
  const testing::LoggerLines log("cobblewhistle.app");
  const struct {
    std::string path;
    std::string body;
  } cases[] = {
      {"/api/runs/" + run_id, R"({"detail":"This run's saved files are damaged and could not be read."})"},
      {"/api/runs", R"({"detail":"Some saved files are damaged and could not be read."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Reply reply = get(c.path);
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.body, c.body);
    EXPECT_EQ(reply.header("x-frame-options"), "DENY");
    EXPECT_EQ(reply.header("cache-control"), "no-store");
  }
  const std::vector<std::string> lines = log.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "request_refused_damaged exception=InvalidValue");
}

}  // namespace
}  // namespace cw::service_test
