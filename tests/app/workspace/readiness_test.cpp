/*
 * Checks which list of expected accounts a month is measured against and how receipt counts reach
 * the result. The fixture edits one client's stored state and month entries, then reads the counts
 * back through readiness. Locking copies the current list into the month, so later changes to the
 * client's list do not reach it until it is reopened. The receipts hook is replaced by one that
 * counts its calls.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

Json accounts(int count) {
  Json list = Json::array();
  for (int n = 1; n <= count; ++n)
    list.push_back(readiness::ExpectedAccount{.id = "ea_00000000000" + std::to_string(n), .label = "Card " + std::to_string(n)}.to_json());
  return list;
}

class ReadinessOfTest : public WorkspaceFixture {
 protected:
  void SetUp() override { a_ = client("Acme"); }
  // The state is saved back whole, so the lock is held from the read to the save; a change made in
  // between would be lost.
  void confirm(int count) {
    std::lock_guard hold(workspace_->lock());
    Json data = workspace_->state("local", a_);
    data["expected"] = accounts(count);
    workspace_->save_state("local", a_, data);
  }
  void lock(const std::string& month) {
    (void)workspace_->update_month("local", a_, month, [&](Json& entry) {
      const auto list = workspace_->state("local", a_)["expected"];
      entry["locked"] = true;
      entry["expected_at_lock"] = list;
      entry["expected_frozen"] = true;
    });
  }
  void reopen(const std::string& month) {
    (void)workspace_->update_month("local", a_, month, [](Json& entry) {
      entry["locked"] = false;
      entry["expected_at_lock"] = nullptr;
      entry["expected_frozen"] = false;
    });
  }
  std::optional<std::int64_t> expected_count(const std::string& month) {
    return workspace_->readiness("local", a_, month).statements.expected;
  }
  std::string a_;
};

TEST_F(ReadinessOfTest, ALockedMonthKeepsTheListItWasLockedWith) {
  lock("2024-01");
  confirm(2);
  lock("2024-02");
  confirm(3);
  EXPECT_EQ(expected_count("2024-01"), std::nullopt);  // locked before any list: never confirmed
  EXPECT_EQ(expected_count("2024-02"), 2);
  EXPECT_EQ(expected_count("2024-03"), 3);
  // Reopening drops the month's own copy, so its count goes from 2 to the current 3.
  reopen("2024-02");
  EXPECT_EQ(expected_count("2024-02"), 3);
}

TEST_F(ReadinessOfTest, TheReceiptsHookIsAskedOnceAndFillsOnlyTheMonthsAsked) {
  int calls = 0;
  workspace_->receipts_counts = [&](const std::string& tenant, const std::string& client_id) {
    ++calls;
    EXPECT_EQ(tenant, "local");
    EXPECT_EQ(client_id, a_);
    return std::map<std::string, std::optional<std::int64_t>>{{"2024-02", 4}, {"2024-03", std::nullopt}, {"2025-01", 9}};
  };
  const auto result = workspace_->readiness_of("local", a_, {"2024-02", "2024-01", "2024-03", "2024-02"});
  EXPECT_EQ(calls, 1);
  // Four months were asked with 2024-02 twice: repeats collapse, first-asked order holds, and the
  // hook's extra 2025-01 is left out.
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].first, "2024-02");
  EXPECT_EQ(result[0].second.receipts_unmatched, 4);
  EXPECT_EQ(result[1].first, "2024-01");
  EXPECT_EQ(result[1].second.receipts_unmatched, std::nullopt);
  EXPECT_EQ(result[2].second.receipts_unmatched, std::nullopt);
  EXPECT_TRUE(workspace_->readiness_of("local", a_, {}).empty());
  // An empty list of months still asks the hook once.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace cw::workspace_test
