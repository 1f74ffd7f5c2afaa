#include "app/store/processor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "engine/ocr/page_listener.h"
#include "store_test_support.h"
#include "written_file.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using testing::upload_of;

// What the fake engine was handed.
struct SeenInput {
  fs::path path;
  std::optional<std::string> display_name;
  std::optional<std::string> currency_assertion;
  bool operator==(const SeenInput&) const = default;
};

class ProcessorTest : public ::testing::Test {
 protected:
  RunMeta create(std::vector<Upload> uploads) { return store.create("local", uploads, 1 << 20, 1 << 20); }
  RunMeta on_disk(const RunMeta& meta) { return *store.meta("local", meta.run_id); }
  fs::path dir_of(const RunMeta& meta) { return store.root() / meta.run_id; }

  testing::TempDir temp;
  LocalRunStore store{temp.path() / "runs"};
  testing::LogCapture log;
  std::atomic<double> now{10.0};
  ProcessorOptions options{.clock = [this] { return now.load(); }};
  const Bytes key = Bytes(32, 0x5a);
};

TEST_F(ProcessorTest, ARunReachesDoneWithItsResultAndCounts) {
  Upload first = upload_of("Relev\xC3\xA9 mars.pdf", "%PDF one");
  first.currency = "CAD";
  const RunMeta run = create({first, upload_of("card.csv", "a,b\n", ".csv")});
  std::vector<SeenInput> seen;
  Bytes seen_key;
  Processor processor(
      store, key,
      [&](const std::vector<InputDocument>& inputs, const Bytes& account_key, const PageListener& on_page) {
        for (const auto& input : inputs) {
          seen.push_back({input.path(), input.display_name(), input.currency_assertion()});
        }
        seen_key = account_key;
        on_page();
        on_page();
        return EngineOutput{.result_json = "{\n \"statements\": []\n}", .statement_count = 1};
      },
      options);
  processor.submit(run).get();

  const fs::path files = dir_of(run) / "files";
  EXPECT_EQ(seen, (std::vector<SeenInput>{{files / "f1.pdf", "Relev\xC3\xA9 mars.pdf", "CAD"},
                                          {files / "f2.csv", "card.csv", std::nullopt}}));
  EXPECT_EQ(seen_key, key);
  const RunMeta done = on_disk(run);
  EXPECT_EQ(done.status, "done");
  EXPECT_EQ(done.error, std::nullopt);
  EXPECT_EQ(done.pages_read, 2);
  EXPECT_EQ(done.files_done, 0);
  EXPECT_EQ(read_file(dir_of(run) / "result.json"), "{\n \"statements\": []\n}");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info run_done run=" + run.run_id + " inputs=2 statements=1"});
}

// The run list's summary is made as the run finishes: no list has to read the
// result, not even the first.
TEST_F(ProcessorTest, AFinishedRunKeepsItsSummary) {
  const RunMeta run = create({upload_of("march.pdf", "%PDF one")});
  Processor processor(
      store, key,
      [](auto&&...) {
        return EngineOutput{.result_json = R"({"statements": [{"disposition": "PASS", "identity": null}]})",
                            .statement_count = 1};
      },
      options);
  processor.submit(run).get();
  testing::garble_keeping_stamp(dir_of(run) / "result.json");
  const std::optional<ResultSummary> summary = store.result_summary(on_disk(run));
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->statement_count, 1);
  EXPECT_EQ(summary->pass, 1);
}

// An engine that makes the summary as it writes the result has that one kept: the
// result is not read back for it, here no longer JSON once written.
TEST_F(ProcessorTest, TheSummaryTheEngineMadeIsKeptWithoutReadingTheResult) {
  const RunMeta run = create({upload_of("march.pdf", "%PDF one")});
  const ResultSummary made{.statement_count = 2, .pass = 1, .failed = 1, .accounts = {{"td", "Visa", "****56"}}};
  Processor processor(
      store, key,
      [&](auto&&...) {
        return EngineOutput{.result_json = {},
                            .statement_count = 2,
                            .write_result = [](const TextSink& sink) { sink(R"({"statements": []})"); },
                            .write_view =
                                [&](const TextSink& sink) {
                                  testing::garble_keeping_stamp(dir_of(run) / "result.json");
                                  sink("{}");
                                },
                            .summary = made};
      },
      options);
  processor.submit(run).get();
  EXPECT_EQ(on_disk(run).status, "done");
  EXPECT_EQ(store.result_summary(on_disk(run)), made);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info run_done run=" + run.run_id + " inputs=1 statements=2"});
}

