// What the service makes at start of the inbox items a killed process had claimed:
// they are offered again at once, while a claim of a process still running is left.
#include <sys/wait.h>
#include <unistd.h>

#include "app/intake/store.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

// Claims the item in a child process that then ends without a word, as a killed one does.
void claim_in_a_process_that_dies(intake::LocalIntakeStore& store, const intake::IntakeItem& item) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(store.claim(item.tenant, item.item_id) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

class IntakeStartup : public ServiceFixture {};

TEST_F(IntakeStartup, AnItemClaimedByAKilledProcessCanBeRetriedAtOnce) {
  const Settings settings = test_settings(folder_.path());
  intake::LocalIntakeStore store(settings.data_dir / "intake");
  const auto add = [&store] {
    return store.add(intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = intake::new_arrival_id()},
                     intake::Offered{.name = "a.pdf", .stream = bytes_of("%PDF-1.7\n" + std::string(200, 'p'))},
                     intake::DEFAULT_MAX_FILE, intake::BASE_KINDS);
  };
  const intake::IntakeItem killed = add();
  claim_in_a_process_that_dies(store, killed);
  // Claimed by this process, which still runs.
  const intake::IntakeItem running = add();
  ASSERT_TRUE(store.claim("local", running.item_id));
  start();

  const Json view = get("/api/intake/" + killed.item_id).json();
  EXPECT_EQ(view["status"], "needs_you");
  EXPECT_EQ(view["reason"]["text"], "Reading this file was interrupted. Try again.");
  EXPECT_EQ(get("/api/intake/" + running.item_id).json()["status"], "reading");
  const Reply retried = from_result(client().Post(("/api/intake/" + killed.item_id + "/retry").c_str(), "",
                                                  "application/json"));
  EXPECT_EQ(retried.status, 200) << retried.body;
}

}  // namespace
}  // namespace cw::service_test
