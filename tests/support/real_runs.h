#pragma once
// A generated PDF through the whole run, as the scan tests of the readers drive the real
// engines, and what the run's one statement must then give. Header-only: it asserts
// with GoogleTest, which only the tests link.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"

namespace cw::testing {

// `pdf` written to a file of its own, read through the run with `services` (the road:
// `text_layer_services()` or `scan_road_services(n)` of run_roads.h) under the currency
// CAD; the file is removed afterwards.
inline RunResult run_pdf(const std::string& pdf, const run::RunServices& services) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("cw_run_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, pdf);
  struct Removal {
    std::filesystem::path path;
    ~Removal() { std::filesystem::remove(path); }
  } removal{path};
  return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
}

// What a real-engine run of one generated statement must give.
struct ReadOrNamed {
  // The reader instance of the route, and the route.
  std::string profile;
  std::string acquisition;
  // The instance's support status, where the test pins it.
  std::optional<std::string> support_status = std::nullopt;
  // Where the engine is known to defeat the printed identity in a way no repair mends,
  // the finding that lets the statement end UNIDENTIFIED instead. None: it may not.
  std::optional<std::string> unidentified_by = std::nullopt;
  // Where the engine is known to defeat detection, the finding that lets the statement
  // end UNSUPPORTED, chosen by no reader. None: `profile` must read it.
  std::optional<std::string> unsupported_by = std::nullopt;
};

// The run's one statement: never an engine or reader error, never read by another
// instance; read by `profile`, PASS, or FAILED naming what stopped it.
inline void expect_read_or_named(const RunResult& result, const ReadOrNamed& expected) {
  const auto is_error = [](const Finding& finding) {
    return finding.reason == "engine_error" || finding.reason == "reader_error";
  };
  std::string findings;
  for (const Finding& finding : result.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_FALSE(is_error(finding)) << findings;
  }
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_FALSE(is_error(finding)) << findings;
  }
  ::testing::Test::RecordProperty("disposition", statement.disposition);
  // Under the instance's id too, so a test that runs several keeps each, with what stopped it.
  ::testing::Test::RecordProperty(expected.profile, statement.disposition + "\n" + findings);
  const auto named = [&](const std::string& text) { return findings.find(text) != std::string::npos; };
  if (expected.unsupported_by && statement.profile_id.value_or("") != expected.profile) {
    EXPECT_EQ(statement.disposition, "UNSUPPORTED") << findings;
    EXPECT_TRUE(named(*expected.unsupported_by)) << findings;
    return;
  }
  EXPECT_EQ(statement.profile_id.value_or(""), expected.profile) << statement.disposition << "\n" << findings;
  EXPECT_EQ(statement.acquisition_mode, expected.acquisition);
  if (expected.support_status) { EXPECT_EQ(statement.support_status, *expected.support_status); }
  if (expected.unidentified_by && statement.disposition == "UNIDENTIFIED") {
    EXPECT_TRUE(named(*expected.unidentified_by)) << findings;
    return;
  }
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n"
                                                                                    << findings;
  if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
}

}  // namespace cw::testing
