// Creating a run: the uploads are copied piece by piece into the new run's
// files/ folder, each piece checked against the limits before it is written. The run
// is made whole in the spool, its side files with it, every file and folder of it
// synced, and only then moved under the root.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/store/run_store.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/regex.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A sync the disk does not offer is not refused: that would refuse every upload on
// such a disk.
void require_synced(int error) {
  if (error != 0 && !sync_not_offered(error)) throw UploadNotSynced();
}

void sync_folder(const StoreDisk& disk, const fs::path& folder) {
  if (cw::sync_folder(folder, [&](int descriptor) { return disk.sync(descriptor, folder); }) != 0)
    throw UploadNotSynced();
}

// Some disks take no rename flags (FUSE mounts, network file systems).
bool flags_refused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Failures the disk's own state explains: the service's check of the data folder
// says which.
bool disk_state(int error) { return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES; }

// Owns one open file descriptor, written through the disk's calls.
class OutputFile {
 public:
  OutputFile(const StoreDisk& disk, fs::path path)
      : disk_(disk),
        path_(std::move(path)),
        fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw IoError("cannot create a stored file");
  }
  ~OutputFile() {
    if (fd_ >= 0) (void)disk_.close(fd_, path_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) {
    const int error = disk_.write(fd_, path_, bytes);
    if (error == 0) return;
    // A disk out of room, read-only or unable to hold a file this large is the disk's
    // state: the service asks the data folder which first, and says so where the folder
    // takes writes again. Any other refusal is a write the disk did not take.
    if (disk_state(error) || error == EFBIG) {
      throw fs::filesystem_error("cannot write a stored file", path_, std::error_code(error, std::generic_category()));
    }
    throw UploadNotWritten();
  }
  // Synced on the descriptor that wrote it, which is the one sure to hear of a write
  // the disk failed; a close that fails has heard of one too.
  void finish() {
    const int fd = std::exchange(fd_, -1);
    const int sync_error = disk_.sync(fd, path_);
    const int close_error = disk_.close(fd, path_);
    require_synced(sync_error);
    if (close_error != 0) throw UploadNotSynced();
  }

 private:
  const StoreDisk& disk_;
  fs::path path_;
  int fd_;
};

// Removes what it can and goes on past what it cannot.
void remove_tree_best_effort(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(path, error))) {
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
      remove_tree_best_effort(entry->path());
    }
  }
  fs::remove(path, error);
}

// A run moved in but not known to be on the disk goes back to the spool, and the spool
// is synced, so a power cut leaves it there for the next start to empty, never under
// the root; where it cannot go back, its record goes first, so what stays is never a
// run.
void take_back(const StoreDisk& disk, const fs::path& dir, const fs::path& made) {
  if (disk.rename(dir, made, 0) == 0) {
    try {
      sync_folder(disk, made.parent_path());
    } catch (const UploadNotKept&) {
      // Nothing more can be asked of this disk; the upload is refused all the same.
    }
    return;
  }
  std::error_code ignored;
  fs::remove(dir / "meta.json", ignored);
  remove_tree_best_effort(dir);
}

// The stored name is built from it, so it may only be a plain suffix.
void require_plain_extension(std::string_view extension) {
  static const Regex plain{"(\\.[A-Za-z0-9]{1,16})?"};
  if (!plain.fullmatch(extension)) throw InvalidValue("an upload's extension is not a plain suffix");
}

// Each name is a file in the run's folder: only a side file's name, and each once.
void require_side_names(std::span<const SideFile> side_files) {
  for (auto side = side_files.begin(); side != side_files.end(); ++side) {
    const bool named = std::find(EXTRA_NAMES.begin(), EXTRA_NAMES.end(), side->name) != EXTRA_NAMES.end();
    const bool again =
        std::any_of(side_files.begin(), side, [side](const SideFile& before) { return before.name == side->name; });
    if (!named || again) throw InvalidValue("a new run's side file is not named as one");
  }
}

}  // namespace

