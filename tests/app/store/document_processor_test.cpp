#include "app/store/document_processor.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "engine/documents/serialize.h"
#include "engine/ocr/page_listener.h"
#include "store_test_support.h"
#include "written_file.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using documents::DocDisposition;
using documents::DocumentKind;
using documents::DocumentResult;
using testing::upload_of;

constexpr auto SETTLE_WAIT = std::chrono::seconds(30);

DocumentResult no_controls(const std::string& ref) {
  return DocumentResult{.document_ref = ref,
                        .kind = DocumentKind::kInvoice,
                        .disposition = DocDisposition::kNoControls,
                        .reason = std::nullopt,
                        .acquisition_mode = std::nullopt,
                        .page_count = 1};
}

class DocumentProcessorTest : public ::testing::Test {
 protected:
  RunMeta create(int files, std::optional<std::string> request = R"({"kind": "invoice", "group": ""})") {
    std::vector<Upload> uploads;
    for (int index = 1; index <= files; ++index)
      uploads.push_back(upload_of("Invoice " + std::to_string(index) + ".pdf", "%PDF " + std::to_string(index)));
    RunMeta meta = store.create("local", uploads, 1 << 20, 1 << 20);
    if (request) store.save_extra(meta, "request", *request);
    return meta;
  }
  std::optional<RunMeta> on_disk(const RunMeta& meta) { return store.meta("local", meta.run_id); }
  fs::path dir_of(const RunMeta& meta) { return store.root() / meta.run_id; }
  // Waits until the batch's job has ended, by a later batch that follows it through the queue.
  void drain(DocumentProcessor& processor) {
    const RunMeta marker = create(0);
    processor.submit(marker);
    const auto deadline = std::chrono::steady_clock::now() + SETTLE_WAIT;
    while (on_disk(marker)->status != "done" && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(on_disk(marker)->status, "done");
    markers.push_back(marker.run_id);
  }
  // Reads the batch by readers that each note their name ("plain", "merged", "answered"),
  // or by the reader alone; the names in reading order.
  std::vector<std::string> read_by_name(const RunMeta& batch, bool stand_in_alone) {
    std::mutex seen;
    std::vector<std::string> read_by;
    const auto by = [&](const char* name) {
      return [&, name](const fs::path&, std::string_view, const std::string& ref) {
        std::lock_guard hold(seen);
        read_by.emplace_back(name);
        return no_controls(ref);
      };
    };
    DocumentProcessorOptions given = options;
    given.reader = by("plain");
    if (!stand_in_alone) {
      given.merged_reader = by("merged");
      given.answered_reader = by("answered");
    }
    {
      DocumentProcessor processor(store, given);
      processor.submit(batch);
      drain(processor);
    }
    return read_by;
  }
  // The log without the lines of the drain markers.
  std::vector<std::string> lines() const {
    std::vector<std::string> kept;
    for (const std::string& line : log.lines()) {
      const bool marker = std::any_of(markers.begin(), markers.end(),
                                      [&line](const std::string& id) { return line.find(id) != std::string::npos; });
      if (!marker) kept.push_back(line);
    }
    return kept;
  }

  testing::TempDir temp;
  LocalRunStore store{temp.path() / "documents"};
  testing::LogCapture log;
  std::vector<std::string> markers;
  // A clock that never moves: progress is written after each file only.
  DocumentProcessorOptions options{.clock = [] { return 10.0; }};
};

TEST_F(DocumentProcessorTest, AFileWhoseReadingThrowsIsUnreadableAndTheBatchGoesOn) {
  const RunMeta batch = create(3);
  std::vector<std::string> thread_names;
  options.reader = [&](const fs::path& path, std::string_view kind, const std::string& ref) {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread_names.push_back(name);
    EXPECT_EQ(kind, "invoice");
    EXPECT_EQ(path, dir_of(batch) / "files" / ("f" + ref.substr(9) + ".pdf"));
    page_read();
    page_read();
    if (ref == "document_2") throw IoError("the scan could not be decoded: Invoice 2.pdf");
    return no_controls(ref);
  };
  DocumentProcessor processor(store, options);
  processor.submit(batch);
  drain(processor);

  const RunMeta done = *on_disk(batch);
  EXPECT_EQ(done.status, "done");
  EXPECT_EQ(done.error, std::nullopt);
  EXPECT_EQ(done.files_done, 3);
  // Every page read counts, the failing file's included.
  EXPECT_EQ(done.pages_read, 6);
  const Json result = *store.result(done);
  ASSERT_EQ(result["documents"].size(), 3u);
  std::vector<std::string> refs;
  for (const Json& document : result["documents"]) refs.push_back(document["document_ref"]);
  EXPECT_EQ(refs, (std::vector<std::string>{"document_1", "document_2", "document_3"}));
  const Json& failed = result["documents"][1];
  EXPECT_EQ(failed["disposition"], "UNREADABLE");
  EXPECT_EQ(failed["reason"], "engine_error");
  EXPECT_EQ(failed["kind"], "invoice");
  EXPECT_EQ(failed["acquisition_mode"], nullptr);
  EXPECT_EQ(failed["page_count"], 0);
  EXPECT_EQ(failed["records"], Json::array());
  EXPECT_EQ(failed["name"], "Invoice 2.pdf");
  EXPECT_EQ(result["documents"][2]["disposition"], "NO_CONTROLS");
  EXPECT_EQ(thread_names.front().rfind("qz-documents", 0), 0u);
  // Ids and the class only: never the file name or the message.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "warning document_failed batch=" + batch.run_id + " file=document_2 exception=IoError",
                         "info documents_done batch=" + batch.run_id + " kind=invoice files=3"}));
}

