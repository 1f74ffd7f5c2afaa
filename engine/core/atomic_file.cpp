#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"

namespace cw {

namespace {

// Writes every byte or fails.
bool write_all(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary is gone and the write fails: the target keeps its old text.
[[noreturn]] void abandon(const std::filesystem::path& temp, const char* why) {
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  throw WriteNotKept(why);
}

// A fresh hidden name beside the target, of a form its folder's clean-up knows: ".tmp"
// for the new text, ".old" for the old text's second name.
std::filesystem::path hidden_beside(const std::filesystem::path& target, std::size_t name_bytes,
                                    std::string_view ending) {
  return target.parent_path() / ("." + target.filename().string() + "." +
                                 random_hex(std::max(name_bytes, MIN_NAME_BYTES)) + std::string(ending));
}

constexpr std::string_view NEW_TEXT = ".tmp";
constexpr std::string_view OLD_TEXT = ".old";

void remove_by(const AtomicWriteOptions& options, const std::filesystem::path& path, std::error_code& error) {
  if (options.remove) {
    options.remove(path, error);
  } else {
    std::filesystem::remove(path, error);
  }
}

int sync_descriptor(int fd, const std::function<int(int descriptor)>& sync) {
  return sync ? sync(fd) : (::fsync(fd) == 0 ? 0 : errno);
}

// Only the sync and the close hear of a write the disk could not take back: a file is
// written only once both succeed. The descriptor is closed either way.
bool synced_and_closed(int fd, const AtomicWriteOptions& options) {
  const int sync_error = sync_descriptor(fd, options.sync);
  const bool closed = ::close(fd) == 0;
  return (sync_error == 0 || sync_not_offered(sync_error)) && closed;
}

bool copy_all(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!write_all(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
  }
}

// The state files this process is replacing, each with the second name of its old text,
// so that a reader that found one missing or unreadable can read it as it stood. Its
// own lock is taken by nothing else, so a reader holding any store's lock can look here.
struct WritesUnderWay {
  std::mutex lock;
  std::condition_variable ended;
  std::multimap<std::string, std::filesystem::path> replacing;
  // Counts every rename of a write: read without the lock on every read.
  std::atomic<std::uint64_t> renames{0};
};

WritesUnderWay& under_way() {
  static WritesUnderWay writes;
  return writes;
}

std::string target_key(const std::filesystem::path& target) { return target.lexically_normal().string(); }

// Marks a target as being replaced, its old text under `old_text`, until done() or its end.
class Replacing {
 public:
  Replacing(const std::filesystem::path& target, const std::filesystem::path& old_text) {
    WritesUnderWay& writes = under_way();
    std::lock_guard hold(writes.lock);
    entry_ = writes.replacing.emplace(target_key(target), old_text);
  }
  ~Replacing() { done(); }
  void done() {
    if (!entry_) return;
    WritesUnderWay& writes = under_way();
    {
      std::lock_guard hold(writes.lock);
      writes.replacing.erase(*entry_);
      entry_.reset();
    }
    writes.ended.notify_all();
  }
  Replacing(const Replacing&) = delete;
  Replacing& operator=(const Replacing&) = delete;

 private:
  std::optional<std::multimap<std::string, std::filesystem::path>::iterator> entry_;
};

void count_rename() { ++under_way().renames; }

void rename_by(const AtomicWriteOptions& options, const std::filesystem::path& from, const std::filesystem::path& to,
               std::error_code& error) {
  if (options.rename) {
    options.rename(from, to, error);
  } else {
    std::filesystem::rename(from, to, error);
  }
}

// What the target's old text has beside it before the rename.
enum class OldText { none, kept, not_kept };

// The target's text copied to `beside` and synced, where the filesystem gives it no
// second name. Only a regular file is copied: a link or a folder put back so would not
// be what it was.
OldText copy_old_text(const std::filesystem::path& target, const std::filesystem::path& beside,
                      const AtomicWriteOptions& options) {
  const int from = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return errno == ENOENT ? OldText::none : OldText::not_kept;
  struct stat info {};
  const int to = ::fstat(from, &info) == 0 && S_ISREG(info.st_mode)
                     ? ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                     : -1;
  bool kept = to >= 0 && copy_all(from, to);
  ::close(from);
  if (to < 0) return OldText::not_kept;
  if (kept) {
    // Put back, the old text keeps the access it had, where the filesystem keeps any.
    (void)::fchmod(to, info.st_mode & 0777);
    kept = synced_and_closed(to, options);
  } else {
    ::close(to);
  }
  if (kept) return OldText::kept;
  std::error_code ignored;
  std::filesystem::remove(beside, ignored);
  return OldText::not_kept;
}

// The old text under the second name `beside`: a hard link costs nothing, and only a
// filesystem without them (EPERM on vfat and exFAT) or out of them pays for a copy.
// Only a target that is not there has no old text.
OldText keep_old_text(const std::filesystem::path& target, const std::filesystem::path& beside,
                      const AtomicWriteOptions& options) {
  const int error = options.link ? options.link(target, beside)
                                 : (::link(target.c_str(), beside.c_str()) == 0 ? 0 : errno);
  if (error == 0) return OldText::kept;
  if (error == ENOENT) return OldText::none;
  return copy_old_text(target, beside, options);
}

}  // namespace

bool is_absence(int error) { return error == ENOENT || error == ENOTDIR; }

bool sync_not_offered(int error) {
  return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

int sync_folder(const std::filesystem::path& folder, const std::function<int(int descriptor)>& sync) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = sync_descriptor(fd, sync);
  ::close(fd);
  return sync_not_offered(error) ? 0 : error;
}

void write_file_atomic(const std::filesystem::path& target, std::string_view bytes, const AtomicWriteOptions& options) {
  write_stream_atomic(target, [bytes](const TextSink& sink) { sink(bytes); }, options);
}

void write_stream_atomic(const std::filesystem::path& target, const TextWriter& write,
                         const AtomicWriteOptions& options) {
  const std::filesystem::path temp = hidden_beside(target, options.name_bytes, NEW_TEXT);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw WriteNotKept("cannot create state file");
  try {
    write([fd](std::string_view piece) {
      if (!write_all(fd, piece)) throw WriteNotKept("cannot write state file");
    });
  } catch (...) {
    ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw;
  }
  if (!synced_and_closed(fd, options)) abandon(temp, "cannot write state file");
  // The old text stays reachable under a second name until the folder confirms the
  // rename, so that a refusal can put it back; one that cannot be kept is not replaced.
  const std::filesystem::path old_text = hidden_beside(target, options.name_bytes, OLD_TEXT);
  const OldText old = keep_old_text(target, old_text, options);
  if (old == OldText::not_kept) abandon(temp, "cannot keep the old state file");
  const bool kept_old = old == OldText::kept;
  // From here until the folder confirms the rename, a reader that finds the target
  // missing reads the old text; a file being created is absent until it is there.
  std::optional<Replacing> replacing;
  if (kept_old) replacing.emplace(target, old_text);
  for (int attempt = 1;; ++attempt) {
    std::error_code error;
    rename_by(options, temp, target, error);
    if (!error) {
      count_rename();
      break;
    }
    // Only a target held by another process is worth waiting for.
    const bool held = error == std::errc::permission_denied || error == std::errc::device_or_resource_busy ||
                      error == std::errc::text_file_busy;
    if (!held || attempt >= options.rename_attempts) {
      replacing.reset();
      std::filesystem::remove(temp, error);
      if (kept_old) std::filesystem::remove(old_text, error);
      throw WriteNotKept("cannot replace state file");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(options.rename_pause_ms));
  }
  // The rename is on the disk only once its folder is synced: until then a power cut can
  // bring the old file back after the change was answered.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (sync_folder(folder, options.sync) != 0) {
    std::error_code error;
    if (kept_old) {
      rename_by(options, old_text, target, error);
      if (!error) count_rename();
      replacing.reset();
    } else {
      // A file that did not exist before the write is no more after it.
      remove_by(options, target, error);
    }
    if (!error) throw WriteNotKept("cannot confirm state file");
    if (!kept_old) throw NewFileNotRemoved("cannot remove a new state file");
    // The old text is the last the disk confirmed: kept where no clean-up takes it,
    // unless an earlier refusal kept one already, which is older still and as sure.
    // Where it cannot be moved there, its second name is one no clean-up takes either,
    // and the next start moves it or names it.
    const std::filesystem::path kept = kept_old_text(target);
    std::error_code ignored;
    if (std::filesystem::symlink_status(kept, ignored).type() != std::filesystem::file_type::not_found) {
      std::filesystem::remove(old_text, ignored);
    } else {
      // A refusal here leaves it under its second name, which is kept as well.
      rename_by(options, old_text, kept, ignored);
      (void)sync_folder(folder, options.sync);
    }
    throw WriteNotUndone("cannot put back state file");
  }
  replacing.reset();
  std::error_code ignored;
  if (kept_old) std::filesystem::remove(old_text, ignored);
  // The file now holds what was asked and the disk confirmed: an old text an earlier
  // refusal kept beside it has served.
  std::filesystem::remove(kept_old_text(target), ignored);
}

std::filesystem::path kept_old_text(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + std::string(KEPT_SUFFIX));
}