// Each file the engine has read is written at once, so the progress can say which
// of the run's files are read while the next one is.
TEST_F(ProcessorTest, EachFileReadIsWrittenAsItIsRead) {
  const RunMeta run = create({upload_of("a.pdf", "x"), upload_of("b.pdf", "y"), upload_of("c.pdf", "z")});
  std::vector<std::pair<std::string, std::int64_t>> seen_on_disk;
  Processor processor(
      store, key,
      [&](const std::vector<InputDocument>& inputs, const Bytes&, const PageListener&) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          input_read();
          seen_on_disk.emplace_back(on_disk(run).status, on_disk(run).files_done);
        }
        return EngineOutput{.result_json = "{}", .statement_count = 0};
      },
      options);
  processor.submit(run).get();
  EXPECT_EQ(seen_on_disk, (std::vector<std::pair<std::string, std::int64_t>>{
                              {"processing", 1}, {"processing", 2}, {"processing", 3}}));
  EXPECT_EQ(on_disk(run).status, "done");
  EXPECT_EQ(on_disk(run).files_done, 3);
}

TEST_F(ProcessorTest, ARunWithoutStatementsIsStillDone) {
  const RunMeta run = create({upload_of("a.pdf", "x")});
  Processor processor(
      store, key, [](auto&&...) { return EngineOutput{.result_json = "{}", .statement_count = 0}; }, options);
  processor.submit(run).get();
  EXPECT_EQ(on_disk(run).status, "done");
  EXPECT_EQ(on_disk(run).pages_read, 0);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info run_done run=" + run.run_id + " inputs=1 statements=0"});
}

TEST_F(ProcessorTest, AResultWrittenInPiecesIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* why;
    bool fails;
  };
  const Case kCases[] = {
      {"every piece handed over", false},
      // A result cut short is never stored, not even its first pieces.
      {"the writer throws after its first piece", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const RunMeta run = create({upload_of("a.pdf", "x")});
    Processor processor(
        store, key,
        [&c](auto&&...) {
          return EngineOutput{.result_json = "not this",
                              .statement_count = 1,
                              .write_result = [&c](const TextSink& sink) {
                                sink("{\n \"statements\"");
                                if (c.fails) throw InvalidValue("cut short");
                                sink(": []\n}");
                              }};
        },
        options);
    processor.submit(run).get();
    const RunMeta after = on_disk(run);
    EXPECT_EQ(after.status, c.fails ? "failed" : "done");
    if (c.fails) {
      EXPECT_FALSE(fs::exists(dir_of(run) / "result.json"));
    } else {
      EXPECT_EQ(read_file(dir_of(run) / "result.json"), "{\n \"statements\": []\n}");
    }
    for (const auto& entry : fs::directory_iterator(dir_of(run))) {
      EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    }
  }
}