TEST_F(DocumentProcessorTest, AStoredFileGoneFailsTheWholeBatch) {
  const RunMeta batch = create(2);
  fs::remove(dir_of(batch) / "files" / "f2.pdf");
  options.reader = [](const fs::path&, std::string_view, const std::string& ref) { return no_controls(ref); };
  DocumentProcessor processor(store, options);
  processor.submit(batch);
  drain(processor);

  const RunMeta failed = *on_disk(batch);
  EXPECT_EQ(failed.status, "failed");
  EXPECT_EQ(failed.error, std::string(DOCUMENTS_FAILED));
  EXPECT_EQ(failed.files_done, 1);
  EXPECT_FALSE(fs::exists(dir_of(batch) / "result.json"));
  EXPECT_EQ(lines(), std::vector<std::string>{"warning documents_failed batch=" + batch.run_id +
                                              " exception=StoredFileMissing"});
}

// The first status write stood before the batch's own error handling: where the disk
// did not confirm it, the batch stayed "queued" without a word until the next start.
TEST_F(DocumentProcessorTest, ABatchWhoseFirstStatusWriteTheDiskRefusesFailsInWordsAtOnce) {
  const RunMeta batch = create(1);
  int syncs = 0;
  AtomicWriteOptions write;
  write.sync = [&](int descriptor) { return ++syncs == 1 ? EIO : ::fsync(descriptor); };
  LocalRunStore refusing(store.root(), LocalRunStoreOptions{.write = write});
  int reads = 0;
  options.reader = [&](const fs::path&, std::string_view, const std::string& ref) {
    ++reads;
    return no_controls(ref);
  };
  DocumentProcessor processor(refusing, options);
  processor.submit(batch);
  drain(processor);

  const RunMeta failed = *on_disk(batch);
  EXPECT_EQ(failed.status, "failed");
  EXPECT_EQ(failed.error, std::string(BATCH_NOT_STARTED));
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(read_file(dir_of(batch) / "files" / "f1.pdf"), "%PDF 1");
  EXPECT_EQ(lines(), std::vector<std::string>{"warning documents_not_started batch=" + batch.run_id +
                                              " exception=IoError"});
}

