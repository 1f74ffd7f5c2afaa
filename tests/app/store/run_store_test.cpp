#include "app/store/run_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/errors.h"
#include "store_test_support.h"
#include "written_file.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::upload_of;

constexpr std::int64_t kMiB = 1048576;

std::string file_text(const fs::path& path) { return read_file(path); }

void write_text(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::size_t entries_under(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// What is under the root besides the spool's own folder, and in the spool.
std::size_t left_behind(const fs::path& root) {
  const fs::path spool = root / std::string(SPOOL_FOLDER);
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(root)) count += entry.path() == spool ? entries_under(spool) : 1;
  return count;
}

class RunStoreTest : public ::testing::Test {
 protected:
  RunMeta create(std::vector<Upload> uploads, std::string owner = "local", std::int64_t max_file = 50 * kMiB,
                 std::int64_t max_run = 200 * kMiB) {
    return store.create(owner, uploads, max_file, max_run);
  }

  TempDir temp;
  LocalRunStore store{temp.path() / "data" / "runs"};
};

TEST_F(RunStoreTest, RootIsCreatedAbsoluteAndResolved) {
  EXPECT_TRUE(fs::is_directory(temp.path() / "data" / "runs"));
  EXPECT_EQ(store.root(), fs::canonical(temp.path() / "data" / "runs"));
}

TEST_F(RunStoreTest, StoresUploadsByPositionAndWritesTheRecordLast) {
  auto stored = create({upload_of("Relev\xC3\xA9 mars.pdf", "%PDF-1.4 one"), upload_of("b.pdf", ""),
                        upload_of("../../etc/passwd", "a,b\n", ".csv")});
  EXPECT_EQ(stored.status, "queued");
  EXPECT_EQ(stored.owner, "local");
  ASSERT_EQ(stored.files.size(), 3u);
  EXPECT_EQ(stored.files[2], (StoredFile{.file_id = "document_3",
                                         .name = "../../etc/passwd",
                                         .stored_name = "f3.csv",
                                         .size = 4,
                                         .currency_assertion = std::nullopt}));
  // A zero-byte upload is an empty file of size 0.
  EXPECT_EQ(stored.files[1].size, 0);
  const fs::path dir = store.root() / stored.run_id;
  EXPECT_EQ(file_text(dir / "files" / "f1.pdf"), "%PDF-1.4 one");
  EXPECT_EQ(file_text(dir / "files" / "f2.pdf"), "");
  EXPECT_EQ(file_text(dir / "meta.json"), run_meta_text(stored));
  EXPECT_EQ(store.meta("local", stored.run_id), stored);
  // Nothing but the files folder and the record.
  EXPECT_EQ(entries_under(dir), 2u);
}

TEST_F(RunStoreTest, CurrencyAssertionIsRecorded) {
  Upload upload = upload_of("a.pdf", "x");
  upload.currency = "CAD";
  EXPECT_EQ(create({upload}).files[0].currency_assertion, "CAD");
}

TEST_F(RunStoreTest, EmptyUploadListGivesAQueuedRunWithoutFiles) {
  const RunMeta stored = create({});
  EXPECT_TRUE(stored.files.empty());
  EXPECT_EQ(store.meta("local", stored.run_id), stored);
}

TEST_F(RunStoreTest, SizeLimitsAtTheirBoundaries) {
  struct Case {
    const char* why;
    std::vector<std::int64_t> sizes;
    std::int64_t max_file;
    std::int64_t max_run;
    const char* refusal;  // null: stored
  };
  const std::string run_sentence = std::string(RUN_TOO_LARGE);
  const Case kCases[] = {
      {"a file of exactly the per-file limit", {2 * kMiB}, 2 * kMiB, 10 * kMiB, nullptr},
      {"one byte more", {2 * kMiB + 1}, 2 * kMiB, 10 * kMiB, "A file is larger than 2 MB."},
      {"two files adding up to exactly the run limit", {kMiB, 2 * kMiB}, 2 * kMiB, 3 * kMiB, nullptr},
      {"one byte more in the second file", {kMiB, 2 * kMiB + 1}, 3 * kMiB, 3 * kMiB, run_sentence.c_str()},
      {"one piece over both limits names the file", {kMiB + 10}, kMiB + 5, kMiB + 5, "A file is larger than 1 MB."},
      {"a per-file limit under one MiB", {kMiB}, kMiB - 1, 10 * kMiB, "A file is larger than 0 MB."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<Upload> uploads;
    for (const std::int64_t size : c.sizes) {
      uploads.push_back(Upload{
          .name = "a.pdf", .stream = testing::sized_stream(static_cast<std::size_t>(size)), .extension = ".pdf"});
    }
    if (c.refusal == nullptr) {
      const RunMeta stored = create(uploads, "local", c.max_file, c.max_run);
      EXPECT_EQ(stored.files.back().size, c.sizes.back());
      EXPECT_TRUE(store.remove(stored.run_id));
      continue;
    }
    try {
      create(uploads, "local", c.max_file, c.max_run);
      ADD_FAILURE() << "stored";
    } catch (const UploadTooLarge& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.refusal);
    }
    // The whole run directory is gone, the first file with it.
    EXPECT_EQ(left_behind(store.root()), 0u);
  }
}

TEST_F(RunStoreTest, FiftyMegabyteLimitSentence) {
  EXPECT_EQ(file_too_large_sentence(52428800), "A file is larger than 50 MB.");
}

TEST_F(RunStoreTest, ReadingStopsAtThePieceThatCrossesTheLimit) {
  auto log = std::make_shared<testing::StreamLog>();
  std::vector<Upload> uploads{
      Upload{.name = "big.pdf", .stream = testing::sized_stream(10 * kMiB, log), .extension = ".pdf"}};
  EXPECT_THROW(create(uploads, "local", 2 * kMiB, 20 * kMiB), UploadTooLarge);
  // Two pieces pass, the third crosses; the rest of the stream is never read.
  EXPECT_EQ(log->reads, 3);
}

TEST_F(RunStoreTest, AFailingStreamRemovesTheRunAndPassesItsError) {
  std::vector<Upload> uploads{upload_of("a.pdf", "fine"),
                              Upload{.name = "b.pdf",
                                     .stream = [](std::size_t) -> std::string { throw IoError("connection reset"); },
                                     .extension = ".pdf"}};
  EXPECT_THROW(create(uploads), IoError);
  EXPECT_EQ(left_behind(store.root()), 0u);
}

TEST_F(RunStoreTest, AnExtensionThatCouldLeaveTheFilesFolderIsRefused) {
  for (const char* extension : {"/../../meta.json", ".pdf/x", "..", ".p\\df"}) {
    SCOPED_TRACE(extension);
    EXPECT_THROW(create({upload_of("a.pdf", "x", extension)}), InvalidValue);
    EXPECT_EQ(left_behind(store.root()), 0u);
  }
}

TEST_F(RunStoreTest, OwnersSeeOnlyTheirOwnRuns) {
  const RunMeta mine = create({}, "local");
  const RunMeta theirs = create({}, "someone-else");
  EXPECT_EQ(store.meta("local", theirs.run_id), std::nullopt);
  EXPECT_EQ(store.runs_of("local"), std::vector<RunMeta>{mine});
  EXPECT_EQ(store.all_runs().size(), 2u);
}

TEST(RunStoreListing, NewestFirstAndOnlyRealRuns) {
  TempDir temp;
  std::vector<LocalTime> times = {LocalTime(std::chrono::seconds(1000)), LocalTime(std::chrono::seconds(3000)),
                                  LocalTime(std::chrono::seconds(2000))};
  std::size_t next = 0;
  LocalRunStore store(temp.path() / "runs", {.clock = [&] { return times[next++]; }});
  const RunMeta first = store.create("local", {}, 1, 1);
  const RunMeta third = store.create("local", {}, 1, 1);
  const RunMeta second = store.create("local", {}, 1, 1);
  // A folder named like a run without a record, a damaged record, and a stray file.
  fs::create_directory(store.root() / "20990101000000-0000abcd");
  fs::create_directory(store.root() / "20990101000000-0000abce");
  write_text(store.root() / "20990101000000-0000abce" / "meta.json", "{\"run_id\": ");
  write_text(store.root() / "notes.txt", "x");
  // A stray name that is not UTF-8: file names are bytes here.
  write_text(store.root() / "stray-\xFF", "x");
  const auto runs = store.all_runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].run_id, third.run_id);
  EXPECT_EQ(runs[1].run_id, second.run_id);
  EXPECT_EQ(runs[2].run_id, first.run_id);
  fs::remove_all(store.root());
  EXPECT_TRUE(store.all_runs().empty());
}