int rename_on_disk(const fs::path& from, const fs::path& to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

int sync_on_disk(int descriptor, const fs::path&) { return ::fsync(descriptor) == 0 ? 0 : errno; }

int write_on_disk(int descriptor, const fs::path&, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int close_on_disk(int descriptor, const fs::path&) { return ::close(descriptor) == 0 ? 0 : errno; }

RunMeta LocalRunStore::create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                              std::int64_t max_run, std::span<const SideFile> side_files) {
  require_side_names(side_files);
  const NewRunId id = new_run_id(options_.clock());
  const auto dir = run_dir(id.run_id);
  if (!dir) throw InvalidValue("a new run id does not validate");
  // The run is made in the spool and appears under the root whole, with its record, by
  // one rename: a run folder is always one that was answered, so one without a
  // readable record is a damaged run, never an upload cut short.
  const fs::path spool = spool_dir();
  create_private_directories(spool);
  const fs::path made = spool / id.run_id;
  // The same id drawn twice: refuse rather than mix two runs' files.
  if (::mkdir(made.c_str(), 0700) != 0) {
    throw fs::filesystem_error("run exists", made, std::make_error_code(std::errc::file_exists));
  }
  RunMeta meta{.run_id = id.run_id,
               .created_at = id.created_at,
               .status = std::string(STATUS_QUEUED),
               .owner = std::string(owner)};
  // A half-made run leaves nothing behind: no record, no files.
  try {
    const fs::path files_dir = made / "files";
    if (::mkdir(files_dir.c_str(), 0700) != 0) throw IoError("cannot create a folder");
    store_uploads(meta, files_dir, uploads, max_file, max_run);
    // Made with the run, they reach the disk by its syncs and arrive by its one move: a
    // run answered is never without them.
    for (const SideFile& side : side_files) {
      OutputFile file(options_.disk, made / (side.name + ".json"));
      file.write(side.text);
      file.finish();
    }
    // No one sees the spool, so the record is written in place, on the descriptor
    // that syncs it.
    OutputFile record(options_.disk, made / "meta.json");
    record.write(run_meta_text(meta));
    record.finish();
    // The folders hold the files' names: without them a power cut could leave a
    // record whose files are gone.
    sync_folder(options_.disk, files_dir);
    sync_folder(options_.disk, made);
    std::lock_guard hold(lock_);
    move_in(made, *dir);
    // The rename itself reaches the disk before the upload is answered: a start
    // empties the spool.
    try {
      sync_folder(options_.disk, root_);
    } catch (...) {
      take_back(options_.disk, *dir, made);
      throw;
    }
  } catch (...) {
    remove_tree_best_effort(made);
    throw;
  }
  return meta;
}

void LocalRunStore::move_in(const fs::path& made, const fs::path& dir) {
  int error = options_.disk.rename(made, dir, RENAME_NOREPLACE);
  // Where the disk takes no flags a plain rename stands in, as safe here: the id is
  // fresh, the lock is held, and the place is looked at first, so no run is replaced.
  if (flags_refused(error)) {
    struct stat about {};
    if (::lstat(dir.c_str(), &about) == 0) {
      error = EEXIST;
    } else {
      error = errno == ENOENT ? options_.disk.rename(made, dir, 0) : errno;
    }
  }
  if (error == 0) return;
  if (error == EEXIST || error == ENOTEMPTY) {
    throw fs::filesystem_error("run exists", dir, std::make_error_code(std::errc::file_exists));
  }
  if (disk_state(error)) {
    throw fs::filesystem_error("cannot move a run in", dir, std::error_code(error, std::generic_category()));
  }
  throw UploadNotMoved();
}

void LocalRunStore::store_uploads(RunMeta& meta, const fs::path& files_dir, std::span<const Upload> uploads,
                                  std::int64_t max_file, std::int64_t max_run) {
  std::int64_t run_total = 0;
  int position = 0;
  for (const Upload& upload : uploads) {
    ++position;
    require_plain_extension(upload.extension);
    const std::string stored_name = "f" + std::to_string(position) + upload.extension;
    OutputFile output(options_.disk, files_dir / stored_name);
    std::int64_t size = 0;
    for (;;) {
      const std::string piece = upload.stream(CHUNK);
      if (piece.empty()) break;
      size += static_cast<std::int64_t>(piece.size());
      run_total += static_cast<std::int64_t>(piece.size());
      // A piece that crosses a limit is never written, and nothing more is read.
      if (size > max_file) throw UploadTooLarge(file_too_large_sentence(max_file));
      if (run_total > max_run) throw UploadTooLarge(std::string(RUN_TOO_LARGE));
      output.write(piece);
    }
    output.finish();
    meta.files.push_back(StoredFile{
        .file_id = "document_" + std::to_string(position),
        .name = upload.name,
        .stored_name = stored_name,
        .size = size,
        .currency_assertion = upload.currency,
    });
  }
}

}  // namespace cw