// The last record stood outside the batch's own error handling: where the disk refused
// it, the batch stayed "processing" without a word, its results whole on the disk. A
// progress write it refused inside a reader was taken for the document's fault: the
// document was UNREADABLE.
TEST_F(DocumentProcessorTest, ABatchIsNeverFailedByAProgressWriteNorLeftProcessingInSilence) {
  const RunMeta batch = create(1);
  bool refusing_progress = false;
  AtomicWriteOptions write;
  write.sync = [&](int descriptor) {
    if (refusing_progress || testing::writes_record_saying(descriptor, batch.run_id, "done")) return EIO;
    return ::fsync(descriptor) == 0 ? 0 : errno;
  };
  LocalRunStore refusing(store.root(), LocalRunStoreOptions{.write = write});
  double seconds = 10.0;
  options.clock = [&seconds] { return seconds += 1.0; };
  options.reader = [&](const fs::path&, std::string_view, const std::string& ref) {
    refusing_progress = true;
    page_read();
    page_read();
    refusing_progress = false;
    return no_controls(ref);
  };
  DocumentProcessor processor(refusing, options);
  processor.submit(batch);
  drain(processor);

  const RunMeta held = *refusing.meta("local", batch.run_id);
  EXPECT_EQ(held.status, "failed");
  EXPECT_EQ(held.error, std::string(BATCH_RECORD_NOT_SAVED));
  // What the disk holds is judged at the next start: the results are whole.
  EXPECT_EQ(on_disk(batch)->status, "processing");
  EXPECT_TRUE(refusing.result_whole(held));
  EXPECT_EQ((*store.result(held))["documents"][0]["disposition"], "NO_CONTROLS");
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "warning progress_not_saved batch=" + batch.run_id + " exception=IoError",
                         "info documents_done batch=" + batch.run_id + " kind=invoice files=1",
                         "warning documents_record_not_saved batch=" + batch.run_id + " exception=IoError"}));
}

// Results the disk refused failed the batch as "The documents could not be processed. Try
// again, and if it keeps happening, tell us.", as if the reading had.
TEST_F(DocumentProcessorTest, ABatchWhoseResultsTheDiskRefusesSaysTheDiskDidNotTakeThem) {
  const RunMeta batch = create(2);
  AtomicWriteOptions write;
  // The drain's marker batch is written as any other.
  write.sync = [&batch](int descriptor) {
    const fs::path written = testing::written_path(descriptor);
    if (written.filename().string().starts_with(".result.json.") && written.parent_path().filename() == batch.run_id)
      return EIO;
    return ::fsync(descriptor) == 0 ? 0 : errno;
  };
  LocalRunStore refusing(store.root(), LocalRunStoreOptions{.write = write});
  options.reader = [](const fs::path&, std::string_view, const std::string& ref) { return no_controls(ref); };
  DocumentProcessor processor(refusing, options);
  processor.submit(batch);
  drain(processor);

  const RunMeta failed = *on_disk(batch);
  EXPECT_EQ(failed.status, "failed");
  EXPECT_EQ(failed.error,
            "These documents were read, but the disk that holds the data folder did not take their results. Check "
            "the disk and upload the files again.");
  EXPECT_EQ(failed.files_done, 2);
  EXPECT_FALSE(fs::exists(dir_of(batch) / "result.json"));
  EXPECT_EQ(read_file(dir_of(batch) / "files" / "f1.pdf"), "%PDF 1");
  EXPECT_EQ(lines(), std::vector<std::string>{"warning documents_result_not_saved batch=" + batch.run_id +
                                              " exception=IoError"});
}

TEST_F(DocumentProcessorTest, JobsThatFindNothingToReadWriteNothing) {
  // Without its request a batch is never read; another owner's batch is not the caller's.
  const RunMeta no_request = create(1, std::nullopt);
  const RunMeta theirs = create(1);
  RunMeta intruder = theirs;
  intruder.owner = "someone-else";
  int reads = 0;
  options.reader = [&](const fs::path&, std::string_view, const std::string& ref) {
    ++reads;
    return no_controls(ref);
  };
  DocumentProcessor processor(store, options);
  processor.submit(no_request);
  processor.submit(intruder);
  drain(processor);
  EXPECT_EQ(on_disk(no_request), no_request);
  EXPECT_EQ(on_disk(theirs), theirs);
  EXPECT_EQ(reads, 0);
}

TEST_F(DocumentProcessorTest, TheGroupLabelsTheBatchForTheSerializer) {
  struct Case {
    const char* request;
    const char* group;
  };
  constexpr Case cases[] = {
      {R"({"kind": "invoice", "group": ""})", "batch"},  // empty: the default label
      {R"({"kind": "invoice"})", "batch"},               // absent alike
      {R"({"kind": "invoice", "group": "intake"})", "intake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const RunMeta batch = create(1, c.request);
    std::vector<std::string> groups;
    std::mutex seen;
    options.reader = [](const fs::path&, std::string_view, const std::string& ref) { return no_controls(ref); };
    options.serialize = [&](const auto& results, const auto& names, std::string_view group) {
      std::lock_guard hold(seen);
      groups.emplace_back(group);
      return documents::to_json(results, names, group);
    };
    DocumentProcessor processor(store, options);
    processor.submit(batch);
    drain(processor);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), c.group);
  }
}

