#pragma once
// Stored runs and document batches: one directory per run under a store root,
// holding the uploaded files, "meta.json", "result.json" and the side files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/run_ids.h"
#include "app/store/result_summary.h"
#include "app/store/run_meta.h"
#include "app/store/store_errors.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json.h"

namespace cw {

// The folder under a store root where new runs are made until they are answered.
inline constexpr std::string_view SPOOL_FOLDER = ".incoming";

// Reads up to the given number of bytes; an empty result is the end of the stream.
using ByteStream = std::function<std::string(std::size_t max_bytes)>;

// One file offered to a new run.
struct Upload {
  // The name the person sees; recorded in the run's record and nowhere else.
  std::string name;
  ByteStream stream;
  // The stored name's suffix with its dot (".pdf"); the caller vouches that it
  // holds no path separator.
  std::string extension;
  std::optional<std::string> currency = std::nullopt;
};

// A side file a new run is made with, "<name>.json" in its folder (`name` one of
// EXTRA_NAMES): it is on the disk with the run before the run is answered.
struct SideFile {
  std::string name;
  std::string text;
};

// A ByteStream over an open stream, which stays the caller's to close.
ByteStream istream_reader(std::istream& stream);

// A file's identity: device, inode, size and modification time.
struct FileStamp {
  std::uint64_t device;
  std::uint64_t inode;
  std::int64_t size;
  std::int64_t modified_ns;
  bool operator==(const FileStamp&) const = default;
};

// The file's stamp now; none when it is no regular file or cannot be looked at.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// A run's result as one reading of "result.json" parsed it, with the file's stamp
// as it was read (none when the storage cannot tell): whoever would read the
// result again can see whether the file is still the one read.
struct StoredResult {
  Json result;
  std::optional<FileStamp> stamp;
};

// An open "result.json" known to hold one well-formed JSON value, read from as it
// lies on disk: serving it needs neither its whole text in memory nor a parse.
class ResultFile {
 public:
  ResultFile(int descriptor, std::size_t size) : descriptor_(descriptor), size_(size) {}
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  std::size_t size() const { return size_; }
  // Up to `length` bytes from `offset` appended to `into`; false when the read fails
  // or finds the file ended.
  bool read(std::size_t offset, std::size_t length, std::string& into) const;

 private:
  int descriptor_;
  std::size_t size_;
};

// What a start's tidying of a store found.
struct TidiedStore {
  // The run folders whose record is missing or does not read, in id order.
  std::vector<std::string> unreadable;
  // Every run whose record reads, newest first.
  std::vector<RunMeta> runs;
};

// Where stored runs live; the seam at which another storage could stand.
class RunStore {
 public:
  virtual ~RunStore() = default;

