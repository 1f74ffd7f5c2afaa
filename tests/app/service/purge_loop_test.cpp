// The service's purge loop on a short interval: a step that fails is logged and
// the loop, and every later step, goes on.
#include <gtest/gtest.h>

#include "app/intake/store.h"
#include "app/store/run_ids.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/store_test_support.h"

namespace cw::service_test {
namespace {

using namespace std::chrono_literals;

class PurgeLoop : public ServiceFixture {
 protected:
  std::size_t failures() const {
    std::size_t count = 0;
    for (const std::string& line : log.lines()) count += line.find("purge_step_failed") != std::string::npos;
    return count;
  }
  bool wait_for_failures(std::size_t wanted) const {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (failures() < wanted && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
    return failures() >= wanted;
  }

  testing::LogCapture log;
};

TEST_F(PurgeLoop, AStepThatFailsIsLoggedAndLaterPassesStillSweep) {
  const fs::path intake_root = folder_.path() / "data" / "intake";
  // An item a job claimed two hours ago and never finished, written while the disk still took it.
  intake::IntakeItem item;
  {
    intake::LocalIntakeStore writable(intake_root);
    item = writable.add_refused(
        intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = intake::new_arrival_id()}, "a.pdf",
        "empty_file");
    item.state = "processing";
    item.refusal = std::nullopt;
    item.claimed_at = intake::format_time(std::chrono::system_clock::now() - 2h);
    writable.update(item);
  }
  // From now on every record write of the intake store is refused.
  auto refusing = std::make_shared<intake::LocalIntakeStore>(
      intake_root,
      AtomicWriteOptions{.rename_attempts = 1, .rename = [](const fs::path&, const fs::path&, std::error_code& error) {
                           error = std::make_error_code(std::errc::read_only_file_system);
                         }});
  settings_ = test_settings(folder_.path());
  settings_.purge_interval_s = 10;
  service_ = std::make_unique<Service>(settings_, ServiceOptions{.engine = golden_engine, .intake_store = refusing});
  port_ = service_->bind("127.0.0.1", 0);
  server_thread_ = std::thread([this] { service_->serve(); });
  // The start steps are done once requests are answered.
  for (int wait = 0; wait < 500 && !service_->is_serving(); ++wait) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(service_->is_serving());

  const RunMeta run = service_->runs().create("local", {}, 1 << 20, 1 << 20);
  ASSERT_TRUE(wait_for_failures(1));
  EXPECT_TRUE(service_->runs().meta("local", run.run_id));
  // Aged past the seven days kept, between the two passes.
  RunMeta aged = run;
  aged.created_at = created_at_text(local_now() - std::chrono::days(8));
  service_->runs().update(aged);
  ASSERT_TRUE(wait_for_failures(2));
  EXPECT_FALSE(service_->runs().meta("local", run.run_id));
  EXPECT_EQ(intake::LocalIntakeStore(intake_root).read(item.item_id)->state, "processing");
  for (const std::string& line : log.lines()) {
    if (line.find("purge_step_failed") != std::string::npos)
      EXPECT_EQ(line, "warning purge_step_failed exception=IoError");
  }
}

}  // namespace
}  // namespace cw::service_test
