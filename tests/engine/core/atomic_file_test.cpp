#include "engine/core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "tests/support/logger_lines.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFileTest, ReplacesTargetAndLeavesNoTemporary) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  write_json_state(dir / "meta.json", Json{{"status", "queued"}});
  write_json_state(dir / "meta.json", Json{{"status", "done"}});
  EXPECT_EQ(read_file(dir / "meta.json"), "{\n \"status\": \"done\"\n}");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_THROW(write_file_atomic(dir / "missing" / "x.json", "{}"), IoError);
  fs::remove_all(dir);
}

TEST(LogTest, EventsCarryOnlyKeyValuePairs) {
  EXPECT_EQ(format_event("run_done", {{"run", LogId("20240101120000-0a1b2c3d")}, {"pages", 3}, {"ok", true}}),
            "run_done run=20240101120000-0a1b2c3d pages=3 ok=true");
}

TEST(ReadFile, TheWholeContentWhateverTheSizeOnDiskSays) {
  const fs::path dir = fs::temp_directory_path() / ("cw_read_" + random_hex(4));
  fs::create_directories(dir);
  // Empty, one byte, and past the 64 KiB read step with a few bytes over: binary
  // bytes, NUL included, come back as they were.
  std::string big;
  for (std::size_t index = 0; index < (1u << 16) * 3 + 7; ++index) big += static_cast<char>(index * 31 % 256);
  for (const std::string& content : {std::string(), std::string("x"), big}) {
    SCOPED_TRACE(content.size());
    const fs::path file = dir / "statement.pdf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(read_file(file), content);
  }
  // A file whose size on disk is no guide (a kernel file reports none) is still read
  // to its end.
  const std::string status = read_file("/proc/self/status");
  EXPECT_NE(status.find("VmRSS"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(AtomicFileTest, RetriesOnlyWhileTheTargetIsHeld) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  std::filesystem::create_directories(dir);
  int calls = 0;
  AtomicWriteOptions options{.rename_attempts = 40, .rename_pause_ms = 0,
                             .rename = [&](const std::filesystem::path&, const std::filesystem::path&, std::error_code& error) {
                               ++calls;
                               error = std::make_error_code(std::errc::no_such_file_or_directory);
                             }};
  EXPECT_THROW(write_file_atomic(dir / "a.json", "{}", options), IoError);
  EXPECT_EQ(calls, 1);
  calls = 0;
  options.rename = [&](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    if (++calls < 3) {
      error = std::make_error_code(std::errc::permission_denied);
    } else {
      std::filesystem::rename(from, to, error);
    }
  };
  write_file_atomic(dir / "a.json", "{}", options);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(read_file(dir / "a.json"), "{}");
  EXPECT_THROW(read_file(dir), IoError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(AtomicFileTest, SingleRenameWithALongerNameLeavesTheTargetWholeWhenItFails) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  std::filesystem::create_directories(dir);
  write_file_atomic(dir / "profile.json", "before");
  int calls = 0;
  std::string temporary;
  const AtomicWriteOptions options{.name_bytes = 8, .rename_attempts = 1, .rename_pause_ms = 0,
                                   .rename = [&](const std::filesystem::path& from, const std::filesystem::path&,
                                                 std::error_code& error) {
                                     ++calls;
                                     temporary = from.filename().string();
                                     error = std::make_error_code(std::errc::permission_denied);
                                   }};
  EXPECT_THROW(write_file_atomic(dir / "profile.json", "after", options), IoError);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(temporary.size(), std::string(".profile.json.").size() + 16 + 4);
  EXPECT_EQ(read_file(dir / "profile.json"), "before");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// A state write was reported done whatever its sync answered: a disk that failed to
// write the file back left the old text (or none) after a power cut while the caller
// went on as if the new one were kept.
TEST(AtomicFileTest, AWriteIsDoneOnlyWhenTheDiskConfirmsIt) {
  struct Case {
    const char* why;
    std::function<int(int descriptor)> sync;
    bool written;
  };
  const auto answers = [](int error) { return [error](int) { return error; }; };
  const std::vector<Case> cases = {
      {"the disk confirms it", answers(0), true},
      {"the disk failed to write it back", answers(EIO), false},
      {"the disk ran out of room writing it back", answers(ENOSPC), false},
      {"the quota ran out writing it back", answers(EDQUOT), false},
      {"the file system offers no sync", answers(EINVAL), true},
      {"the file system does not support a sync", answers(EOPNOTSUPP), true},
      {"the kernel lacks the call", answers(ENOSYS), true},
      // Closing it first leaves the writer's own close to fail.
      {"the close fails", [](int descriptor) { return ::close(descriptor) == 0 ? 0 : errno; }, false},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_file_atomic(dir / "meta.json", "before");
    const AtomicWriteOptions options{.sync = c.sync};
    if (c.written) {
      write_file_atomic(dir / "meta.json", "after", options);
    } else {
      EXPECT_THROW(write_file_atomic(dir / "meta.json", "after", options), IoError);
    }
    EXPECT_EQ(read_file(dir / "meta.json"), c.written ? "after" : "before");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// What a disk stand-in was asked, in order: "file" for a synced file, "folder <name>"
// for a synced folder, "rename" for the move of the temporary over the target and for
// the old text's putting back, "link" for a hard link it refuses as a filesystem
// without them does.
struct DiskTrace {
  std::vector<std::string> asked;
  int folder_answer = 0;
  // The answers to the files' syncs in turn; past its end, the real sync's.
  std::vector<int> file_answers = {};
  bool hard_links = true;
  AtomicWriteOptions options() {
    AtomicWriteOptions options{
        .rename =
            [this](const fs::path& from, const fs::path& to, std::error_code& error) {
              asked.push_back("rename");
              fs::rename(from, to, error);
            },
        .sync = [this](int descriptor) {
          struct stat info {};
          if (::fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode)) {
            asked.push_back("file");
            const std::size_t turn = std::count(asked.begin(), asked.end(), "file") - 1;
            if (turn < file_answers.size() && file_answers[turn] != 0) return file_answers[turn];
            return ::fsync(descriptor) == 0 ? 0 : errno;
          }
          const fs::path folder = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
          asked.push_back("folder " + folder.filename().string());
          return folder_answer != 0 ? folder_answer : (::fsync(descriptor) == 0 ? 0 : errno);
        }};
    if (!hard_links) {
      options.link = [this](const fs::path&, const fs::path&) {
        asked.push_back("link");
        return EPERM;
      };
    }
    return options;
  }
};

int entries_in(const fs::path& dir) {
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
  return entries;
}

// The rename of a state file was never synced into its folder: a power cut in the
// seconds after the answer could bring the old file back.
TEST(AtomicFileTest, TheRenameIsOnTheDiskThroughItsFolderBeforeTheWriteIsDone) {
  struct Case {
    const char* why;
    bool existed;       // the target had a text before
    int folder_answer;  // 0: the folder's sync is the real one
    bool written;
  };
  const std::vector<Case> cases = {
      {"a file replaced", true, 0, true},
      {"a new file", false, 0, true},
      {"a folder the file system offers no sync for", true, EINVAL, true},
      {"a replaced file whose folder the disk does not confirm", true, EIO, false},
      {"a new file whose folder the disk does not confirm", false, EIO, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
    fs::create_directories(dir / "run");
    if (c.existed) write_file_atomic(dir / "run" / "meta.json", "before");
    DiskTrace disk{.folder_answer = c.folder_answer};
    if (c.written) {
      write_file_atomic(dir / "run" / "meta.json", "after", disk.options());
    } else {
      EXPECT_THROW(write_file_atomic(dir / "run" / "meta.json", "after", disk.options()), WriteNotKept);
    }
    // A replaced file not confirmed gets its old text back by a rename of its own.
    std::vector<std::string> asked = {"file", "rename", "folder run"};
    if (!c.written && c.existed) asked.push_back("rename");
    EXPECT_EQ(disk.asked, asked);
    // Not confirmed, the target is as it was, and nothing else is left beside it.
    if (c.written || c.existed) {
      EXPECT_EQ(read_file(dir / "run" / "meta.json"), c.written ? "after" : "before");
    }
    EXPECT_EQ(entries_in(dir / "run"), c.written || c.existed ? 1 : 0);
    fs::remove_all(dir);
  }
}

// On a filesystem without hard links (vfat, exFAT refuse them as EPERM) the old text
// got no second name, was taken for a file that did not exist, and a folder the disk
// did not confirm lost the file altogether.
TEST(AtomicFileTest, WithoutHardLinksTheOldTextIsCopiedAsideUntilTheFolderConfirmsTheRename) {
  struct Case {
    const char* why;
    bool existed;  // the target had a text before
    int folder_answer;
    std::vector<int> file_answers;
    bool written;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      {"a file replaced", true, 0, {}, true, {"file", "link", "file", "rename", "folder run"}},
      {"a new file", false, 0, {}, true, {"file", "link", "rename", "folder run"}},
      {"a folder the file system offers no sync for", true, EINVAL, {}, true,
       {"file", "link", "file", "rename", "folder run"}},
      {"a replaced file whose folder the disk does not confirm", true, EIO, {}, false,
       {"file", "link", "file", "rename", "folder run", "rename"}},
      {"a new file whose folder the disk does not confirm", false, EIO, {}, false,
       {"file", "link", "rename", "folder run"}},
      // What could not be kept is not replaced.
      {"a copy of the old text the disk does not confirm", true, 0, {0, EIO}, false, {"file", "link", "file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
    fs::create_directories(dir / "run");
    const fs::path target = dir / "run" / "meta.json";
    if (c.existed) write_file_atomic(target, "before");
    DiskTrace disk{.folder_answer = c.folder_answer, .file_answers = c.file_answers, .hard_links = false};
    if (c.written) {
      write_file_atomic(target, "after", disk.options());
    } else {
      EXPECT_THROW(write_file_atomic(target, "after", disk.options()), WriteNotKept);
    }
    EXPECT_EQ(disk.asked, c.asked);
    if (c.written || c.existed) {
      EXPECT_EQ(read_file(target), c.written ? "after" : "before");
    }
    EXPECT_EQ(entries_in(dir / "run"), c.written || c.existed ? 1 : 0);
    fs::remove_all(dir);
  }
}

// A link in a state file's place, on a filesystem without hard links, could be put back
// only as a copy of what it leads to: it is not replaced, and what it leads to is as it was.
TEST(AtomicFileTest, WithoutHardLinksALinkInTheTargetsPlaceIsNotReplaced) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  write_file_atomic(dir / "elsewhere.json", "before");
  fs::create_symlink("elsewhere.json", dir / "meta.json");
  DiskTrace disk{.hard_links = false};
  EXPECT_THROW(write_file_atomic(dir / "meta.json", "after", disk.options()), WriteNotKept);
  EXPECT_EQ(disk.asked, (std::vector<std::string>{"file", "link"}));
  EXPECT_EQ(fs::read_symlink(dir / "meta.json"), "elsewhere.json");
  EXPECT_EQ(read_file(dir / "elsewhere.json"), "before");
  EXPECT_EQ(entries_in(dir), 2);
  fs::remove_all(dir);
}

// The start's clean-up knew only temporaries of 8 hex digits: the 16 of the clients'
// files, and their old texts kept by a write killed before it removed them, stayed
// beside them for ever.
TEST(AtomicFileTest, TheCleanUpTakesEveryHiddenNameAWriteGivesAndNothingElse) {
  struct Case {
    const char* name;
    bool removed;
  };
  constexpr Case cases[] = {
      {".meta.json.0123abcd.tmp", true},
      {".profile.json.0123456789abcdef.tmp", true},
      {".chart.json.00112233445566778899aabbccddeeff.tmp", true},
      // The second name of an old text its file still holds: a write cut short before its rename.
      {".meta.json.0123abcd.old", true},
      // A person's files, or names no write gives.
      {"meta.json", false},
      {"meta.json.0123abcd.tmp", false},
      {".meta.json.tmp", false},
      {".meta.json.0123ABCD.tmp", false},
      {".meta.json.0123abc.tmp", false},
      {".meta.json.012345.tmp", false},
      {".meta.json.0123abcd.tmp.bak", false},
      {".0123abcd.tmp", false},
  };
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  for (const Case& c : cases) std::ofstream(dir / c.name) << "text";
  // A folder of such a name is no file a write left.
  fs::create_directories(dir / "folder" / ".meta.json.89abcdef.tmp");
  // A write asked for fewer random bytes still names its files so the clean-up knows them.
  fs::path short_named;
  const AtomicWriteOptions few{.name_bytes = 1, .rename_attempts = 1,
                               .rename = [&](const fs::path& from, const fs::path&, std::error_code& error) {
                                 short_named = from.filename();
                                 error = std::make_error_code(std::errc::io_error);
                               }};
  EXPECT_THROW(write_file_atomic(dir / "meta.json", "after", few), WriteNotKept);
  std::ofstream(dir / short_named) << "text";

  // An old text its file no longer holds is kept as a refused write keeps it.
  std::ofstream(dir / ".rules.json.89abcdef.old") << "old rules";
  std::ofstream(dir / "rules.json") << "new rules";

  EXPECT_EQ(remove_stale_temporaries(dir), 5);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_EQ(read_file(dir / ".rules.json.kept"), "old rules");
  EXPECT_FALSE(fs::exists(dir / ".rules.json.89abcdef.old"));
  EXPECT_FALSE(fs::exists(dir / short_named)) << short_named;
  EXPECT_EQ(remove_stale_temporaries(dir / "folder"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "folder" / ".meta.json.89abcdef.tmp"));
  fs::remove_all(dir);
}

// A folder made for state files was not synced into the one that holds it: its files,
// each synced, could go with it at a power cut.
TEST(AtomicFileTest, EachFolderMadeIsOnTheDiskThroughTheOneThatHoldsIt) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  DiskTrace disk;
  create_private_directories(dir / "clients" / "local", disk.options().sync);
  EXPECT_EQ(disk.asked, (std::vector<std::string>{"folder " + dir.filename().string(), "folder clients"}));
  disk.asked.clear();
  create_private_directories(dir / "clients" / "local", disk.options().sync);
  EXPECT_TRUE(disk.asked.empty());
  disk.folder_answer = EIO;
  EXPECT_THROW(create_private_directories(dir / "runs", disk.options().sync), WriteNotKept);
  fs::remove_all(dir);
}

// A folder sync refused and the old text's putting back refused too: the write said
// "not kept" while the file held the new text, and the old text, under a hidden name,
// went with the next start's clean-up. So it did where its move aside was refused as well.
TEST(AtomicFileTest, AnOldTextThatCouldNotBePutBackIsKeptUntilAWriteIsTaken) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  const fs::path target = dir / "workspace.json";
  const fs::path kept = dir / ".workspace.json.kept";
  for (const bool hard_links : {true, false}) {
    SCOPED_TRACE(hard_links ? "with hard links" : "without hard links");
    write_file_atomic(target, "confirmed");
    // Every rename over the target after the first is refused, and with `aside_refused`
    // the old text's move aside too.
    int renames_over_target = 0;
    bool aside_refused = false;
    AtomicWriteOptions refusing{
        .rename =
            [&](const fs::path& from, const fs::path& to, std::error_code& error) {
              if ((to == target && ++renames_over_target > 1) || (to == kept && aside_refused)) {
                error = std::make_error_code(std::errc::io_error);
                return;
              }
              fs::rename(from, to, error);
            },
        .sync = [](int descriptor) {
          struct stat info {};
          if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) return EIO;
          return ::fsync(descriptor) == 0 ? 0 : errno;
        }};
    if (!hard_links) refusing.link = [](const fs::path&, const fs::path&) { return EPERM; };
    EXPECT_THROW(write_file_atomic(target, "first try", refusing), WriteNotUndone);
    EXPECT_EQ(read_file(kept), "confirmed");
    // A second refusal keeps the older text, the last the disk confirmed.
    renames_over_target = 0;
    EXPECT_THROW(write_file_atomic(target, "second try", refusing), WriteNotUndone);
    EXPECT_EQ(read_file(kept), "confirmed");
    EXPECT_EQ(remove_stale_temporaries(dir), 0);
    EXPECT_EQ(entries_in(dir), 2);
    write_file_atomic(target, "taken");
    EXPECT_EQ(read_file(target), "taken");
    EXPECT_EQ(entries_in(dir), 1);

    // All three refused: the old text stays under its second name, and the next start
    // moves it aside and says which file holds it.
    write_file_atomic(target, "confirmed");
    renames_over_target = 0;
    aside_refused = true;
    EXPECT_THROW(write_file_atomic(target, "third try", refusing), WriteNotUndone);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(entries_in(dir), 2);
    testing::LoggerLines log("cobblewhistle.storage");
    EXPECT_EQ(remove_stale_temporaries(dir), 0);
    EXPECT_EQ(read_file(kept), "confirmed");
    EXPECT_EQ(read_file(target), "third try");
    EXPECT_TRUE(log.has("old_text_kept file=" + kept.string())) << ::testing::PrintToString(log.lines());
    write_file_atomic(target, "taken");
    EXPECT_EQ(entries_in(dir), 1);
  }
  fs::remove_all(dir);
}

// A file the write created, whose removal the disk refused once the folder did not
// confirm it, was said as an old file that could not be put back, though there was none.
TEST(AtomicFileTest, ANewFileThatCouldNotBeRemovedIsSaidSo) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  const fs::path target = dir / "rules.json";
  AtomicWriteOptions refusing{
      .sync =
          [](int descriptor) {
            struct stat info {};
            if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) return EIO;
            return ::fsync(descriptor) == 0 ? 0 : errno;
          },
      .remove = [](const fs::path&, std::error_code& error) { error = std::make_error_code(std::errc::io_error); }};
  EXPECT_THROW(write_file_atomic(target, "[]", refusing), NewFileNotRemoved);
  EXPECT_EQ(read_file(target), "[]");
  refusing.remove = {};
  EXPECT_THROW(write_file_atomic(dir / "chart.json", "{}", refusing), WriteNotKept);
  EXPECT_FALSE(fs::exists(dir / "chart.json"));
  fs::remove_all(dir);
}

// Where a rename is no atomic replace (exFAT through FUSE), a file being replaced is
// missing for a moment: a reader then took it for absent, or for damage. Waiting for
// the writer instead held the reader as long as the write took on a slow disk (an
// fsync of 30 s), and a file being created was waited for as if it were there.
TEST(AtomicFileTest, AReadBesideAWriteAnswersAtOnceAsTheFileStood) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  const fs::path target = dir / "profile.json";
  using Text = std::optional<std::string>;
  // Readers of the path they are handed: none when missing, throwing when they cannot open it.
  const auto finds = [](const fs::path& path) -> Text {
    if (!fs::exists(path)) return std::nullopt;
    return read_file(path);
  };
  const auto opens = [](const fs::path& path) -> Text { return read_file(path); };
  const auto missing = [](const Text& text) { return !text; };
  enum class Held { at_the_rename, at_the_sync };
  struct Case {
    const char* why;
    bool existed;
    Held held;
    std::function<Text()> read;
    Text answer;
  };
  const std::vector<Case> cases = {
      {"a reader that finds the file missing, while it is replaced", true, Held::at_the_rename,
       [&] { return read_settled<Text>(target, finds, missing); }, "before"},
      {"a reader that cannot open it, while it is replaced", true, Held::at_the_rename,
       [&] { return read_settled<Text>(target, opens, missing); }, "before"},
      // One that cannot be handed the old text waits briefly, then reads the disk.
      {"a reader of the target alone, while it is replaced", true, Held::at_the_rename,
       [&] { return read_settled<Text>(target, [&] { return finds(target); }, missing); }, std::nullopt},
      {"a reader of a file being created, its write slow to reach the disk", false, Held::at_the_sync,
       [&] { return read_settled<Text>(target, finds, missing); }, std::nullopt},
      {"a reader of a file being replaced, its write slow to reach the disk", true, Held::at_the_sync,
       [&] { return read_settled<Text>(target, opens, missing); }, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(target);
    if (c.existed) write_file_atomic(target, "before");
    std::future<Text> answer;
    bool answered_while_held = false;
    // The writer is held until the reader sent then answers, for at most 5 s.
    const auto hold = [&] {
      answer = std::async(std::launch::async, c.read);
      answered_while_held = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    AtomicWriteOptions slow;
    if (c.held == Held::at_the_rename) {
      slow.rename = [&](const fs::path& from, const fs::path& to, std::error_code& error) {
        if (to == target && !answer.valid()) {
          fs::remove(to);
          hold();
        }
        fs::rename(from, to, error);
      };
    } else {
      slow.sync = [&](int descriptor) {
        if (!answer.valid()) hold();
        return ::fsync(descriptor) == 0 ? 0 : errno;
      };
    }
    write_file_atomic(target, "after", slow);
    EXPECT_TRUE(answered_while_held);
    ASSERT_TRUE(answer.valid());
    EXPECT_EQ(answer.get(), c.answer);
    EXPECT_EQ(read_file(target), "after");
  }
  // A file that is not there, with no writer of it, is read once and found missing.
  fs::remove(target);
  int reads = 0;
  EXPECT_FALSE(read_settled<bool>(
      target, [&] { return ++reads, fs::exists(target); }, [](const bool& there) { return !there; }));
  EXPECT_EQ(reads, 1);
  fs::remove_all(dir);
}

// A folder on a disk that keeps no permissions (FAT refuses chmod with EPERM, fusefat
// with ENOSYS) threw, and nothing that set one up could go on.
TEST(AtomicFileTest, AFolderIsOwnerOnlyWhereTheDiskKeepsPermissions) {
  struct Case {
    int refusal;
    std::optional<bool> kept;  // none: refused in words
  };
  const std::vector<Case> cases = {{0, true}, {EPERM, false}, {ENOSYS, false}, {EOPNOTSUPP, false},
                                   {EACCES, std::nullopt}, {EROFS, std::nullopt}};
  const fs::path folder = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const ChmodCall chmod = [&c](const fs::path& path, unsigned mode) {
      EXPECT_EQ(mode, 0700u);
      if (c.refusal == 0) fs::permissions(path, fs::perms::owner_all);
      return c.refusal;
    };
    if (c.kept) {
      EXPECT_EQ(set_owner_only(folder, chmod), *c.kept);
    } else {
      try {
        (void)set_owner_only(folder, chmod);
        ADD_FAILURE() << "not refused";
      } catch (const DiskRefused& refused) {
        EXPECT_EQ(refused.act(), "to make the folder " + folder.string() + " private");
        EXPECT_EQ(refused.code(), c.refusal);
      }
    }
  }
  // exFAT answers every chmod and keeps every folder 0777: the mode it leaves is what counts.
  const ChmodCall ignored = [](const fs::path& path, unsigned) {
    fs::permissions(path, fs::perms::all);
    return 0;
  };
  EXPECT_FALSE(set_owner_only(folder, ignored));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cw
