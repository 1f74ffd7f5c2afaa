/*
 * Checks the helpers for the workspace's JSON files: whole-file writes, reads shared within a
 * scope, file times, and the test for damage. The checks of a month, of the current time and of
 * lists of parsed values are covered too. The file tests work in a temporary folder, where a
 * replaced rename function plays the part of a refusing system and a witness counts the reads that
 * reach the disk. A read gives nothing for a missing file and for an unreadable one alike, so
 * telling the two apart needs the separate damage test.
 */
#include "app/workspace/files.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/service/http_error.h"
#include "engine/readiness/records/records.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace {
namespace {

using workspace_test::file_text;
using workspace_test::set_mtime;
using workspace_test::write_text;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side apart, and a folder left behind under
  // the same id is cleared first.
  FilesTest() : root_(fs::temp_directory_path() / ("cw-workspace-files-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~FilesTest() override { fs::remove_all(root_); }

  std::vector<std::string> names_in(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

TEST_F(FilesTest, WriteCreatesTheFolderAndWritesIndentedAscii) {
  const fs::path target = root_ / "firm" / "workspace_index.json";
  Json value = Json::object();
  // These two bytes are the one character U+00E9 in UTF-8; on disk it must appear as an ASCII
  // escape.
  value["a"] = "\xC3\xA9";
  value["b"] = Json::object();
  value["c"] = Json::array();
  write_json(target, value);
  EXPECT_EQ(file_text(target), "{\n \"a\": \"\\u00e9\",\n \"b\": {},\n \"c\": []\n}");
  EXPECT_EQ(names_in(target.parent_path()), std::vector<std::string>{"workspace_index.json"});
}

TEST_F(FilesTest, AValueThatCannotBeWrittenLeavesTheOldFileAndNoTemporary) {
  const fs::path target = root_ / "periods.json";
  write_text(target, "{\"kept\": 1}");
  int renames = 0;
  AtomicWriteOptions options = single_rename();
  // This rename only counts its calls, so reaching it at all would show below.
  options.rename = [&](const fs::path&, const fs::path&, std::error_code&) { ++renames; };
  // Watched for any file made in the folder, so a temporary opened and then
  // removed again shows too.
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, root_.c_str(), IN_CREATE), 0);
  // Binary data has no JSON text, so the value is refused before a file is opened.
  EXPECT_THROW(write_json(target, Json{{"bytes", Json::binary({1, 2})}}, options), InvalidValue);
  char events[4096];
  // The watch does not block, so with no event waiting the read returns -1 at once and the test
  // cannot hang here.
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "a file was created";
  // The watch does see a write that goes ahead.
  write_json(root_ / "other.json", Json::object());
  EXPECT_GT(::read(watch, events, sizeof events), 0);
  // Removed so that the final listing holds the target alone.
  fs::remove(root_ / "other.json");
  ::close(watch);
  EXPECT_EQ(renames, 0);
  EXPECT_EQ(file_text(target), "{\"kept\": 1}");
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"periods.json"});
}

TEST_F(FilesTest, ARefusedRenameIsTriedOnceAndLeavesTheTargetWhole) {
  const fs::path target = root_ / "periods.json";
  write_text(target, "{\"kept\": 1}");
  int renames = 0;
  AtomicWriteOptions options = single_rename();
  // Another process holding the target: the kind of refusal other writes wait out.
  options.rename = [&](const fs::path&, const fs::path&, std::error_code& error) {
    ++renames;
    error = std::make_error_code(std::errc::permission_denied);
  };
  // The error code set by the rename reaches the caller as an IoError, and the temporary is gone
  // by then, as the listing below shows.
  EXPECT_THROW(write_json(target, Json{{"new", 2}}, options), IoError);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(file_text(target), "{\"kept\": 1}");
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"periods.json"});
}

TEST_F(FilesTest, ReadGivesNoneForAnythingButAJsonValue) {
  struct Case {
    const char* why;
    std::optional<std::string> text;  // none: no file
    std::optional<Json> expected;
  };
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt},
      {"null is nothing", "null", std::nullopt},
      {"invalid JSON", "{", std::nullopt},
      {"a byte-order mark, which the parser would step over", "\xEF\xBB\xBF{}", std::nullopt},
      {"invalid UTF-8", "\"\xFF\"", std::nullopt},
      {"an array is a value", "[]", Json::array()},
      {"an object", "{\"a\": 1}", Json{{"a", 1}}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.why);
    const fs::path path = root_ / "file.json";
    // The cases share one path, so the last case's file must go first, or a case without text
    // would read it.
    fs::remove(path);
    if (each.text) write_text(path, *each.text);
    EXPECT_EQ(read_json(path), each.expected);
  }
  EXPECT_EQ(read_json(root_), std::nullopt);  // a folder
}

TEST_F(FilesTest, ModificationTimesAreWholeNanoseconds) {
  // A missing file gives 0 and no error.
  EXPECT_EQ(mtime_ns(root_ / "missing.json"), 0);
  const fs::path path = root_ / "file.json";
  write_text(path, "{}");
  // The value has nineteen digits, more than a double can hold, so a conversion through floating
  // point would change the last ones.
  set_mtime(path, 1700000000123456789);
  EXPECT_EQ(mtime_ns(path), 1700000000123456789);
  // Before 1970 the standard library's file clock would read negative.
  set_mtime(path, 5);
  EXPECT_EQ(mtime_ns(path), 5);
}