  // Stores the uploads as a new "queued" run with its side files, on the disk for good
  // when it returns; throws UploadTooLarge over a limit and UploadNotKept when the disk
  // will not keep it, and leaves nothing behind on any failure.
  virtual RunMeta create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                         std::int64_t max_run, std::span<const SideFile> side_files) = 0;
  // The same, with no side file.
  RunMeta create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                 std::int64_t max_run) {
    return create(owner, uploads, max_file, max_run, {});
  }
  // The owner's runs, newest first.
  virtual std::vector<RunMeta> runs_of(std::string_view owner) = 0;
  // A run of another owner looks exactly like a missing one.
  virtual std::optional<RunMeta> meta(std::string_view owner, std::string_view run_id) = 0;
  // Writes the record back; does nothing for a run that was deleted.
  virtual void update(const RunMeta& meta) = 0;
  // Serves `meta` as the run's record in place of the one on the disk, which the disk
  // would not replace, until a write of the record is taken or the run is removed. In
  // this process only: the next start judges the run from what is on the disk. A
  // storage that cannot hold one ignores it.
  virtual void hold_record(const RunMeta&) {}
  // Whether the run's result is on the disk whole, as the store wrote it: the stamp it
  // marked beside the result when the write was taken is the result's stamp now. False
  // where the storage cannot tell.
  virtual bool result_whole(const RunMeta&) { return false; }
  virtual std::optional<std::filesystem::path> file_path(const RunMeta& meta, std::string_view file_id) = 0;
  // The parsed "result.json", or none; a damaged one throws.
  virtual std::optional<Json> result(const RunMeta& meta) = 0;
  // The text of "result.json" as stored, when it is one well-formed JSON value; none
  // when the store cannot give it so (the caller then reads `result`).
  virtual std::optional<std::string> result_text(const RunMeta&) { return std::nullopt; }
  // "result.json" open to be served as it is, when it is one well-formed JSON value;
  // none when the store cannot give it so (the caller then reads `result`).
  virtual std::shared_ptr<const ResultFile> result_file(const RunMeta&) { return nullptr; }
  // What `result` gives, with the stamp of the file it was parsed from.
  virtual std::optional<StoredResult> stored_result(const RunMeta& meta) {
    std::optional<Json> parsed = result(meta);
    if (!parsed) return std::nullopt;
    return StoredResult{.result = std::move(*parsed), .stamp = std::nullopt};
  }
  // What the run list says of the result (none without one; a damaged one throws).
  // Here it is read from the result each time; a storage that can keep it beside the
  // result spares the list every reading.
  virtual std::optional<ResultSummary> result_summary(const RunMeta& meta) {
    std::optional<Json> parsed = result(meta);
    if (!parsed) return std::nullopt;
    return summarise_result(*parsed);
  }
  // Keeps `summary`, made from the values the result stored now was written from, as
  // what the run list says of that result: then not even the first list reads it. A
  // storage that keeps no summary ignores it.
  virtual void keep_summary(const RunMeta&, const ResultSummary&) {}
  virtual void save_result(const RunMeta& meta, std::string_view text) = 0;
  // The same, the text being what `write` hands its sink while it runs, so a long
  // run's result is never held as one text where the storage can take it in pieces.
  // Here the pieces are gathered and saved whole.
  virtual void write_result(const RunMeta& meta, const TextWriter& write) {
    std::string text;
    write([&text](std::string_view piece) { text += piece; });
    save_result(meta, text);
  }
  // Writes the run's export view (engine/wire/view_file.h) beside its result, from
  // what `write` hands its sink; made from the result stored now. A storage that keeps
  // no view ignores it.
  virtual void write_view(const RunMeta&, const TextWriter&) {}
  // The stored view's text when it was made from the result stored now; none otherwise,
  // and the caller then reads the result.
  virtual std::optional<std::string> view_text(const RunMeta&) { return std::nullopt; }
  // Whether the run's directory existed and is gone.
  virtual bool remove(std::string_view run_id) = 0;
  // Every owner's runs, newest first.
  virtual std::vector<RunMeta> all_runs() = 0;
  // A side file, parsed, or none; a name outside EXTRA_NAMES is refused.
  virtual std::optional<Json> extra(const RunMeta& meta, std::string_view name) = 0;
  virtual void save_extra(const RunMeta& meta, std::string_view name, std::string_view text) = 0;
  // After a crash, before any request: removes the uploads cut short before they were
  // answered and the temporary files that writes cut short left in runs whose record
  // reads, and returns the ids of the run folders whose record is missing or does not
  // read, with every run whose record reads as all_runs lists them, so a start reads
  // each record once. Those that do not read stay exactly as they are: their files are
  // a client's, and the store only leaves them out. Another storage keeps its own house.
  virtual TidiedStore tidy_at_start() { return {.unreadable = {}, .runs = all_runs()}; }

  // The store's folder, absolute with links followed, under which each run has
  // its own folder; empty for a storage that keeps none on this computer.
  virtual std::filesystem::path root() const { return {}; }
  // A storage shared by several firms can tell the firm a stored run belongs to;
  // one of a single firm does not offer it and every run is that firm's.
  virtual bool offers_org_of() const { return false; }
  // The firm of the stored run, or none when the storage cannot tell.
  virtual std::optional<std::string> org_of(std::string_view run_id) { return std::nullopt; }
  // A name for the kind of records the storage keeps, stable across its objects;
  // none when it offers none.
  virtual std::optional<std::string> kind() const { return std::nullopt; }
};

// renameat2 on the two paths with the flags; 0, or the errno it failed with.
int rename_on_disk(const std::filesystem::path& from, const std::filesystem::path& to, unsigned flags);
// fsync of the open file or folder; 0, or the errno it failed with.
int sync_on_disk(int descriptor, const std::filesystem::path& path);
// Every byte written to the open file, on through short writes; 0, or the errno it
// failed with.
int write_on_disk(int descriptor, const std::filesystem::path& path, std::string_view bytes);
// close of the open file, which is closed either way; 0, or the errno it failed with.
int close_on_disk(int descriptor, const std::filesystem::path& path);

// The disk calls a new run's arrival rests on. Tests stand in for a disk that
// refuses rename flags, fills up, or fails a sync or a close.
struct StoreDisk {
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to, unsigned flags)> rename =
      rename_on_disk;
  std::function<int(int descriptor, const std::filesystem::path& path)> sync = sync_on_disk;
  std::function<int(int descriptor, const std::filesystem::path& path, std::string_view bytes)> write =
      write_on_disk;
  std::function<int(int descriptor, const std::filesystem::path& path)> close = close_on_disk;
  // Sets the store's folder owner-only (set_owner_only); chmod when empty. Tests stand in
  // for a disk that keeps no permissions.
  ChmodCall chmod = {};
};

