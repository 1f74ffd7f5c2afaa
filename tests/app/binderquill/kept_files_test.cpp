/*
 * Checks the helpers for files the program keeps: writing them whole, reading one that can be
 * rebuilt, and turning times and dates into text or days. The file tests work in a temporary
 * directory of their own. The time test changes the time zone of the whole process through
 * ZoneScope, which puts the old one back.
 */
#include "app/binderquill/kept_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::day_of;
using binderquill::kept_write_options;
using binderquill::local_time_text;
using binderquill::write_kept;

TEST(KeptFiles, WriteIsIndentedOneAndKeepsNonAscii) {
  testing::TempDir temp;
  const fs::path path = temp.path() / "suppliers.json";
  write_kept(path, Json{{"name", "Café"}, {"list", Json::array({1})}}, kept_write_options());
  // One space of indent for each level, é as its UTF-8 bytes, and no newline after the last brace.
  EXPECT_EQ(file_bytes(path), "{\n \"name\": \"Café\",\n \"list\": [\n  1\n ]\n}");
}

// A replace refused once is not tried again: the target stays whole and no
// temporary file is left beside it.
TEST(KeptFiles, RefusedRenameIsTriedOnceAndLeavesTheTargetWhole) {
  testing::TempDir temp;
  const fs::path path = temp.path() / "matching.json";
  put_bytes(path, "{\"old\": true}");
  int attempts = 0;
  AtomicWriteOptions options = kept_write_options();
  // Takes the place of the real rename, so the write gets as far as replacing the target and then
  // fails. Counting the calls shows whether it is tried again.
  options.rename = [&attempts](const fs::path&, const fs::path&, std::error_code& error) {
    ++attempts;
    error = std::make_error_code(std::errc::permission_denied);
  };
  EXPECT_THROW(write_kept(path, Json{{"new", true}}, options), IoError);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(file_bytes(path), "{\"old\": true}");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(temp.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// The search index is rebuilt when it cannot be read: every failure is none, unlogged.
TEST(KeptFiles, ARebuildableFileReadsAsNoneWhateverIsWrong) {
  testing::TempDir temp;
  const fs::path path = temp.path() / "search_index.json";
  testing::RootCapture capture;
  EXPECT_EQ(binderquill::read_loose(path), std::nullopt);
  // A byte that is not valid UTF-8, an object cut short, and a byte order mark in front of an
  // otherwise valid object.
  for (const std::string& bytes : {std::string("{\"a\": \"\xff\"}"), std::string("{"), std::string("\xEF\xBB\xBF{}")}) {
    put_bytes(path, bytes);
    EXPECT_EQ(binderquill::read_loose(path), std::nullopt) << bytes;
  }
  fs::remove(path);
  // A directory under the file's name: the path exists, but cannot be read as a file.
  fs::create_directory(path);
  EXPECT_EQ(binderquill::read_loose(path), std::nullopt);
  // Looked at after all the failing reads, so it covers the missing file, the bad contents and the
  // directory together.
  EXPECT_TRUE(capture.tails().empty());
  fs::remove(path);
  put_bytes(path, "{\"runs\": []}");
  EXPECT_EQ(binderquill::read_loose(path), parse_json("{\"runs\": []}"));
}

// Sets TZ for the lifetime of the object. The variable belongs to the whole process, so two scopes
// must not overlap on different threads.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied into a string before setenv runs, because the pointer from getenv may no longer be
    // valid after the variable changes.
    if (const char* was = std::getenv("TZ")) was_ = was;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneScope() {
    // An unset TZ has to be unset again: set to empty text it would mean UTC instead of the
    // system's own zone.
    if (was_)
      ::setenv("TZ", was_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> was_;
};

TEST(KeptFiles, LocalTimeCarriesItsOffsetNeverZ) {
  // 2026-07-14T13:26:53Z.
  const std::time_t july = 1784035613;
  {
    ZoneScope zone("UTC");
    EXPECT_EQ(local_time_text(july), "2026-07-14T13:26:53+00:00");
    EXPECT_TRUE(binderquill::now_text().ends_with("+00:00"));
  }
  {
    ZoneScope zone("America/Toronto");
    // Toronto is on summer time in July, four hours behind UTC: 13:26 becomes 09:26.
    EXPECT_EQ(local_time_text(july), "2026-07-14T09:26:53-04:00");
  }
  {
    ZoneScope zone("Asia/Kolkata");
    // The offset has minutes too: 13:26 plus 5:30 is 18:56.
    EXPECT_EQ(local_time_text(july), "2026-07-14T18:56:53+05:30");
  }
}

TEST(KeptFiles, DayReadsTheFirstTenCharactersAsAnIsoDate) {
  const std::optional<Date> march14 = make_date(2026, 3, 14);
  // The day comes from the text, without conversion: 23:59:59-05:00 on 14 March is already 15
  // March in UTC, yet the 14th is expected. Week 11 of 2026 starts on Monday 9 March, so its day 6
  // is Saturday the 14th.
  const struct Case {
    const char* why;
    Json value;
    std::optional<Date> day;
  } cases[] = {
      {"a time with an offset", "2026-03-14T23:59:59-05:00", march14},
      {"the basic form", "20260314", march14},
      {"the basic form as a number", 20260314, march14},
      {"a week date (Saturday of week 11)", "2026-W11-6", march14},
      {"a day first", "14/03/2026", std::nullopt},
      {"empty text", "", std::nullopt},
      {"null", nullptr, std::nullopt},
      {"zero", 0, std::nullopt},
      {"false", false, std::nullopt},
      {"an empty list", Json::array(), std::nullopt},
      {"a day that does not exist", "2026-02-30", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(day_of(c.value), c.day);
  }
}

TEST(KeptFiles, PrintedDateIsTheFirstDateValueThatIsNotEmpty) {
  const Json document = parse_json(R"({"records": [
      {"values": [{"name": "total", "value": "12.00"}, {"name": "date", "value": ""}]},
      {"values": [{"name": "date", "value": "2026-03-14"}, {"name": "date", "value": "2026-03-15"}]}]})");
  // The empty date of the first record is passed over, and of the two dates in the second record
  // the first is taken.
  EXPECT_EQ(binderquill::printed_date(document), "2026-03-14");
  EXPECT_EQ(binderquill::printed_date(parse_json(R"({"records": [{"values": [{"name": "date", "value": null}]}]})")),
            std::nullopt);
  EXPECT_EQ(binderquill::printed_date(Json::object()), std::nullopt);
}

}  // namespace
}  // namespace cw::binderquill_test
