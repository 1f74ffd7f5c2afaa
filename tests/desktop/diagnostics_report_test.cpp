/*
 * Tests the diagnostics report, from scrubbing digits to the size limit, and the life of its
 * report id. The folder cases write a raw log under a temporary root and build the report from
 * that root, so reading, scrubbing, cutting and dropping lines are checked together. The pending
 * id is state of the process: it is handed out again until report_sent is called.
 */
#include "desktop/diagnostics_report.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/hashing.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

class ReportFolder : public ::testing::Test {
 protected:
  ReportFolder() : root_(fs::temp_directory_path() / ("cw-report-" + random_hex(6))) {
    fs::create_directories(root_ / "logs");
  }
  ~ReportFolder() override { fs::remove_all(root_); }
  // Replaces the log on each call, so a test can go on with a second log in the same folder.
  void write_log(const std::string& text) { std::ofstream(log_path(root_), std::ios::binary) << text; }
  fs::path root_;
};

TEST(Scrub, RunsOfFourOrMoreDigitsOfAnyScript) {
  // Each run of at least four digits becomes one "#", whatever its length. In the time stamp the
  // year goes, while the milliseconds stay because the comma ends the run at three digits.
  const struct {
    std::string text;
    std::string scrubbed;
  } cases[] = {
      {"12345 678 9012", "# 678 #"},
      {"123", "123"},
      {"1234", "#"},
      // Fullwidth digits are decimal digits.
      {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94 x", "# x"},
      {"2026-03-01 12:30:45,123 run_created", "#-03-01 12:30:45,123 run_created"},
      {"", ""},
  };
  for (const auto& example : cases) EXPECT_EQ(scrub(example.text), example.scrubbed) << example.text;
}

TEST_F(ReportFolder, TheLastNinetyNineLinesScrubbedThenCut) {
  std::string log;
  for (int line = 1; line <= 250; ++line) log += "line " + std::to_string(line) + "\n";
  write_log(log);
  const Json report = diagnostics_report(root_, "9.9.99999");
  // The version holds five digits in a row and still comes through, so scrubbing does not touch
  // it.
  EXPECT_EQ(report["app_version"], "9.9.99999");
  const Json& tail = report["log_tail"];
  // Of 250 lines the last 99 are 152 to 250; with the head line that makes 100.
  ASSERT_EQ(tail.size(), 100u);
  EXPECT_TRUE(tail[0].get<std::string>().starts_with("report_id="));
  EXPECT_EQ(tail[1], "line 152");
  EXPECT_EQ(tail[99], "line 250");
  EXPECT_EQ(std::string(report.begin().key()), "app_version");

  // A long run of digits shrinks to "#" before the cut to 300 characters.
  write_log(std::string(1000, '7') + "x" + std::string(1000, 'y') + "\n");
  // Scrubbed, the line is "#x" and 1000 y; 300 characters keep 298 of them. Cutting first would
  // have left sevens alone, and so a bare "#".
  EXPECT_EQ(diagnostics_report(root_, "1")["log_tail"][1], "#x" + std::string(298, 'y'));
}

TEST_F(ReportFolder, AnOverSizeReportLosesItsOldestLinesFirst) {
  std::string log;
  // Ninety-nine lines of 300 characters, each counting 600 once escaped.
  for (int line = 0; line < 99; ++line) log += std::string(1, static_cast<char>('a' + line % 26)) + std::string(299, '\xFF') + "\n";
  write_log(log);
  const Json report = diagnostics_report(root_, "1");
  const Json& tail = report["log_tail"];
  EXPECT_LE(dumps(report).size(), MAX_REPORT_BYTES);
  // The limit is met by dropping whole lines. The last line was number 98, and 98 % 26 is 20, so
  // it begins with "u".
  EXPECT_LT(tail.size(), 100u);
  // The newest line stays last, the head first.
  EXPECT_EQ(tail.back().get<std::string>().substr(0, 1), std::string(1, static_cast<char>('a' + 98 % 26)));
  EXPECT_TRUE(tail[0].get<std::string>().starts_with("report_id="));
}

TEST_F(ReportFolder, NoLogGivesTheHeadLineAlone) {
  // The whole folder goes, not just the file, and the report must still be built.
  fs::remove_all(root_ / "logs");
  EXPECT_EQ(diagnostics_report(root_, "1")["log_tail"].size(), 1u);
}

TEST(ReportId, EightCharactersOfTheAlphabetKeptUntilSent) {
  const std::string id = new_report_id();
  EXPECT_EQ(id.size(), REPORT_ID_LENGTH);
  // Finding no character outside the alphabet means that each one belongs to it.
  EXPECT_EQ(id.find_first_not_of(REPORT_ID_ALPHABET), std::string::npos);
  const std::string pending = pending_report_id();
  EXPECT_EQ(pending_report_id(), pending);
  report_sent();
  EXPECT_NE(pending_report_id(), pending);
}

}  // namespace
}  // namespace cw