std::uint64_t renames_seen() { return under_way().renames.load(); }

WriteBeside write_beside(const std::filesystem::path& target, std::uint64_t seen) {
  WritesUnderWay& writes = under_way();
  WriteBeside beside;
  {
    std::lock_guard hold(writes.lock);
    // Most reads of a missing file meet no replace at all: its key is not worth making.
    if (!writes.replacing.empty()) {
      const auto found = writes.replacing.find(target_key(target));
      if (found != writes.replacing.end()) beside.old_text = found->second;
    }
  }
  // Another file's rename counts too: telling them apart would mean a count per file,
  // and one more read costs little.
  beside.renamed = writes.renames.load() != seen;
  return beside;
}

void wait_for_replace(const std::filesystem::path& target) {
  WritesUnderWay& writes = under_way();
  const std::string key = target_key(target);
  std::unique_lock hold(writes.lock);
  (void)writes.ended.wait_for(hold, READ_WAIT, [&] { return !writes.replacing.contains(key); });
}

bool set_owner_only(const std::filesystem::path& folder, const ChmodCall& chmod) {
  const int error = chmod ? chmod(folder, 0700) : (::chmod(folder.c_str(), 0700) == 0 ? 0 : errno);
  if (error == 0) {
    // A disk may answer every chmod and keep no mode of its own (exFAT leaves 0777):
    // the folder is private only where the mode it keeps says so.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
      throw DiskRefused("cannot read a folder's permissions", "to make the folder " + folder.string() + " private",
                        errno);
    return (info.st_mode & 077) == 0;
  }
  if (error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP) return false;
  throw DiskRefused("cannot set a folder's permissions", "to make the folder " + folder.string() + " private", error);
}

