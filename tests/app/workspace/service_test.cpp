// The service records a run's month-end records before its retention sweep removes it.
#include <gtest/gtest.h>

#include "app/store/run_ids.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class WorkspaceServiceTest : public ServiceFixture {};

// The run is stored and assigned but never harvested here, so any records found afterwards were
// filed by the settings request itself.
TEST_F(WorkspaceServiceTest, SavingTheRetentionRecordsTheRunsItIsAboutToRemove) {
  start();
  const std::string a = service_->clients().create("local", "Acme").id;
  RunStore& runs = service_->runs();
  const std::vector<Upload> uploads = {};
  RunMeta meta = runs.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
  runs.save_result(meta, golden_result());
  runs.save_extra(meta, "client", dumps(Json{{"client_id", a}}));
  meta.status = std::string(STATUS_DONE);
  // Forty days is past the 30 days saved below, so the run is due for removal at once.
  meta.created_at = created_at_text(local_now() - std::chrono::days(40));
  runs.update(meta);

  const Reply saved = put_json("/api/settings", "{\"retention\": \"30_days\"}");
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_FALSE(fs::exists(settings_.data_dir / "runs" / meta.run_id));
  // Read from disk after the run's folder is gone: the records must have been written before the
  // removal.
  const Json periods =
      parse_json(read_text(service_->clients().root() / "local" / a / "periods.json"));
  EXPECT_FALSE(periods["statements"].empty());
  for (const auto& [record_id, record] : periods["statements"].items()) {
    EXPECT_TRUE(record_id.starts_with(meta.run_id + "/"));
  }
  // The workspace must list as many statements as the file holds.
  EXPECT_EQ(service_->workspace().statements("local", a).size(), periods["statements"].size());
}

}  // namespace
}  // namespace cw::service_test