TEST_F(ProcessorTest, FailuresEndTheRunFailedAndLogOnlyTheErrorType) {
  struct Case {
    const char* why;
    const char* exception;
  };
  const Case kCases[] = {
      {"the engine throws", "InvalidValue"},
      {"a stored file was removed", "StoredFileMissing"},
      {"a stored currency assertion is not three capitals", "InvalidCurrencyAssertion"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    testing::LogCapture case_log;
    RunMeta run = create({upload_of("Secret Client.pdf", "x")});
    if (std::string_view(c.exception) == "StoredFileMissing") fs::remove(dir_of(run) / "files" / "f1.pdf");
    if (std::string_view(c.exception) == "InvalidCurrencyAssertion") {
      run.files[0].currency_assertion = "cad";
      store.update(run);
    }
    Processor processor(
        store, key, [](auto&&...) -> EngineOutput { throw InvalidValue("unreadable"); }, options);
    processor.submit(run).get();
    const RunMeta failed = on_disk(run);
    EXPECT_EQ(failed.status, "failed");
    EXPECT_EQ(failed.error, ENGINE_FAILED);
    EXPECT_FALSE(fs::exists(dir_of(run) / "result.json"));
    EXPECT_EQ(case_log.lines(),
              std::vector<std::string>{"warning run_failed run=" + run.run_id + " exception=" + c.exception});
  }
}

// The first status write stood before the run's own error handling: where the disk
// did not confirm it, the run stayed "queued" without a word until the next start.
TEST_F(ProcessorTest, ARunWhoseFirstStatusWriteTheDiskRefusesFailsInWordsAtOnce) {
  struct Case {
    const char* why;
    int refused_writes;  // the first this many state writes are not confirmed
    const char* status;
    std::optional<std::string> error;
  };
  const Case kCases[] = {
      {"the disk fails that one write", 1, "failed", std::string(RUN_NOT_STARTED)},
      // Nothing can be written: the next start finds it interrupted.
      {"the disk takes no write at all", 1000, "queued", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    testing::TempDir folder;
    int syncs = 0;
    AtomicWriteOptions write;
    write.sync = [&](int descriptor) { return ++syncs <= c.refused_writes ? EIO : ::fsync(descriptor); };
    LocalRunStore refusing(folder.path() / "runs", LocalRunStoreOptions{.write = write});
    const std::vector<Upload> uploads = {upload_of("march.pdf", "%PDF one")};
    const RunMeta run = refusing.create("local", uploads, 1 << 20, 1 << 20);
    testing::LogCapture case_log;
    int engine_calls = 0;
    Processor processor(
        refusing, key,
        [&](auto&&...) {
          ++engine_calls;
          return EngineOutput{.result_json = "{}", .statement_count = 0};
        },
        options);
    EXPECT_NO_THROW(processor.submit(run).get());
    const RunMeta after = *refusing.meta("local", run.run_id);
    EXPECT_EQ(after.status, c.status);
    EXPECT_EQ(after.error, c.error);
    EXPECT_EQ(engine_calls, 0);
    // Its files are kept, to be read again.
    EXPECT_EQ(read_file(folder.path() / "runs" / run.run_id / "files" / "f1.pdf"), "%PDF one");
    EXPECT_EQ(case_log.lines(),
              std::vector<std::string>{"warning run_not_started run=" + run.run_id + " exception=IoError"});
  }
}

// The last record stood outside the run's own error handling: where the disk refused
// it, the run stayed "processing" without a word, its result whole on the disk.
TEST_F(ProcessorTest, ARunWhoseLastRecordTheDiskRefusesIsNeverLeftProcessingInSilence) {
  struct Case {
    const char* why;
    int refusals;  // of the record that says the run is done
    const char* status;
    std::optional<std::string> error;
    const char* on_disk;  // the record the disk holds, judged at the next start
    bool warned;
  };
  const Case kCases[] = {
      {"the disk refuses it once", 1, "done", std::nullopt, "done", false},
      {"the disk keeps refusing it", 1000, "failed", std::string(RECORD_NOT_SAVED), "processing", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    testing::TempDir folder;
    const fs::path root = folder.path() / "runs";
    std::string run_id;
    int refused = 0;
    AtomicWriteOptions write;
    write.sync = [&](int descriptor) {
      if (testing::writes_record_saying(descriptor, run_id, "done") && refused < c.refusals) {
        ++refused;
        return EIO;
      }
      return ::fsync(descriptor) == 0 ? 0 : errno;
    };
    LocalRunStore refusing(root, LocalRunStoreOptions{.write = write});
    const std::vector<Upload> uploads = {upload_of("march.pdf", "%PDF one")};
    const RunMeta run = refusing.create("local", uploads, 1 << 20, 1 << 20);
    run_id = run.run_id;
    testing::LogCapture case_log;
    Processor processor(
        refusing, key,
        [](auto&&...) { return EngineOutput{.result_json = "{\n \"statements\": []\n}", .statement_count = 0}; },
        options);
    EXPECT_NO_THROW(processor.submit(run).get());

    const RunMeta after = *refusing.meta("local", run.run_id);
    EXPECT_EQ(after.status, c.status);
    EXPECT_EQ(after.error, c.error);
    EXPECT_EQ(LocalRunStore(root).meta("local", run.run_id)->status, c.on_disk);
    EXPECT_TRUE(refusing.result_whole(after));
    EXPECT_EQ(read_file(root / run.run_id / "result.json"), "{\n \"statements\": []\n}");
    std::vector<std::string> expected = {"info run_done run=" + run.run_id + " inputs=1 statements=0"};
    if (c.warned) expected.push_back("warning run_record_not_saved run=" + run.run_id + " exception=IoError");
    EXPECT_EQ(case_log.lines(), expected);
  }
}

// A result the disk refused was said as "This run was read, but its result could not be
// saved.", naming nothing that failed unless the data folder's own check found a reason.
TEST_F(ProcessorTest, ARunWhoseResultTheDiskRefusesSaysTheDiskDidNotTakeIt) {
  struct Case {
    const char* why;
    bool in_pieces;
  };
  const Case kCases[] = {{"the result handed over whole", false}, {"the result written in pieces", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    testing::TempDir folder;
    AtomicWriteOptions write;
    write.sync = [](int descriptor) {
      if (testing::written_path(descriptor).filename().string().starts_with(".result.json.")) return EIO;
      return ::fsync(descriptor) == 0 ? 0 : errno;
    };
    LocalRunStore refusing(folder.path() / "runs", LocalRunStoreOptions{.write = write});
    const std::vector<Upload> uploads = {upload_of("march.pdf", "%PDF one")};
    const RunMeta run = refusing.create("local", uploads, 1 << 20, 1 << 20);
    testing::LogCapture case_log;
    Processor processor(
        refusing, key,
        [&c](auto&&...) {
          EngineOutput output{.result_json = "{\n \"statements\": []\n}", .statement_count = 0};
          if (c.in_pieces) output.write_result = [](const TextSink& sink) { sink("{\n \"statements\": []\n}"); };
          return output;
        },
        options);
    EXPECT_NO_THROW(processor.submit(run).get());
    const RunMeta after = *refusing.meta("local", run.run_id);
    EXPECT_EQ(after.status, "failed");
    EXPECT_EQ(after.error,
              "This run was read, but the disk that holds the data folder did not take its result. Its files are "
              "kept: check the disk and read them again.");
    EXPECT_FALSE(fs::exists(folder.path() / "runs" / run.run_id / "result.json"));
    EXPECT_EQ(read_file(folder.path() / "runs" / run.run_id / "files" / "f1.pdf"), "%PDF one");
    EXPECT_EQ(case_log.lines(),
              std::vector<std::string>{"warning run_result_not_saved run=" + run.run_id + " exception=IoError"});
  }
}

// A progress write threw from inside the engine's page loop, so a disk that refused it
// failed the reading ("The engine did not complete this run..."), or, inside the OCR,
// refused the scan. Progress only advises: the reading ends as it would have, and the
// count is written with the last record.
TEST_F(ProcessorTest, AProgressWriteTheDiskRefusesNeverFailsTheReading) {
  bool refusing_writes = false;
  AtomicWriteOptions write;
  write.sync = [&](int descriptor) { return refusing_writes ? EIO : (::fsync(descriptor) == 0 ? 0 : errno); };
  LocalRunStore refusing(temp.path() / "runs", LocalRunStoreOptions{.write = write});
  const std::vector<Upload> uploads = {upload_of("scan.pdf", "x")};
  const RunMeta run = refusing.create("local", uploads, 1 << 20, 1 << 20);
  Processor processor(
      refusing, key,
      [&](const std::vector<InputDocument>&, const Bytes&, const PageListener& on_page) {
        refusing_writes = true;
        now = now + 1.0;
        on_page();
        input_read();
        now = now + 1.0;
        on_page();
        refusing_writes = false;
        return EngineOutput{.result_json = "{}", .statement_count = 1};
      },
      options);
  processor.submit(run).get();

  const RunMeta done = on_disk(run);
  EXPECT_EQ(done.status, "done");
  EXPECT_EQ(done.error, std::nullopt);
  EXPECT_EQ(done.pages_read, 2);
  // Once a run, not once a page.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "warning progress_not_saved run=" + run.run_id + " exception=IoError",
                             "info run_done run=" + run.run_id + " inputs=1 statements=1"}));
}

TEST_F(ProcessorTest, ProgressIsWrittenWhileTheEngineRuns) {
  const RunMeta run = create({upload_of("scan.pdf", "x")});
  std::vector<std::pair<std::string, std::int64_t>> seen_on_disk;
  Processor processor(
      store, key,
      [&](const std::vector<InputDocument>&, const Bytes&, const PageListener& on_page) {
        on_page();  // within the first second: not written
        seen_on_disk.emplace_back(on_disk(run).status, on_disk(run).pages_read);
        now = now + 1.0;
        on_page();  // a second after the counter was made: written
        seen_on_disk.emplace_back(on_disk(run).status, on_disk(run).pages_read);
        on_page();  // within the next second: not written
        seen_on_disk.emplace_back(on_disk(run).status, on_disk(run).pages_read);
        return EngineOutput{.result_json = "{}", .statement_count = 1};
      },
      options);
  processor.submit(run).get();
  EXPECT_EQ(seen_on_disk, (std::vector<std::pair<std::string, std::int64_t>>{
                              {"processing", 0}, {"processing", 2}, {"processing", 2}}));
  EXPECT_EQ(on_disk(run).pages_read, 3);
}

TEST_F(ProcessorTest, ARunDeletedWhileProcessingDoesNotComeBack) {
  const RunMeta run = create({upload_of("scan.pdf", "x")});
  Processor processor(
      store, key,
      [&](const std::vector<InputDocument>&, const Bytes&, const PageListener& on_page) {
        EXPECT_TRUE(store.remove(run.run_id));
        now = now + 5.0;
        on_page();
        return EngineOutput{.result_json = "{}", .statement_count = 1};
      },
      options);
  processor.submit(run).get();
  EXPECT_FALSE(fs::exists(dir_of(run)));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info run_done run=" + run.run_id + " inputs=1 statements=1"});
}

// An engine whose first call waits until the test lets it go.
struct GatedEngine {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<std::size_t> input_counts;
  std::mutex mutex;

  EngineStep step() {
    return [this](const std::vector<InputDocument>& inputs, const Bytes&, const PageListener&) {
      bool first = false;
      {
        std::lock_guard hold(mutex);
        first = input_counts.empty();
        input_counts.push_back(inputs.size());
      }
      if (first) {
        started.set_value();
        released.wait();
      }
      return EngineOutput{.result_json = "{}", .statement_count = 0};
    };
  }
};

TEST_F(ProcessorTest, RunsAreProcessedOneAtATimeInOrder) {
  GatedEngine engine;
  const RunMeta one = create({upload_of("a.pdf", "x")});
  const RunMeta two = create({upload_of("a.pdf", "x"), upload_of("b.pdf", "x")});
  const RunMeta three = create({upload_of("a.pdf", "x"), upload_of("b.pdf", "x"), upload_of("c.pdf", "x")});
  Processor processor(store, key, engine.step(), options);
  auto first = processor.submit(one);
  engine.started.get_future().wait();
  auto second = processor.submit(two);
  auto third = processor.submit(three);
  // While the first job runs, the others wait their turn.
  EXPECT_EQ(on_disk(two).status, "queued");
  engine.release.set_value();
  first.get();
  second.get();
  third.get();
  EXPECT_EQ(engine.input_counts, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(ProcessorTest, ARunDeletedBeforeItsJobStartsLeavesNoTrace) {
  GatedEngine engine;
  const RunMeta blocker = create({upload_of("a.pdf", "x")});
  const RunMeta doomed = create({upload_of("b.pdf", "x")});
  Processor processor(store, key, engine.step(), options);
  auto first = processor.submit(blocker);
  engine.started.get_future().wait();
  auto second = processor.submit(doomed);
  ASSERT_TRUE(store.remove(doomed.run_id));
  engine.release.set_value();
  first.get();
  second.get();
  EXPECT_FALSE(fs::exists(dir_of(doomed)));
  EXPECT_EQ(engine.input_counts.size(), 1u);
  // Only the first run's line.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info run_done run=" + blocker.run_id + " inputs=1 statements=0"});
}

TEST_F(ProcessorTest, ShutdownCancelsQueuedRunsAndRefusesNewOnes) {
  GatedEngine engine;
  const RunMeta running = create({upload_of("a.pdf", "x")});
  const RunMeta queued = create({upload_of("b.pdf", "x")});
  Processor processor(store, key, engine.step(), options);
  auto first = processor.submit(running);
  engine.started.get_future().wait();
  auto second = processor.submit(queued);
  processor.shutdown();
  EXPECT_THROW(second.get(), JobCancelled);
  EXPECT_THROW(processor.submit(queued), ProcessorStopped);
  // The running job goes on to its end.
  engine.release.set_value();
  first.get();
  EXPECT_EQ(on_disk(running).status, "done");
  EXPECT_EQ(on_disk(queued).status, "queued");
  EXPECT_EQ(engine.input_counts.size(), 1u);
}

}  // namespace
}  // namespace cw