void write_json_state(const std::filesystem::path& target, const Json& value, bool ensure_ascii,
                      const AtomicWriteOptions& options) {
  write_file_atomic(target, dumps(value, JsonStyle{.indent = 1, .ensure_ascii = ensure_ascii}), options);
}

namespace {

// Whether two paths name one file, or files of the same bytes.
bool same_text(const std::filesystem::path& one, const std::filesystem::path& other) {
  struct stat first {};
  struct stat second {};
  if (::stat(one.c_str(), &first) != 0 || ::stat(other.c_str(), &second) != 0) return false;
  if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) return true;
  if (first.st_size != second.st_size) return false;
  try {
    return read_file(one) == read_file(other);
  } catch (const IoError&) {
    return false;
  }
}

void say_kept(const std::filesystem::path& file) {
  log_event(spdlog::level::warn, "cobblewhistle.storage", "old_text_kept", {{"file", LogId(file.string())}});
}

}  // namespace

int remove_stale_temporaries(const std::filesystem::path& folder) {
  // The names write_stream_atomic gives its temporaries and its old texts' second names:
  // whole random bytes in lower-case hex, never fewer than it writes.
  const std::string random = "(?:[0-9a-f]{2}){" + std::to_string(MIN_NAME_BYTES) + ",}";
  static const Regex temporary_name{"\\..+\\." + random + "\\.tmp"};
  static const Regex old_text_name{"\\.(.+)\\." + random + "\\.old"};
  static const Regex kept_name{"\\..+" + std::string(KEPT_SUFFIX)};
  int removed = 0;
  std::error_code error;
  std::vector<std::filesystem::path> old_texts;
  std::vector<std::filesystem::path> kept;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_regular_file(ignored)) continue;
    const std::string name = entry->path().filename().string();
    if (old_text_name.fullmatch(name)) {
      old_texts.push_back(entry->path());
    } else if (kept_name.fullmatch(name)) {
      kept.push_back(entry->path());
    } else if (temporary_name.fullmatch(name) && std::filesystem::remove(entry->path(), ignored)) {
      ++removed;
    }
  }
  for (const std::filesystem::path& old : old_texts) {
    // A write cut short before its rename left a second name of the text its file still
    // holds. Any other old text is one the file no longer holds, which is kept as a
    // refused write keeps it, unless an older one is kept already.
    const std::optional<Match> named = old_text_name.fullmatch(old.filename().string());
    const std::filesystem::path target = folder / named->str(1);
    const std::filesystem::path keep = kept_old_text(target);
    std::error_code ignored;
    const bool kept_already =
        std::filesystem::symlink_status(keep, ignored).type() != std::filesystem::file_type::not_found;
    if (same_text(old, target) || kept_already) {
      if (std::filesystem::remove(old, ignored)) ++removed;
      continue;
    }
    std::error_code refused;
    std::filesystem::rename(old, keep, refused);
    if (refused) {
      say_kept(old);
    } else {
      kept.push_back(keep);
      (void)sync_folder(folder);
    }
  }
  for (const std::filesystem::path& file : kept) say_kept(file);
  return removed;
}