struct LocalRunStoreOptions {
  // The local time a new run is named by.
  std::function<LocalTime()> clock = local_now;
  AtomicWriteOptions write = {};
  StoreDisk disk = {};
};

// Runs on this computer's disk, under the application's data folder. No cache:
// every operation reads the disk afresh (it only remembers which results' text it
// has seen well-formed). Folders are owner-only (0700) and files
// 0600 where the disk keeps permissions: they hold clients' statements.
class LocalRunStore final : public RunStore {
 public:
  // Creates the root with its parents.
  explicit LocalRunStore(const std::filesystem::path& root, LocalRunStoreOptions options = {});

  // Absolute and link-resolved.
  std::filesystem::path root() const override { return root_; }
  // Whether the disk keeps the store's folder owner-only; false on one that keeps no
  // permissions (FAT, exFAT), where the store works all the same.
  bool keeps_private() const { return keeps_private_; }

  using RunStore::create;
  RunMeta create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                 std::int64_t max_run, std::span<const SideFile> side_files) override;
  std::vector<RunMeta> runs_of(std::string_view owner) override;
  std::optional<RunMeta> meta(std::string_view owner, std::string_view run_id) override;
  void update(const RunMeta& meta) override;
  void hold_record(const RunMeta& meta) override;
  bool result_whole(const RunMeta& meta) override;
  std::optional<std::filesystem::path> file_path(const RunMeta& meta, std::string_view file_id) override;
  std::optional<Json> result(const RunMeta& meta) override;
  std::optional<std::string> result_text(const RunMeta& meta) override;
  std::shared_ptr<const ResultFile> result_file(const RunMeta& meta) override;
  std::optional<StoredResult> stored_result(const RunMeta& meta) override;
  // Kept beside the result with the stamp of the result it was made from; a result
  // stored before summaries were kept, or replaced since, is read once and its summary
  // kept.
  std::optional<ResultSummary> result_summary(const RunMeta& meta) override;
  // Kept as a summary read from the result would be, with the stamp of the result now.
  void keep_summary(const RunMeta& meta, const ResultSummary& summary) override;
  void save_result(const RunMeta& meta, std::string_view text) override;
  void write_result(const RunMeta& meta, const TextWriter& write) override;
  void write_view(const RunMeta& meta, const TextWriter& write) override;
  std::optional<std::string> view_text(const RunMeta& meta) override;
  bool remove(std::string_view run_id) override;
  std::vector<RunMeta> all_runs() override;
  std::optional<Json> extra(const RunMeta& meta, std::string_view name) override;
  void save_extra(const RunMeta& meta, std::string_view name, std::string_view text) override;
  TidiedStore tidy_at_start() override;

  // The directory of a run id that validates and resolves directly under the
  // root; none for anything else. The directory need not exist.
  std::optional<std::filesystem::path> run_dir(std::string_view run_id) const;

 private:
  std::optional<RunMeta> read(std::string_view run_id) const;
  // Where a new run is made before it appears under the root: a name no run id takes.
  std::filesystem::path spool_dir() const;
  std::filesystem::path existing_run_dir(const RunMeta& meta) const;
  std::filesystem::path extra_path(const RunMeta& meta, std::string_view name) const;
  // Writes the file when the run directory still exists, under the lock.
  void write_if_run_exists(const std::filesystem::path& dir, const std::filesystem::path& target,
                           std::string_view text);
  void write_if_run_exists(const std::filesystem::path& dir, const std::filesystem::path& target,
                           const TextWriter& write);
  void store_uploads(RunMeta& meta, const std::filesystem::path& files_dir, std::span<const Upload> uploads,
                     std::int64_t max_file, std::int64_t max_run);
  // Moves the made run to its place under the root, under the lock.
  void move_in(const std::filesystem::path& made, const std::filesystem::path& dir);

  std::filesystem::path root_;
  LocalRunStoreOptions options_;
  bool keeps_private_ = true;
  // Held around every write into a run directory and around its removal, so a
  // write never recreates a run that is being deleted.
  std::mutex lock_;
  // Whether the result in `dir` whose file has `stamp` is known to be well-formed: one
  // this store wrote (recorded beside it, so known after a restart too) or one checked
  // once since the store was made.
  bool known_well_formed(std::string_view run_id, const std::filesystem::path& dir, const FileStamp& stamp);
  void mark_well_formed(std::string_view run_id, const FileStamp& stamp);

  // The records the disk would not take, by run id, served in place of those on it.
  mutable std::mutex held_lock_;
  std::map<std::string, RunMeta, std::less<>> held_;

  // Which stored results are known to be well-formed, by the identity of the file:
  // a result this store wrote itself, or one checked once, is served again without
  // its text being checked again.
  std::mutex checked_lock_;
  std::map<std::string, FileStamp, std::less<>> checked_;
};

}  // namespace cw