TEST_F(RunStoreTest, RunIdsAreValidatedIntoTheRoot) {
  const fs::path outside = temp.path() / "outside";
  fs::create_directories(outside / "files");
  const RunMeta real = create({});
  write_text(outside / "meta.json", file_text(store.root() / real.run_id / "meta.json"));
  // A link named like a run id that leads elsewhere is never served.
  fs::create_directory_symlink(outside, store.root() / "20250314093005-5f0c2a9e");
  EXPECT_EQ(store.run_dir("20250314093005-5f0c2a9e"), std::nullopt);
  EXPECT_EQ(store.meta("local", "20250314093005-5f0c2a9e"), std::nullopt);
  EXPECT_FALSE(store.remove("20250314093005-5f0c2a9e"));
  EXPECT_TRUE(fs::exists(outside / "meta.json"));
  for (const char* id : {"../outside", "..", "", "20250314093005-5F0C2A9E"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(store.run_dir(id), std::nullopt);
    EXPECT_EQ(store.meta("local", id), std::nullopt);
    EXPECT_FALSE(store.remove(id));
  }
  EXPECT_EQ(store.run_dir(real.run_id), store.root() / real.run_id);
}

TEST_F(RunStoreTest, RecordsWithForeignIdsAreRefused) {
  RunMeta forged = create({});
  forged.run_id = "../outside";
  EXPECT_THROW(store.update(forged), InvalidValue);
  EXPECT_THROW(store.save_result(forged, "{}"), InvalidValue);
  try {
    store.save_extra(forged, "codes", "{}");
    ADD_FAILURE() << "written";
  } catch (const StorageError& refusal) {
    EXPECT_EQ(std::string(refusal.what()), NOT_PART_OF_A_RUN);
  }
  EXPECT_EQ(store.result(forged), std::nullopt);
  EXPECT_FALSE(fs::exists(temp.path() / "data" / "outside"));
}

TEST_F(RunStoreTest, FilePathServesOnlyStoredFilesInsideFiles) {
  RunMeta stored = create({upload_of("a.pdf", "one"), upload_of("b.pdf", "two")});
  const fs::path files = store.root() / stored.run_id / "files";
  EXPECT_EQ(store.file_path(stored, "document_2"), files / "f2.pdf");
  EXPECT_EQ(store.file_path(stored, "document_3"), std::nullopt);
  EXPECT_EQ(store.file_path(stored, "f1.pdf"), std::nullopt);
  fs::remove(files / "f2.pdf");
  EXPECT_EQ(store.file_path(stored, "document_2"), std::nullopt);
  // A record whose stored name leads out of files/ is never served.
  RunMeta tampered = stored;
  tampered.files[0].stored_name = "../meta.json";
  EXPECT_EQ(store.file_path(tampered, "document_1"), std::nullopt);
  tampered.files[0].stored_name = "/etc/hostname";
  EXPECT_EQ(store.file_path(tampered, "document_1"), std::nullopt);
  // Nor a link inside files/ that leads elsewhere.
  write_text(temp.path() / "secret.pdf", "secret");
  fs::create_symlink(temp.path() / "secret.pdf", files / "f9.pdf");
  tampered.files[0].stored_name = "f9.pdf";
  EXPECT_EQ(store.file_path(tampered, "document_1"), std::nullopt);
}

// A run's record and result were moved into place but their folder was never synced:
// a power cut after the run was answered done could bring back a run without its result.
TEST_F(RunStoreTest, ARunsRecordResultAndSideFilesAreOnTheDiskThroughTheirFolder) {
  auto trace = std::make_shared<testing::FolderSyncTrace>();
  LocalRunStore traced(temp.path() / "data" / "runs",
                       LocalRunStoreOptions{.write = AtomicWriteOptions{.sync = [trace](int descriptor) {
                                              trace->seen(descriptor);
                                              return ::fsync(descriptor) == 0 ? 0 : errno;
                                            }}});
  RunMeta run = traced.create("local", std::vector<Upload>{upload_of("march.pdf", "%PDF one")}, kMiB, kMiB);
  run.status = "done";
  traced.update(run);
  traced.save_result(run, "{\"statements\": []}");
  traced.save_extra(run, "codes", "{}");
  EXPECT_EQ(trace->unconfirmed(), std::vector<std::string>{});
  EXPECT_EQ(traced.result(run), parse_json("{\"statements\": []}"));
}

TEST_F(RunStoreTest, ResultsAndSideFiles) {
  const RunMeta stored = create({});
  EXPECT_EQ(store.result(stored), std::nullopt);
  EXPECT_FALSE(store.stored_result(stored));
  store.save_result(stored, "{\"statements\": []}");
  EXPECT_EQ(store.result(stored), parse_json("{\"statements\": []}"));
  const std::optional<StoredResult> read = store.stored_result(stored);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->result, parse_json("{\"statements\": []}"));
  EXPECT_EQ(read->stamp, file_stamp(store.root() / stored.run_id / "result.json"));
  write_text(store.root() / stored.run_id / "result.json", "{\"statements\": [");
  // A damaged result is an error, not an absence.
  EXPECT_THROW(store.result(stored), InvalidValue);
  EXPECT_THROW((void)store.stored_result(stored), InvalidValue);

  EXPECT_EQ(store.extra(stored, "codes"), std::nullopt);
  store.save_extra(stored, "codes", "{\"document_1\": {\"0\": \"4000\"}}");
  EXPECT_EQ(file_text(store.root() / stored.run_id / "codes.json"), "{\"document_1\": {\"0\": \"4000\"}}");
  EXPECT_EQ(store.extra(stored, "codes"), parse_json("{\"document_1\": {\"0\": \"4000\"}}"));
  for (const char* name : {"result", "codes.json", "meta", "../codes", ""}) {
    SCOPED_TRACE(name);
    try {
      store.save_extra(stored, name, "{}");
      ADD_FAILURE() << "written";
    } catch (const StorageError& refusal) {
      EXPECT_EQ(std::string(refusal.what()), NOT_PART_OF_A_RUN);
    }
    EXPECT_THROW(store.extra(stored, name), StorageError);
  }
}