TEST_F(DocumentProcessorTest, ABatchDeletedWhileReadIsNeverWrittenAgain) {
  const RunMeta batch = create(3);
  options.reader = [&](const fs::path&, std::string_view, const std::string& ref) {
    if (ref == "document_2") EXPECT_TRUE(store.remove(batch.run_id));
    return no_controls(ref);
  };
  DocumentProcessor processor(store, options);
  processor.submit(batch);
  drain(processor);
  EXPECT_FALSE(fs::exists(dir_of(batch)));
}

// A reader whose first call waits until the test lets it go.
struct GatedReader {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls = 0;

  DocumentReader reader() {
    return [this](const fs::path&, std::string_view, const std::string& ref) {
      if (calls++ == 0) {
        started.set_value();
        released.wait();
      }
      return no_controls(ref);
    };
  }
};

TEST_F(DocumentProcessorTest, ShutdownLetsTheRunningBatchEndAndDropsTheQueuedOnes) {
  GatedReader gate;
  const RunMeta running = create(1);
  const RunMeta second = create(1);
  const RunMeta third = create(1);
  options.reader = gate.reader();
  {
    DocumentProcessor processor(store, options);
    processor.submit(running);
    gate.started.get_future().wait();
    processor.submit(second);
    processor.submit(third);
    processor.shutdown();
    EXPECT_THROW(processor.submit(third), ProcessorStopped);
    gate.release.set_value();
    // Leaving the scope waits for the running batch.
  }
  EXPECT_EQ(on_disk(running)->status, "done");
  EXPECT_EQ(on_disk(second)->status, "queued");
  EXPECT_EQ(on_disk(third)->status, "queued");
  EXPECT_EQ(gate.calls, 1);
}

// A batch a person merged from photos is one document by their word: its file is read by
// the merged reader; every other batch, a split's parts among them, by the reader.
TEST_F(DocumentProcessorTest, AMergedBatchIsReadAsOneDocumentByThePersonsWord) {
  const struct Case {
    std::optional<std::string> books;
    bool stand_in_alone;
    const char* read_by;
  } cases[] = {
      {R"({"derived_from": {"batch_id": "b", "document_refs": ["document_1", "document_2"], "how": "merge"}})", false,
       "merged"},
      {R"({"derived_from": {"batch_id": "b", "document_ref": "document_1", "how": "split"}})", false, "plain"},
      {std::nullopt, false, "plain"},
      // A stand-in given alone reads every file alike.
      {R"({"derived_from": {"how": "merge"}})", true, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.books.value_or("no books"));
    const RunMeta batch = create(1);
    if (c.books) store.save_extra(batch, "books", *c.books);
    EXPECT_EQ(read_by_name(batch, c.stand_in_alone), std::vector<std::string>{c.read_by});
    EXPECT_EQ(on_disk(batch)->status, "done");
  }
}

// A file a person answered is all one document's is read so, by the answered reader; no
// other file is, and a batch whose answers do not read is not read at all.
TEST_F(DocumentProcessorTest, OnlyAFileAPersonAnsweredIsReadAsOneDocument) {
  const struct Case {
    const char* why;
    std::optional<std::string> books;
    bool stand_in_alone;
    std::vector<std::string> read_by;  // empty: the batch fails
  } cases[] = {
      {"the second file answered", R"({"one_document": {"document_2": {"by": "local"}}})", false,
       {"plain", "answered", "plain"}},
      {"no books", std::nullopt, false, {"plain", "plain", "plain"}},
      {"an answer taken back", R"({"one_document": {}})", false, {"plain", "plain", "plain"}},
      {"an answer in a merged batch",
       R"({"derived_from": {"how": "merge"}, "one_document": {"document_1": {"by": "local"}}})", false,
       {"answered", "merged", "merged"}},
      // A stand-in given alone reads every file alike.
      {"a stand-in alone", R"({"one_document": {"document_1": {"by": "local"}}})", true, {"plain", "plain", "plain"}},
      {"answers that are no object", R"({"one_document": ["document_1"]})", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunMeta batch = create(3);
    if (c.books) store.save_extra(batch, "books", *c.books);
    EXPECT_EQ(read_by_name(batch, c.stand_in_alone), c.read_by);
    EXPECT_EQ(on_disk(batch)->status, c.read_by.empty() ? "failed" : "done");
  }
}

}  // namespace
}  // namespace cw
