// Uploads on a data folder whose disk takes no rename flags were answered 500 and
// could never succeed, and an upload whose files the disk never confirmed was
// answered 201. A run or batch is now kept where a plain rename works, and refused
// in words where the disk will not keep it. The stores stand on a disk that answers
// as each case tells.
#include <cerrno>

#include "tests/app/service/document_batch_support.h"

namespace cw::service_test {
namespace {

// What the disk under both stores answers now.
struct DiskState {
  int flagged_rename = 0;
  int plain_rename = 0;
  bool uploads_fail_to_sync = false;
  bool requests_fail_to_sync = false;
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
                       }};
}

class UploadDisk : public DocumentBatchFixture {
 protected:
  void SetUp() override {
    const fs::path data = folder_.path() / "data";
    store_ = std::make_shared<LocalRunStore>(data / "runs", LocalRunStoreOptions{.disk = scripted(disk_)});
    documents_store_ = std::make_shared<LocalRunStore>(data / "documents", LocalRunStoreOptions{.disk = scripted(disk_)});
    document_reader_ = scripted_reader();
    start();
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

}  // namespace
}  // namespace cw::service_test
