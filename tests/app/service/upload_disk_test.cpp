// Uploads on a data folder whose disk takes no rename flags were answered 500 and
// could never succeed, and an upload whose files the disk never confirmed was
// answered 201. A run or batch is now kept where a plain rename works, and refused
// in words where the disk will not keep it. The stores stand on a disk that answers
// as each case tells.
#include <unistd.h>

#include <cerrno>

#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/written_file.h"

namespace cw::service_test {
namespace {

// What the disk under both stores answers now.
struct DiskState {
  int flagged_rename = 0;
  int plain_rename = 0;
  bool uploads_fail_to_sync = false;
  bool requests_fail_to_sync = false;
  bool uploads_fail_to_close = false;
  // The errno of every write of an uploaded file; 0 writes it.
  int upload_write_error = 0;
  // How many of the next record writes (after a run or batch is made) are not confirmed.
  int records_to_refuse = 0;
  // Whether every record that says a run or batch is done is refused.
  bool done_records_refused = false;
};

StoreDisk scripted(const std::shared_ptr<DiskState>& state) {
  return StoreDisk{.rename =
                       [state](const fs::path& from, const fs::path& to, unsigned flags) {
                         const int refusal = flags != 0 ? state->flagged_rename : state->plain_rename;
                         return refusal != 0 ? refusal : rename_on_disk(from, to, flags);
                       },
                   .sync =
                       [state](int descriptor, const fs::path& path) {
                         if (state->uploads_fail_to_sync && path.filename() == "f1.pdf") return EIO;
                         if (state->requests_fail_to_sync && path.filename() == "request.json") return EIO;
                         return sync_on_disk(descriptor, path);
                       },
                   .write =
                       [state](int descriptor, const fs::path& path, std::string_view bytes) {
                         if (state->upload_write_error != 0 && path.filename() == "f1.pdf")
                           return state->upload_write_error;
                         return write_on_disk(descriptor, path, bytes);
                       },
                   .close =
                       [state](int descriptor, const fs::path& path) {
                         const int closed = close_on_disk(descriptor, path);
                         return state->uploads_fail_to_close && path.filename() == "f1.pdf" ? EIO : closed;
                       }};
}

// The record writes of a store made: the first `records_to_refuse` are not confirmed.
AtomicWriteOptions scripted_writes(const std::shared_ptr<DiskState>& state) {
  AtomicWriteOptions write;
  write.sync = [state](int descriptor) {
    if (state->done_records_refused && testing::writes_record_saying(descriptor, "", "done")) return EIO;
    if (state->records_to_refuse > 0) {
      --state->records_to_refuse;
      return EIO;
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
  };
  return write;
}

class UploadDisk : public DocumentBatchFixture {
 protected:
  void SetUp() override {
    make_stores();
    document_reader_ = scripted_reader();
    start();
  }
  // The stores as a new process makes them.
  void make_stores() {
    const fs::path data = folder_.path() / "data";
    store_ = std::make_shared<LocalRunStore>(
        data / "runs", LocalRunStoreOptions{.write = scripted_writes(disk_), .disk = scripted(disk_)});
    documents_store_ = std::make_shared<LocalRunStore>(
        data / "documents", LocalRunStoreOptions{.write = scripted_writes(disk_), .disk = scripted(disk_)});
  }

  std::shared_ptr<DiskState> disk_ = std::make_shared<DiskState>();
};

TEST_F(UploadDisk, ARunOrBatchIsKeptWhereAPlainRenameWorksAndRefusedInWordsWhereTheDiskWillNotKeepIt) {
  const std::string not_moved =
      "The disk that holds the data folder cannot take uploads: it refused to move the files into place, so "
      "nothing was kept. Choose a data folder on another disk.";
  const std::string not_synced =
      "The disk that holds the data folder did not confirm that the files were written, so nothing was kept. "
      "Check the disk and upload the files again.";
  const std::string full =
      "The disk that holds the data folder is full, so nothing was kept. Free some space on it and upload the files "
      "again.";
  const std::string unwritable =
      "The data folder cannot be written to, so nothing was kept. Make it writable and upload the files again.";
  const std::string not_written =
      "The disk that holds the data folder could not write the files, so nothing was kept. Check the disk and upload "
      "the files again.";
  const std::string too_large_for_disk =
      "The disk that holds the data folder cannot hold a file this large, so nothing was kept. Choose a data folder "
      "on another disk.";
  struct Route {
    const char* path;
    const char* id_key;
    const char* folder;
    const char* list_key;
    std::vector<Part> extra_parts;
  };
  const Route runs{"/api/runs", "run_id", "runs", "runs", {}};
  const Route batches{"/api/documents", "batch_id", "documents", "batches", {{"kind", "invoice"}}};
  struct Case {
    const char* why;
    const Route& route;
    DiskState disk;
    int status;
    std::string refusal;  // empty: kept
  };
  const std::vector<Case> cases = {
      {"a run on a disk that refuses rename flags", runs, {.flagged_rename = EINVAL}, 201, ""},
      {"a batch on a disk that refuses rename flags", batches, {.flagged_rename = EINVAL}, 201, ""},
      {"a run on a disk where no rename works", runs, {.flagged_rename = EINVAL, .plain_rename = EPERM}, 507,
       not_moved},
      {"a batch on a disk where no rename works", batches, {.flagged_rename = EINVAL, .plain_rename = EPERM}, 507,
       not_moved},
      {"a run whose file the disk does not confirm", runs, {.uploads_fail_to_sync = true}, 507, not_synced},
      {"a batch whose file the disk does not confirm", batches, {.uploads_fail_to_sync = true}, 507, not_synced},
      // Written after the batch was made, it was answered 201 and lost at a power cut.
      {"a batch whose request the disk does not confirm", batches, {.requests_fail_to_sync = true}, 507,
       not_synced},
      // These were answered 500 "Something went wrong. Try again.", the old text kept all the same.
      {"a run whose file's close fails", runs, {.uploads_fail_to_close = true}, 507, not_synced},
      {"a batch whose file's close fails", batches, {.uploads_fail_to_close = true}, 507, not_synced},
      {"a run on a disk that fills as it is written", runs, {.upload_write_error = ENOSPC}, 507, full},
      {"a batch on a disk whose quota runs out", batches, {.upload_write_error = EDQUOT}, 507, full},
      {"a run whose move a full disk refuses", runs, {.flagged_rename = ENOSPC}, 507, full},
      {"a batch whose move a full disk refuses", batches, {.flagged_rename = ENOSPC}, 507, full},
      {"a run whose move a read-only disk refuses", runs, {.flagged_rename = EROFS}, 507, unwritable},
      {"a batch whose move a read-only disk refuses", batches, {.flagged_rename = EROFS}, 507, unwritable},
      // These were answered 500 "Something went wrong. Try again.".
      {"a run whose file the disk fails to write", runs, {.upload_write_error = EIO}, 507, not_written},
      {"a batch whose file the disk fails to write", batches, {.upload_write_error = EIO}, 507, not_written},
      {"a run on a disk gone read-only as its file is written", runs, {.upload_write_error = EROFS}, 507,
       unwritable},
      {"a batch whose file is larger than the disk holds", batches, {.upload_write_error = EFBIG}, 507,
       too_large_for_disk},
  };
  std::map<std::string, std::size_t> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    *disk_ = c.disk;
    std::vector<Part> parts = c.route.extra_parts;
    parts.push_back({"files", "%PDF-1.4 a statement", "march.pdf"});
    const Reply reply = from_result(client().Post(c.route.path, form(parts)));
    ASSERT_EQ(reply.status, c.status) << reply.body;
    const fs::path root = folder_.path() / "data" / c.route.folder;
    const Json listed = get(c.route.path).json();
    const std::size_t entries = std::distance(fs::directory_iterator(root), fs::directory_iterator());
    if (c.refusal.empty()) {
      ++kept[c.route.folder];
      const std::string id = reply.json()[c.route.id_key].get<std::string>();
      EXPECT_EQ(read_text(root / id / "files" / "f1.pdf"), "%PDF-1.4 a statement");
      EXPECT_EQ(listed[c.route.list_key].back()[c.route.id_key], id);
      if (&c.route == &batches) {
        EXPECT_EQ(read_text(root / id / "request.json"), R"({"kind": "invoice", "group": ""})");
      }
    } else {
      EXPECT_EQ(reply.json()["detail"], c.refusal);
    }
    // Only what was answered 201 is listed, and under the root besides it only the
    // empty spool.
    EXPECT_EQ(listed[c.route.list_key].size(), kept[c.route.folder]);
    EXPECT_EQ(entries, kept[c.route.folder] + 1);
    EXPECT_TRUE(fs::is_empty(root / ".incoming"));
  }
}

// A run or batch answered 201 whose first status write the disk did not confirm stayed
// "queued" without a word until the service started again. It fails at once, in words,
// and its files stay.
TEST_F(UploadDisk, ARunOrBatchWhoseFirstStatusWriteIsNotConfirmedFailsInWords) {
  const std::string run_words =
      "This run could not be started, because the disk that holds the data folder did not take its record. Its "
      "files are kept: read them again.";
  const std::string batch_words =
      "These documents could not be read, because the disk that holds the data folder did not take the batch's "
      "record. Check the disk and upload the files again.";
  struct Case {
    const char* path;
    std::vector<Part> parts;
    const char* id_key;
    const char* folder;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"/api/runs", {{"files", "%PDF-1.4 a statement", "march.pdf"}}, "run_id", "runs", run_words},
      {"/api/documents", {{"kind", "invoice"}, {"files", "%PDF-1.4 an invoice", "march.pdf"}}, "batch_id",
       "documents", batch_words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    disk_->records_to_refuse = 1;
    const Reply created = from_result(client().Post(c.path, form(c.parts)));
    ASSERT_EQ(created.status, 201) << created.body;
    const std::string id = created.json()[c.id_key].get<std::string>();
    const Json progress = std::string(c.folder) == "runs" ? wait_for_run(id) : wait_for_batch(id);
    EXPECT_EQ(progress["status"], "failed") << progress.dump();
    EXPECT_EQ(progress["error"], c.words) << progress.dump();
    EXPECT_EQ(disk_->records_to_refuse, 0);
    EXPECT_TRUE(fs::exists(folder_.path() / "data" / c.folder / id / "files" / "f1.pdf"));
  }
  // The Runs list shows it failed, its line the progress read above.
  const Json listed = get("/api/runs").json();
  ASSERT_EQ(listed["runs"].size(), 1u) << listed.dump();
  EXPECT_EQ(listed["runs"][0]["status"], "failed");
}

// A run or batch read whole whose last record the disk refused stayed "processing" for
// good, and the next start failed it ("Upload the files again") though its result was
// whole on the disk. While the service runs it says so in words; the next start shows
// it done with its result.
TEST_F(UploadDisk, ARunOrBatchWhoseLastRecordTheDiskRefusesSaysSoAndIsDoneAfterTheNextStart) {
  const std::string run_words =
      "This run was read and its result was saved, but the disk that holds the data folder did not take its record. "
      "Check the disk: the run is shown with its result when the service starts again.";
  const std::string batch_words =
      "These documents were read and their results were saved, but the disk that holds the data folder did not take "
      "the batch's record. Check the disk: the batch is shown with its results when the service starts again.";
  disk_->done_records_refused = true;
  const Reply run = upload({{"files", "%PDF-1.4 a statement", "march.pdf"}});
  const Reply batch = upload_batch({{"kind", "invoice"}, {"files", "%PDF-1.4 an invoice", "a.pdf"}});
  ASSERT_EQ(run.status, 201) << run.body;
  ASSERT_EQ(batch.status, 201) << batch.body;
  const std::string run_id = run.json()["run_id"].get<std::string>();
  const std::string batch_id = batch.json()["batch_id"].get<std::string>();
  const Json run_progress = wait_for_run(run_id);
  EXPECT_EQ(run_progress["status"], "failed") << run_progress.dump();
  EXPECT_EQ(run_progress["error"], run_words) << run_progress.dump();
  const Json batch_progress = wait_for_batch(batch_id);
  EXPECT_EQ(batch_progress["status"], "failed") << batch_progress.dump();
  EXPECT_EQ(batch_progress["error"], batch_words) << batch_progress.dump();

  // The next start, on a disk that takes writes again.
  stop();
  service_.reset();
  disk_->done_records_refused = false;
  make_stores();
  start();
  const Json done = wait_for_run(run_id);
  EXPECT_EQ(done["status"], "done") << done.dump();
  EXPECT_EQ(done["error"], nullptr) << done.dump();
  const Json listed = get("/api/runs").json();
  ASSERT_EQ(listed["runs"].size(), 1u) << listed.dump();
  EXPECT_EQ(listed["runs"][0]["status"], "done");
  EXPECT_EQ(get("/api/runs/" + run_id).status, 200);
  EXPECT_EQ(wait_for_batch(batch_id)["status"], "done");
  const Json documents = get("/api/documents/" + batch_id).json();
  EXPECT_EQ(documents["documents"].size(), 1u) << documents.dump();
}

}  // namespace
}  // namespace cw::service_test