TEST_F(FilesTest, WithinOneScopeAFileIsReadOnceUnlessItMayBeWrittenBack) {
  const fs::path target = root_ / "periods.json";
  write_text(target, "{\"n\": 1}");
  int reads = 0;
  // The witness hears of reads that go to the disk and not of answers kept by the scope, so the
  // counter tells the two apart.
  witness_reads([&](const fs::path& path) { reads += path == target ? 1 : 0; });
  {
    const ReadOnce outer;
    EXPECT_EQ(read_json(target), Json({{"n", 1}}));
    // Another hand changes it: within the scope the first read stands.
    write_text(target, "{\"n\": 2}");
    {
      // A nested scope shares what the outer one has read: it still gives 1 although the disk now
      // holds 2.
      const ReadOnce inner;
      EXPECT_EQ(read_json(target), Json({{"n", 1}}));
    }
    EXPECT_EQ(reads, 1);
    // Under the lock what is read may be written back: it is read from the disk.
    begin_fresh_reads();
    // The kept value is passed over between the begin and end calls, and the count goes from 1 to
    // 2.
    EXPECT_EQ(read_json(target), Json({{"n", 2}}));
    end_fresh_reads();
    EXPECT_EQ(reads, 2);
    // This thread's own write is what the next read gives, read from nowhere.
    write_client_json(target, Json{{"n", 3}}, single_rename());
    // The written value takes the place of the kept one, so 3 comes back while the count stays at
    // 2.
    EXPECT_EQ(read_json(target), Json({{"n", 3}}));
    EXPECT_EQ(reads, 2);
  }
  // Outside a scope every read goes to the disk.
  write_text(target, "{\"n\": 4}");
  EXPECT_EQ(read_json(target), Json({{"n", 4}}));
  EXPECT_EQ(reads, 3);
  // The witness refers to this test's local variables, so it must be cleared before they go out of
  // scope.
  witness_reads({});
}

TEST(MonthTest, OnlyYearDashMonthPasses) {
  // Months 01 and 12 are the two ends of the range; 00 and 13 just outside it are refused below.
  for (const std::string good : {"2024-01", "1999-12"}) EXPECT_EQ(checked_month(good), good);
  // Arabic-Indic digits are digits to the pattern engine, not to a month.
  for (const std::string bad : {"2024-00", "2024-13", "2024-1", "24-01", "2024-01-05", "", "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-01"}) {
    SCOPED_TRACE(bad);
    try {
      (void)checked_month(bad);
      ADD_FAILURE() << "accepted";
    } catch (const ApiError& error) {
      EXPECT_EQ(error.status(), 400);
      EXPECT_EQ(error.detail(), std::optional<std::string>("A month is written YYYY-MM."));
    }
  }
}

TEST(NowTest, LocalTimeToTheSecond) {
  const std::string now = now_text();
  // Nineteen characters is the length of 2024-05-01T10:00:00, so there is no fraction of a second
  // and no zone at the end.
  ASSERT_EQ(now.size(), 19u);
  EXPECT_EQ(now[10], 'T');
  EXPECT_EQ(now[4], '-');
  EXPECT_EQ(now[13], ':');
}

TEST(ParsedTest, DamagedValuesAreLeftOut) {
  const readiness::SetAside first{.by = "local", .at = "2024-05-01T10:00:00", .reason = "duplicate"};
  const readiness::SetAside third{.by = "local", .at = "2024-05-02T10:00:00", .reason = "not ours"};
  // One damaged value is not an object and the other lacks two members; the sound ones on either
  // side are kept in their order.
  const std::vector<Json> values = {first.to_json(), "text", Json{{"by", "local"}}, third.to_json()};
  EXPECT_EQ(parsed<readiness::SetAside>(values, readiness::SetAside::from_json),
            (std::vector<readiness::SetAside>{first, third}));
}

TEST_F(FilesTest, DamagedFilesAreNotFitToReplace) {
  struct Case {
    const char* why;
    std::optional<std::string> text;
    bool damaged;
  };
  // These members must be objects if they are present. One that is absent is no damage: the second
  // case has only sources.
  const std::vector<std::string_view> members = {"statements", "documents", "sources"};
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"an object", "{\"sources\": {}}", false},
      {"invalid JSON", "{", true},
      {"null", "null", true},
      {"a byte-order mark", "\xEF\xBB\xBF{}", true},
      {"an array", "[]", true},
      {"a member that is no object", "{\"statements\": []}", true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.why);
    const fs::path path = root_ / "periods.json";
    fs::remove(path);
    if (each.text) write_text(path, *each.text);
    // A missing file is not damaged, since writing it would replace nothing, although read_json
    // gives nothing for it just as for invalid JSON.
    EXPECT_EQ(is_damaged(path, members), each.damaged);
  }
}

}  // namespace
}  // namespace cw::workspace
