// Account-list uploads over a working day: what one upload's parse takes, the service
// gives back, whether the list is accepted or refused, so an idle service stays near
// its size before them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/heap.h"
#include "tests/app/coding_api/coding_fixture.h"
#include "tests/engine/readers/workbook_builder.h"

namespace cw::coding_test {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kTolerance = 50 * kMiB;
constexpr int kUploads = 20;

// What is measured is a service process as its own main() starts one: arenas bounded
// before any thread, then the uploads. The binary's earlier tests leave threads that made
// arenas of their own before any bound, and a heap of their own, so the test runs again
// alone in a process of its own (the child the threadsafe death-test style starts) and
// measures there.
class UploadMemoryTest : public CodingFixture {
 protected:
  void SetUp() override {
    style_before_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    GTEST_FLAG_SET(death_test_style, style_before_);
    CodingFixture::TearDown();
  }

  // In the child: ends the process, 0 where every expectation held.
  [[noreturn]] void measure_in_a_service_of_its_own() {
    // As the service's own main() does before any thread.
    bound_heap_arenas();
    start();
    if (!HasFatalFailure()) uploads_leave_the_service_near_its_size();
    ServiceFixture::TearDown();
    // The parent shows what the child wrote to stderr: each failure, as the child saw it.
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int part = 0; part < result.total_part_count(); ++part) {
      const ::testing::TestPartResult& failure = result.GetTestPartResult(part);
      if (failure.failed()) std::fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(), failure.message());
    }
    std::fflush(nullptr);
    std::_Exit(HasFailure() ? 1 : 0);
  }

  void uploads_leave_the_service_near_its_size();

 private:
  std::string style_before_;
};

// A small file whose sheet inflates to tens of megabytes: one account row repeated.
std::string inflating_workbook() {
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Account</t></is></c>"
                     "<c r=\"B1\" t=\"inlineStr\"><is><t>Type</t></is></c></row>";
  for (int row = 2; row <= 400000; ++row) {
    const std::string at = std::to_string(row);
    rows += "<row r=\"" + at + "\"><c r=\"A" + at + "\" t=\"inlineStr\"><is><t>Rent</t></is></c><c r=\"B" + at +
            "\" t=\"inlineStr\"><is><t>Expense</t></is></c></row>";
  }
  return testing::workbook_bytes({.sheets = {{.name = "Accounts", .rows = rows}}});
}

// A genuine long chart: twenty thousand accounts as CSV.
std::string long_chart_csv() {
  std::string csv = "Account,Type,Number\n";
  for (int account = 0; account < 20000; ++account)
    csv += "Expense account " + std::to_string(account) + ",Expense," + std::to_string(100000 + account) + "\n";
  return csv;
}

void UploadMemoryTest::uploads_leave_the_service_near_its_size() {
  const std::string client_id = new_client();
  struct Case {
    const char* name;
    std::string route;
    std::string bytes;
    std::string filename;
  };
  const std::string workbook = inflating_workbook();
  const std::vector<Case> cases = {
      {"inflating workbook as the chart", "/chart/file", workbook, "accounts.xlsx"},
      {"inflating workbook as the seed", "/seed", workbook, "history.xlsx"},
      {"long chart", "/chart/file", long_chart_csv(), "accounts.csv"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The first upload warms what every later one reuses (threads, tables, the log).
    const Reply first = post_file(client_path(client_id, test.route), test.bytes, test.filename);
    ASSERT_NE(first.status, 0);
    ASSERT_LT(first.status, 500) << first.body;
    const std::size_t before = resident_bytes();
    ASSERT_GT(before, 0u);
    for (int upload = 0; upload < kUploads; ++upload) {
      const Reply reply = post_file(client_path(client_id, test.route), test.bytes, test.filename);
      ASSERT_EQ(reply.status, first.status) << reply.body;
    }
    const std::size_t after = resident_bytes();
    EXPECT_LT(after, before + kTolerance) << "before " << before / kMiB << " MiB, after " << after / kMiB << " MiB";
  }
}

TEST_F(UploadMemoryTest, RepeatedChartAndSeedUploadsLeaveTheIdleServiceNearItsSizeBeforeThem) {
  EXPECT_EXIT(measure_in_a_service_of_its_own(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cw::coding_test
