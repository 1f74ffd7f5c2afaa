// Creating a run: the uploads are copied piece by piece into the new run's
// files/ folder, each piece checked against the limits before it is written.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/store/run_store.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/regex.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Owns one open file descriptor.
class OutputFile {
 public:
  explicit OutputFile(const fs::path& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw IoError("cannot create a stored file");
  }
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) throw IoError("cannot write a stored file");
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw IoError("cannot write a stored file");
  }

 private:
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

// The stored name is built from it, so it may only be a plain suffix.
void require_plain_extension(std::string_view extension) {
  static const Regex plain{"(\\.[A-Za-z0-9]{1,16})?"};
  if (!plain.fullmatch(extension)) throw InvalidValue("an upload's extension is not a plain suffix");
}

}  // namespace

RunMeta LocalRunStore::create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                              std::int64_t max_run) {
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
    write_file_atomic(made / "meta.json", run_meta_text(meta), options_.write);
    std::lock_guard hold(lock_);
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, dir->c_str(), RENAME_NOREPLACE) != 0) {
      throw fs::filesystem_error("run exists", *dir, std::error_code(errno, std::generic_category()));
    }
    // The rename itself reaches the disk before the upload is answered: a start
    // empties the spool.
    if (const int root = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); root >= 0) {
      ::fsync(root);
      ::close(root);
    }
  } catch (...) {
    remove_tree_best_effort(made);
    throw;
  }
  return meta;
}

void LocalRunStore::store_uploads(RunMeta& meta, const fs::path& files_dir, std::span<const Upload> uploads,
                                  std::int64_t max_file, std::int64_t max_run) {
  std::int64_t run_total = 0;
  int position = 0;
  for (const Upload& upload : uploads) {
    ++position;
    require_plain_extension(upload.extension);
    const std::string stored_name = "f" + std::to_string(position) + upload.extension;
    OutputFile output(files_dir / stored_name);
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
    output.close();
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
