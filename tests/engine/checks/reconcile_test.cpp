/*
 * Feeds lists of check results to disposition_for and compares the overall verdict, which is
 * FAILED as soon as one status is FAIL or NOT_RUN and PASS otherwise.
 */
#include "engine/checks/reconcile.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace cw {
namespace {

struct DispositionCase {
  const char* why;
  std::array<std::string_view, 6> statuses;
  std::string_view expected;
};

// FAIL is tried in the first and the last position, so a scan that skipped either end would be
// caught.
constexpr DispositionCase kDispositionCases[] = {
    {"not applicable permits a pass",
     {"PASS", "PASS", "NOT_APPLICABLE", "NOT_APPLICABLE", "PASS", "NOT_APPLICABLE"},
     "PASS"},
    {"one not-run forbids a pass", {"PASS", "PASS", "PASS", "PASS", "NOT_RUN", "PASS"}, "FAILED"},
    {"a fail first", {"FAIL", "PASS", "PASS", "PASS", "PASS", "PASS"}, "FAILED"},
    {"a fail last", {"PASS", "PASS", "PASS", "PASS", "PASS", "FAIL"}, "FAILED"},
    {"all not applicable",
     {"NOT_APPLICABLE", "NOT_APPLICABLE", "NOT_APPLICABLE", "NOT_APPLICABLE", "NOT_APPLICABLE", "NOT_APPLICABLE"},
     "PASS"},
    {"an unknown status does not forbid", {"PASS", "PASS", "PASS", "PASS", "PASS", "NOT_ASSESSED"}, "PASS"},
};

TEST(DispositionFor, OnlyFailAndNotRunForbidAPass) {
  for (const DispositionCase& entry : kDispositionCases) {
    SCOPED_TRACE(entry.why);
    std::vector<CheckResult> checks;
    for (std::string_view status : entry.statuses) {
      // Id and reason are the same in every result, so the verdict can depend on status alone.
      checks.push_back(CheckResult{.check_id = "value", .status = std::string(status), .reason = "whatever"});
    }
    EXPECT_EQ(disposition_for(checks), entry.expected);
  }
}

// With no results there is nothing to forbid a pass.
TEST(DispositionFor, EmptySequencePasses) { EXPECT_EQ(disposition_for({}), "PASS"); }

}  // namespace
}  // namespace cw