void create_private_directories(const std::filesystem::path& folder, const std::function<int(int descriptor)>& sync) {
  std::filesystem::path built;
  for (const std::filesystem::path& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) == 0) {
      const std::filesystem::path holder = built.has_parent_path() ? built.parent_path() : ".";
      if (sync_folder(holder, sync) != 0) throw WriteNotKept("cannot confirm a new folder");
      continue;
    }
    const int refusal = errno;
    if (refusal == EEXIST) continue;
    throw DiskRefused("cannot create a folder", "to create the folder " + built.string(), refusal);
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw DiskRefused("cannot create a folder", "to create the folder " + folder.string(), ENOTDIR);
}

std::string read_file(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw IoError("not a file");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int refusal = errno;
    if (refusal != 0 && !is_absence(refusal)) throw DiskUnreadable("cannot open file", refusal);
    throw IoError("cannot open file");
  }
  std::string data = read_rest(in, path);
  if (in.bad()) throw DiskUnreadable("cannot read file", EIO);
  return data;
}

std::string read_rest(std::istream& in, const std::filesystem::path& path) {
  std::string data;
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(path, error);
  // The length is only a first guess: the file may change under us, or be no
  // regular file at all.
  if (!error && length > 0 && length < data.max_size()) {
    data.resize(static_cast<std::size_t>(length));
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    if (!in) return data;
  }
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) data.append(chunk, static_cast<std::size_t>(in.gcount()));
  return data;
}

}  // namespace cw