// Everything a served result file gives, read in small pieces as a reply sends it.
std::optional<std::string> served(const std::shared_ptr<const ResultFile>& file) {
  if (file == nullptr) return std::nullopt;
  std::string text;
  while (text.size() < file->size()) {
    if (!file->read(text.size(), 7, text)) return std::nullopt;
  }
  return text;
}

TEST_F(RunStoreTest, AWrittenResultIsServedFromItsFileAlsoAfterARestart) {
  const RunMeta stored = create({});
  EXPECT_EQ(store.result_file(stored), nullptr);
  const std::string text = "{\n \"statements\": [\n  \"caf\u00e9\"\n ]\n}";
  store.write_result(stored, [&text](const TextSink& sink) {
    for (std::size_t at = 0; at < text.size(); at += 5) sink(std::string_view(text).substr(at, 5));
  });
  EXPECT_EQ(file_text(store.root() / stored.run_id / "result.json"), text);
  EXPECT_EQ(served(store.result_file(stored)), text);
  // A store made afresh over the same folder, as after a restart, knows it too.
  EXPECT_EQ(served(LocalRunStore(store.root()).result_file(stored)), text);

  const fs::path file = store.root() / stored.run_id / "result.json";
  struct Case {
    const char* why;
    const char* replaced_by;
    bool serves;
  };
  const Case kCases[] = {
      // Damaged after it was written: left to `result`, which answers the error.
      {"cut short", "{\"statements\": [", false},
      {"not JSON", "\xff\xfe", false},
      // Written by something else but well-formed: checked once and served.
      {"another well-formed result", "{\"statements\": [1]}", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    write_text(file, c.replaced_by);
    LocalRunStore restarted(store.root());
    for (LocalRunStore* reader : {&store, &restarted}) {
      EXPECT_EQ(served(reader->result_file(stored)), c.serves ? std::optional<std::string>(c.replaced_by) : std::nullopt);
      if (!c.serves) {
        EXPECT_THROW(reader->result(stored), InvalidValue);
      }
    }
  }
  // A writer that fails leaves the result before it in place.
  write_text(file, text);
  EXPECT_THROW(store.write_result(stored,
                                  [](const TextSink& sink) {
                                    sink("{");
                                    throw IoError("disk full");
                                  }),
               IoError);
  EXPECT_EQ(file_text(file), text);
}

TEST_F(RunStoreTest, AViewIsReadOnlyBesideTheResultItWasMadeFrom) {
  const RunMeta stored = create({});
  const auto view_of = [](const char* text) { return [text](const TextSink& sink) { sink(text); }; };
  // No result yet: nothing to make a view of.
  store.write_view(stored, view_of("early\n"));
  EXPECT_EQ(store.view_text(stored), std::nullopt);
  store.save_result(stored, "{\"statements\": []}");
  store.write_view(stored, view_of("first\n"));
  EXPECT_EQ(store.view_text(stored), "first\n");
  EXPECT_EQ(LocalRunStore(store.root()).view_text(stored), "first\n");

  const fs::path dir = store.root() / stored.run_id;
  struct Case {
    const char* why;
    std::function<void()> change;
  };
  const Case kCases[] = {
      // A result stored again takes the view of the one before with it.
      {"a new result", [&] { store.save_result(stored, "{\"statements\": [1]}"); }},
      {"the result replaced by something else", [&] { write_text(dir / "result.json", "{\"statements\": [2]}"); }},
      {"the view changed on disk", [&] { write_text(dir / "view.jsonl", "other\n"); }},
      {"the view removed", [&] { fs::remove(dir / "view.jsonl"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    store.save_result(stored, "{\"statements\": []}");
    store.write_view(stored, view_of("made\n"));
    ASSERT_EQ(store.view_text(stored), "made\n");
    c.change();
    EXPECT_EQ(store.view_text(stored), std::nullopt);
  }
  EXPECT_TRUE(store.remove(stored.run_id));
  store.write_view(stored, view_of("late\n"));
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(RunStoreTest, DeletedRunsStayDeleted) {
  RunMeta stored = create({upload_of("a.pdf", "one")});
  EXPECT_FALSE(store.remove("20250314093005-5f0c2a9e"));
  EXPECT_TRUE(store.remove(stored.run_id));
  EXPECT_FALSE(store.remove(stored.run_id));
  EXPECT_TRUE(store.all_runs().empty());
  stored.status = "done";
  store.update(stored);
  store.save_result(stored, "{}");
  store.save_extra(stored, "codes", "{}");
  EXPECT_FALSE(fs::exists(store.root() / stored.run_id));
}

TEST_F(RunStoreTest, DamagedRecordMakesTheRunAbsent) {
  const RunMeta stored = create({});
  write_text(store.root() / stored.run_id / "meta.json", "\xff\xfe not json");
  EXPECT_EQ(store.meta("local", stored.run_id), std::nullopt);
  EXPECT_TRUE(store.all_runs().empty());
  // Nothing is repaired.
  EXPECT_EQ(file_text(store.root() / stored.run_id / "meta.json"), "\xff\xfe not json");
}

// Permission bits of every folder and file under the root, itself included, that
// anyone but the owner holds.
std::vector<std::string> open_to_others(const fs::path& root) {
  std::vector<std::string> open;
  const auto check = [&](const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) open.push_back(path.string());
  };
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) check(entry.path());
  return open;
}

TEST_F(RunStoreTest, FoldersAndFilesAreOwnerOnly) {
  const RunMeta stored = create({upload_of("march.pdf", "%PDF-1.4", ".pdf")});
  store.save_result(stored, "{}");
  store.save_extra(stored, EXTRA_NAMES.front(), "{}");
  EXPECT_EQ(open_to_others(store.root()), std::vector<std::string>{});
}

TEST_F(RunStoreTest, TidyingAtStartTakesCutShortWritesAndLeavesRunsWithoutARecordAlone) {
  // A process killed after the upload's file and before its record.
  const pid_t child = ::fork();
  if (child == 0) {
    LocalRunStore own(store.root());
    bool told = false;
    const Upload upload{.name = "march.pdf",
                        .stream = [&](std::size_t) {
                          if (told) ::pause();
                          told = true;
                          return std::string("%PDF-1.4 a client's statement");
                        },
                        .extension = ".pdf"};
    (void)own.create("local", std::span<const Upload>(&upload, 1), kMiB, kMiB);
    ::_exit(0);
  }
  // The first piece is written before the second is asked for.
  fs::path orphan;
  const fs::path spool = store.root() / std::string(SPOOL_FOLDER);
  for (int wait = 0; wait < 1000 && orphan.empty(); ++wait) {
    std::error_code absent;
    for (const auto& entry : fs::directory_iterator(spool, absent)) {
      if (fs::exists(entry.path() / "files" / "f1.pdf") && fs::file_size(entry.path() / "files" / "f1.pdf") > 0)
        orphan = entry.path();
    }
    if (orphan.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_FALSE(orphan.empty());
  ASSERT_FALSE(fs::exists(orphan / "meta.json"));
  // Until it is answered, an upload is no run of the store's.
  EXPECT_TRUE(store.all_runs().empty());
  EXPECT_FALSE(fs::exists(store.root() / orphan.filename()));

  const RunMeta kept = create({upload_of("april.pdf", "%PDF-1.4", ".pdf")});
  write_text(store.root() / kept.run_id / ".result.json.0123abcd.tmp", "{");
  // A record damaged after the run was done: one key gone from its first file.
  RunMeta finished = create({upload_of("may.pdf", "%PDF-1.4 May", ".pdf")});
  store.save_result(finished, "{\"schema\": \"done\"}");
  finished.status = std::string(STATUS_DONE);
  store.update(finished);
  Json record = parse_json(file_text(store.root() / finished.run_id / "meta.json"));
  record["files"][0].erase("size");
  write_text(store.root() / finished.run_id / "meta.json", dumps(record));
  write_text(store.root() / finished.run_id / ".meta.json.0123abcd.tmp", "{");
  const RunMeta damaged = create({});
  write_text(store.root() / damaged.run_id / "meta.json", "not json");
  fs::create_directories(store.root() / "notes");
  const auto listing = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = file_text(entry.path());
    return files;
  };
  const auto before = listing(store.root() / finished.run_id);

  // A run that was done once and lost its record: its result shows it was a run.
  const RunMeta bare = create({upload_of("june.pdf", "%PDF-1.4 June", ".pdf")});
  store.save_result(bare, "{\"schema\": \"done\"}");
  fs::remove(store.root() / bare.run_id / "meta.json");
  const auto bare_files = listing(store.root() / bare.run_id);
  // A run answered and still queued whose record was lost: its folder holds only the
  // person's files, as an upload cut short once did, and is kept all the same.
  const RunMeta queued = create({upload_of("july.pdf", "%PDF-1.4 July", ".pdf")});
  fs::remove(store.root() / queued.run_id / "meta.json");
  const auto queued_files = listing(store.root() / queued.run_id);
  ASSERT_EQ(queued_files.size(), 1u);
  std::vector<std::string> unreadable = {finished.run_id, damaged.run_id, bare.run_id, queued.run_id};
  std::sort(unreadable.begin(), unreadable.end());
  // Twice, as two starts would: nothing of theirs goes, and each start names them again.
  for (int start = 0; start < 2; ++start) {
    const TidiedStore tidied = store.tidy_at_start();
    EXPECT_EQ(tidied.unreadable, unreadable);
    // The one run whose record reads, as a listing gives it.
    std::vector<std::string> listed;
    for (const RunMeta& meta : tidied.runs) listed.push_back(meta.run_id);
    EXPECT_EQ(listed, std::vector<std::string>{kept.run_id});
    EXPECT_EQ(listing(store.root() / finished.run_id), before);
    // The upload cut short before its record was never a run the person was told of.
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_EQ(listing(store.root() / bare.run_id), bare_files);
    EXPECT_EQ(listing(store.root() / queued.run_id), queued_files);
    EXPECT_EQ(file_text(store.root() / damaged.run_id / "meta.json"), "not json");
  }
  EXPECT_FALSE(fs::exists(store.root() / kept.run_id / ".result.json.0123abcd.tmp"));
  EXPECT_TRUE(fs::exists(store.root() / kept.run_id / "files" / "f1.pdf"));
  // Not a run folder of this store's naming: not its to touch.
  EXPECT_TRUE(fs::exists(store.root() / "notes"));
  // The runs without a readable record are absent to the store.
  ASSERT_EQ(store.all_runs().size(), 1u);
  EXPECT_EQ(store.meta("local", finished.run_id), std::nullopt);
}

// Stands in for another process holding the target for the first few attempts.
struct HeldRename {
  int refusals;
  int attempts = 0;
  void operator()(const fs::path& from, const fs::path& to, std::error_code& error) {
    if (++attempts <= refusals) {
      error = std::make_error_code(std::errc::permission_denied);
      return;
    }
    fs::rename(from, to, error);
  }
};

class RunStoreAtomicWrite : public ::testing::Test {
 protected:
  // The next update meets a target held for this many attempts.
  void hold_for(int attempts) {
    held->refusals = attempts;
    held->attempts = 0;
  }

  TempDir temp;
  std::shared_ptr<HeldRename> held = std::make_shared<HeldRename>(HeldRename{.refusals = 0});
  LocalRunStore store{temp.path(),
                      {.write = {.rename_pause_ms = 1,
                                 .rename = [held = held](const fs::path& from, const fs::path& to,
                                                         std::error_code& error) { (*held)(from, to, error); }}}};
  RunMeta stored = store.create("local", {}, 1, 1);
  fs::path dir = store.root() / stored.run_id;
};

TEST_F(RunStoreAtomicWrite, ARenameHeldAFewTimesThenReleasedReplacesTheRecord) {
  hold_for(39);
  stored.status = "processing";
  store.update(stored);
  EXPECT_EQ(held->attempts, 40);
  EXPECT_EQ(store.meta("local", stored.run_id)->status, "processing");
  EXPECT_EQ(entries_under(dir), 2u);
}

TEST_F(RunStoreAtomicWrite, ARenameHeldThroughEveryAttemptKeepsTheOldRecord) {
  const std::string before = file_text(dir / "meta.json");
  hold_for(40);
  stored.status = "done";
  EXPECT_THROW(store.update(stored), IoError);
  EXPECT_EQ(held->attempts, 40);
  EXPECT_EQ(file_text(dir / "meta.json"), before);
  // No temporary file stays behind.
  EXPECT_EQ(entries_under(dir), 2u);
}

TEST_F(RunStoreTest, UploadsReadFromAnOpenStream) {
  std::istringstream source(std::string(2 * kMiB + 3, 'z'));
  const RunMeta run = create({Upload{.name = "a.pdf", .stream = istream_reader(source), .extension = ".pdf"}});
  EXPECT_EQ(run.files[0].size, 2 * kMiB + 3);
  EXPECT_EQ(fs::file_size(store.root() / run.run_id / "files" / "f1.pdf"), 2 * kMiB + 3);
}

// A disk that answers renames and syncs as told, and writes down what it was asked,
// each path relative to the store's root.
struct ScriptedDisk {
  fs::path root;
  // The errno a rename with flags answers, and one without; 0 does the rename.
  int flagged_rename = 0;
  int plain_rename = 0;
  // The entries whose sync answers `sync_error`; the others are synced.
  std::function<bool(const fs::path&)> sync_fails = {};
  int sync_error = EIO;
  // The files whose writes answer `write_error`, and whose close, once it is done,
  // answers EIO.
  std::function<bool(const fs::path&)> write_fails = {};
  int write_error = ENOSPC;
  std::function<bool(const fs::path&)> close_fails = {};
  std::vector<std::string> asked = {};

  StoreDisk disk() {
    return StoreDisk{
        .rename =
            [this](const fs::path& from, const fs::path& to, unsigned flags) {
              asked.push_back((flags != 0 ? "flagged rename " : "rename ") + fs::relative(from, root).string() +
                              " " + fs::relative(to, root).string());
              const int refusal = flags != 0 ? flagged_rename : plain_rename;
              return refusal != 0 ? refusal : rename_on_disk(from, to, flags);
            },
        .sync =
            [this](int descriptor, const fs::path& path) {
              asked.push_back("sync " + fs::relative(path, root).string());
              return sync_fails && sync_fails(path) ? sync_error : sync_on_disk(descriptor, path);
            },
        .write =
            [this](int descriptor, const fs::path& path, std::string_view bytes) {
              return write_fails && write_fails(path) ? write_error : write_on_disk(descriptor, path, bytes);
            },
        .close =
            [this](int descriptor, const fs::path& path) {
              const int closed = close_on_disk(descriptor, path);
              return close_fails && close_fails(path) ? EIO : closed;
            },
    };
  }
};

class RunStoreOnADisk : public ::testing::Test {
 protected:
  // A store over the scripted disk, made afresh for each case.
  LocalRunStore& store_on(ScriptedDisk& script) {
    script.root = fs::weakly_canonical(temp.path()) / "runs";
    store.emplace(script.root, LocalRunStoreOptions{.disk = script.disk()});
    return *store;
  }
  std::vector<Upload> two_files() const {
    return {upload_of("march.pdf", "%PDF-1.4 March"), upload_of("april.csv", "a,b\n", ".csv")};
  }
  // What a document batch is made with besides its files.
  std::vector<SideFile> side_files() const {
    return {{"request", R"({"kind": "invoice", "group": "M\u00e4rz"})"}, {"client", R"({"client_id": "c_1"})"}};
  }

  TempDir temp;
  std::optional<LocalRunStore> store;
};

TEST_F(RunStoreOnADisk, EveryFileAndFolderOfANewRunIsSyncedBeforeItIsMovedInAndTheRootAfter) {
  ScriptedDisk script;
  LocalRunStore& runs = store_on(script);
  const RunMeta made = runs.create("local", two_files(), kMiB, kMiB, side_files());
  const std::string spooled = std::string(SPOOL_FOLDER) + "/" + made.run_id;
  const std::vector<std::string> expected = {
      "sync " + spooled + "/files/f1.pdf",
      "sync " + spooled + "/files/f2.csv",
      "sync " + spooled + "/request.json",
      "sync " + spooled + "/client.json",
      "sync " + spooled + "/meta.json",
      "sync " + spooled + "/files",
      "sync " + spooled,
      "flagged rename " + spooled + " " + made.run_id,
      "sync .",
  };
  EXPECT_EQ(script.asked, expected);
}

TEST_F(RunStoreOnADisk, ADiskThatRefusesRenameFlagsTakesTheRunByAPlainRename) {
  struct Case {
    const char* why;
    int flagged_rename;
    int plain_rename;
    const char* refusal;  // null: stored
  };
  const Case kCases[] = {
      {"the disk takes the flag", 0, 0, nullptr},
      {"a FUSE mount refuses the flag", EINVAL, 0, nullptr},
      {"the kernel lacks the call", ENOSYS, 0, nullptr},
      {"the file system does not support the flag", EOPNOTSUPP, 0, nullptr},
      {"no rename works there at all", EINVAL, EPERM,
       "The disk that holds the data folder cannot take uploads: it refused to move the files into place, so "
       "nothing was kept. Choose a data folder on another disk."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ScriptedDisk script{.flagged_rename = c.flagged_rename, .plain_rename = c.plain_rename};
    LocalRunStore& runs = store_on(script);
    if (c.refusal != nullptr) {
      try {
        (void)runs.create("local", two_files(), kMiB, kMiB);
        ADD_FAILURE() << "stored";
      } catch (const UploadNotKept& refusal) {
        EXPECT_EQ(std::string(refusal.what()), c.refusal);
      }
      EXPECT_TRUE(runs.all_runs().empty());
      EXPECT_EQ(left_behind(runs.root()), 0u);
      continue;
    }
    const RunMeta made = runs.create("local", two_files(), kMiB, kMiB, side_files());
    EXPECT_EQ(runs.meta("local", made.run_id), made);
    EXPECT_EQ(file_text(*runs.file_path(made, "document_1")), "%PDF-1.4 March");
    EXPECT_EQ(file_text(*runs.file_path(made, "document_2")), "a,b\n");
    // Its side files came with it, as they were handed over.
    for (const SideFile& side : side_files()) {
      EXPECT_EQ(file_text(runs.root() / made.run_id / (side.name + ".json")), side.text);
    }
    EXPECT_EQ(runs.extra(made, "request"), (Json{{"kind", "invoice"}, {"group", "M\u00e4rz"}}));
    // The run is under the root, nothing of it in the spool.
    EXPECT_EQ(left_behind(runs.root()), 1u);
    EXPECT_TRUE(runs.remove(made.run_id));
  }
}

TEST_F(RunStoreOnADisk, AnUploadWhoseSyncFailsIsRefusedAndNothingOfItStays) {
  const std::string not_synced =
      "The disk that holds the data folder did not confirm that the files were written, so nothing was kept. "
      "Check the disk and upload the files again.";
  const auto named = [](const char* name) { return [name](const fs::path& path) { return path.filename() == name; }; };
  struct Case {
    const char* why;
    std::function<bool(const fs::path&)> fails;
    int error;
    bool stored;
  };
  const std::vector<Case> cases = {
      {"an uploaded file", named("f2.csv"), EIO, false},
      {"the record", named("meta.json"), EIO, false},
      {"a side file", named("client.json"), EIO, false},
      {"the files folder", named("files"), EIO, false},
      // Named by an id not known before the call.
      {"the run's folder", [](const fs::path& path) { return path.parent_path().filename() == ".incoming"; }, EIO,
       false},
      {"the root, after the rename", named("runs"), EIO, false},
      {"a disk out of room only when it writes back", named("f1.pdf"), ENOSPC, false},
      // Refusing there would refuse every upload on such a disk.
      {"a folder sync the disk does not offer", named("files"), EINVAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScriptedDisk script{.sync_fails = c.fails, .sync_error = c.error};
    LocalRunStore& runs = store_on(script);
    if (c.stored) {
      const RunMeta made = runs.create("local", two_files(), kMiB, kMiB, side_files());
      EXPECT_EQ(runs.meta("local", made.run_id), made);
      continue;
    }
    try {
      (void)runs.create("local", two_files(), kMiB, kMiB, side_files());
      ADD_FAILURE() << "stored";
    } catch (const UploadNotKept& refusal) {
      EXPECT_EQ(std::string(refusal.what()), not_synced);
    }
    EXPECT_TRUE(runs.all_runs().empty());
    EXPECT_EQ(left_behind(runs.root()), 0u);
  }
}

// A close that fails has heard of a write the disk failed, and a disk that fills up
// is the disk's state: neither was said in words, and the close was not read at all.
TEST_F(RunStoreOnADisk, AnUploadWhoseCloseFailsOrWhoseDiskFillsIsRefusedAndNothingOfItStays) {
  const auto named = [](const char* name) { return [name](const fs::path& path) { return path.filename() == name; }; };
  struct Case {
    const char* why;
    ScriptedDisk script;
    std::string refusal;  // UploadNotKept's sentence; empty: the disk's errno below
    int disk_error;
  };
  const std::vector<Case> cases = {
      {"an uploaded file's close fails", {.close_fails = named("f2.csv")},
       "The disk that holds the data folder did not confirm that the files were written, so nothing was kept. "
       "Check the disk and upload the files again.",
       0},
      {"the record's close fails", {.close_fails = named("meta.json")},
       "The disk that holds the data folder did not confirm that the files were written, so nothing was kept. "
       "Check the disk and upload the files again.",
       0},
      {"the disk fills while a file is written", {.write_fails = named("f1.pdf"), .write_error = ENOSPC}, "", ENOSPC},
      {"the quota runs out while the record is written", {.write_fails = named("meta.json"), .write_error = EDQUOT},
       "", EDQUOT},
      // These were an IoError without words, answered 500.
      {"the disk fails a file's write", {.write_fails = named("f1.pdf"), .write_error = EIO},
       "The disk that holds the data folder could not write the files, so nothing was kept. Check the disk and "
       "upload the files again.",
       0},
      {"the disk turns read-only while a file is written", {.write_fails = named("f2.csv"), .write_error = EROFS},
       "", EROFS},
      {"a file grows past what the disk holds", {.write_fails = named("f1.pdf"), .write_error = EFBIG}, "", EFBIG},
      {"the disk will not take the move for want of room", {.flagged_rename = ENOSPC}, "", ENOSPC},
      {"the disk is read-only when the run moves in", {.flagged_rename = EROFS}, "", EROFS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScriptedDisk script = c.script;
    LocalRunStore& runs = store_on(script);
    try {
      (void)runs.create("local", two_files(), kMiB, kMiB, side_files());
      ADD_FAILURE() << "stored";
    } catch (const UploadNotKept& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.refusal);
    } catch (const fs::filesystem_error& refusal) {
      EXPECT_EQ(c.refusal, "");
      EXPECT_EQ(refusal.code().value(), c.disk_error);
    }
    EXPECT_TRUE(runs.all_runs().empty());
    EXPECT_EQ(left_behind(runs.root()), 0u);
  }
}

// The run moved in before the root's sync failed goes back to the spool; that move
// reaches the disk too, so a power cut cannot leave under the root a run refused.
TEST_F(RunStoreOnADisk, ARunTakenBackAfterTheRootsSyncFailsIsSyncedInTheSpool) {
  ScriptedDisk script{.sync_fails = [](const fs::path& path) { return path.filename() == "runs"; }};
  LocalRunStore& runs = store_on(script);
  EXPECT_THROW((void)runs.create("local", two_files(), kMiB, kMiB), UploadNotKept);
  // The run's id is the name it moved in under.
  const auto moved_in = std::find_if(script.asked.begin(), script.asked.end(),
                                     [](const std::string& call) { return call.starts_with("flagged rename "); });
  ASSERT_NE(moved_in, script.asked.end());
  const std::string run_id = moved_in->substr(moved_in->rfind(' ') + 1);
  const std::string spooled = std::string(SPOOL_FOLDER) + "/" + run_id;
  EXPECT_EQ(std::vector<std::string>(moved_in, script.asked.end()),
            (std::vector<std::string>{"flagged rename " + spooled + " " + run_id, "sync .",
                                      "rename " + run_id + " " + spooled, "sync " + std::string(SPOOL_FOLDER)}));
  EXPECT_EQ(left_behind(runs.root()), 0u);
}

// A side file's name is a file in the run's folder: one no side file has, or the same
// twice, would write over the record or over another side file.
TEST_F(RunStoreOnADisk, ASideFileNotNamedAsOneIsRefusedBeforeAnythingIsMade) {
  struct Case {
    const char* why;
    std::vector<SideFile> sides;
  };
  const std::vector<Case> cases = {
      {"the record's name", {{"meta", "{}"}}},
      {"a path", {{"../request", "{}"}}},
      {"the same name twice", {{"request", "{}"}, {"request", "{}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScriptedDisk script;
    LocalRunStore& runs = store_on(script);
    EXPECT_THROW((void)runs.create("local", two_files(), kMiB, kMiB, c.sides), InvalidValue);
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(left_behind(runs.root()), 0u);
  }
}

}  // namespace
}  // namespace cw
