#pragma once
// State files are written to a hidden temporary file beside the target
// (".<name>.<hex>.tmp") and moved over it by an atomic rename, retried while
// another process holds the target. The old text is kept beside it under a second
// name (".<name>.<hex>.old") until the folder confirms the rename.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw {

// What the disk refused when a folder was made or set up: the act, in words that name
// the folder ("to create the folder /data/runs"), and the errno it refused with.
class DiskRefused : public IoError {
 public:
  DiskRefused(const char* message, std::string act, int code) : IoError(message), act_(std::move(act)), code_(code) {}
  const std::string& act() const { return act_; }
  int code() const { return code_; }

 private:
  std::string act_;
  int code_;
};

// A file or folder the disk failed to read (EIO, and any failure other than the path's
// absence): nothing says that what it holds is gone.
class DiskUnreadable : public IoError {
 public:
  DiskUnreadable(const char* message, int code) : IoError(message), code_(code) {}
  std::string_view type_name() const override { return "DiskUnreadable"; }
  int code() const { return code_; }

 private:
  int code_;
};

// Whether a path's lookup failed because nothing is there (ENOENT, ENOTDIR), rather than
// because the disk failed to tell.
bool is_absence(int error);

// A state file's write the disk did not take or did not confirm: the file keeps the
// text it had. Logged as the IoError it is.
class WriteNotKept : public IoError {
 public:
  using IoError::IoError;
};

// A state file's write the disk did not confirm, whose old text could not be put back
// either: the file may hold the new text. The old text stays beside it under
// KEPT_SUFFIX until a write of the file is taken, or where even that move was refused
// under its second name, which the next start moves there or names.
class WriteNotUndone : public WriteNotKept {
 public:
  using WriteNotKept::WriteNotKept;
};

// The same for a file the write created, which could not be removed again: there was
// no old text, and the file may hold the new one.
class NewFileNotRemoved : public WriteNotUndone {
 public:
  using WriteNotUndone::WriteNotUndone;
};

// ".<name>" + KEPT_SUFFIX beside a file: the old text a refused write could not put
// back. No start's clean-up removes it; the next write of the file that is taken does.
inline constexpr std::string_view KEPT_SUFFIX = ".kept";
std::filesystem::path kept_old_text(const std::filesystem::path& target);

// Files are copied, counted and keyed in pieces of this many bytes.
inline constexpr std::size_t CHUNK = 1'048'576;

// The fewest random bytes a hidden name beside a state file holds.
inline constexpr std::size_t MIN_NAME_BYTES = 4;

// Gives a file a second name, as link() does: 0, or the errno it failed with.
using LinkCall = std::function<int(const std::filesystem::path& existing, const std::filesystem::path& name)>;

// Moves `from` over `to`, as std::filesystem::rename does, setting `error` where it fails.
using RenameCall =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)>;

struct AtomicWriteOptions {
  // Random bytes in the hidden names, written as twice as many hex digits; never fewer
  // than MIN_NAME_BYTES, so the start's clean-up knows every one.
  std::size_t name_bytes = MIN_NAME_BYTES;
  // 1: a single rename, no retry.
  int rename_attempts = 40;
  int rename_pause_ms = 50;
  // Moves the temporary file over the target, and the old text back over it or aside
  // where the folder does not confirm that; empty means std::filesystem::rename. Lets
  // tests stand in for another process holding the target, or a disk whose rename is
  // no atomic replace.
  RenameCall rename = {};
  // Syncs a written file (the temporary, a copy of the old text) or the folder on its
  // descriptor: 0, or the errno it failed with; empty means fsync. Lets tests stand in
  // for a disk that fails to write back.
  std::function<int(int descriptor)> sync = {};
  // Gives the target a second name that keeps its old text; empty means link. Lets
  // tests stand in for a filesystem without hard links.
  LinkCall link = {};
  // Removes a file the write created where the folder does not confirm it, as
  // std::filesystem::remove does; empty means that. Lets tests stand in for a disk that
  // refuses it.
  std::function<void(const std::filesystem::path& path, std::error_code& error)> remove = {};
};

// A sync the filesystem does not offer for that kind of entry (EINVAL, EOPNOTSUPP or
// ENOTSUP, ENOSYS): nothing more can be asked of it, so it is not a failure.
bool sync_not_offered(int error);

// Syncs a folder's own entries, so a rename, a creation or a removal in it is on the disk:
// 0, or the errno its open or sync failed with. A sync the filesystem does not offer
// for a folder counts as done, as it does for a file. `sync` as in AtomicWriteOptions.
int sync_folder(const std::filesystem::path& folder, const std::function<int(int descriptor)>& sync = {});

// Throws WriteNotKept when the file cannot be written, or the disk does not confirm it
// (its sync or close fails, or the sync of its folder after the rename); the temporary
// file is removed, and a target the rename replaced gets its old text back. The old
// text is kept by a hard link, or where the filesystem has none by a copy synced
// beside it; a target whose text can be kept neither way is not replaced. Where the
// old text cannot be put back either, WriteNotUndone; where a file the write created
// cannot be removed, NewFileNotRemoved. A write taken removes what an earlier one could
// not put back (kept_old_text).
// The file is owner-only (0600): state files hold client data.
void write_file_atomic(const std::filesystem::path& target, std::string_view bytes, const AtomicWriteOptions& options = {});
// What a writer hands its sink, a piece at a time.
using TextSink = std::function<void(std::string_view piece)>;
using TextWriter = std::function<void(const TextSink& sink)>;
// The same, the file's text being what `write` hands its sink while it runs: a long
// text is never held whole. Whatever `write` throws leaves no file behind and passes on.
void write_stream_atomic(const std::filesystem::path& target, const TextWriter& write,
                         const AtomicWriteOptions& options = {});
// JSON state file: UTF-8, indent 1; serialised before the temporary file is opened,
// so a value that cannot be written leaves nothing behind.
void write_json_state(const std::filesystem::path& target, const Json& value, bool ensure_ascii = true,
                      const AtomicWriteOptions& options = {});
// What `read` gives, read again where it found the file missing or could not read it
// (threw) while a write of `target` in this process was replacing it. On a disk whose
// rename is no atomic replace (exFAT, FUSE) a file being replaced is missing for a
// moment: a `read` that takes the path to read is then handed the writer's second name
// of the old text, so the file reads as it stood; a `read` that takes none waits, once
// and briefly (READ_WAIT), for the writer. A file being created is absent until its
// write ends, and a write that is slow to reach the disk is never waited for: no reader
// holds its thread for another's write. A read that throws is tried once more in any
// case, so that it finds what is true now (a folder a delete set aside is gone).
// `missing` says whether a value read is the file's absence.
template <typename Value, typename Read, typename Missing>
Value read_settled(const std::filesystem::path& target, const Read& read, const Missing& missing);

// The longest a reader waits for a writer replacing its file, all told.
inline constexpr std::chrono::milliseconds READ_WAIT{250};

// Counts the renames of state writes in this process, so that a reader that began before
// one can tell that it came between.
std::uint64_t renames_seen();
// What a write of `target` in this process has beside it for a reader that found it
// missing or unreadable.
struct WriteBeside {
  // The target's old text, under its second name, while a write replaces it.
  std::optional<std::filesystem::path> old_text;
  // A rename of a state write came since `seen` (renames_seen()).
  bool renamed = false;
};
WriteBeside write_beside(const std::filesystem::path& target, std::uint64_t seen);
// Waits, at most READ_WAIT, for the replace of `target` under way to end.
void wait_for_replace(const std::filesystem::path& target);

namespace atomic_detail {
template <typename Value, typename Read>
Value read_at(const Read& read, const std::filesystem::path& path) {
  if constexpr (std::is_invocable_v<const Read&, const std::filesystem::path&>) {
    return read(path);
  } else {
    return read();
  }
}
}  // namespace atomic_detail

template <typename Value, typename Read, typename Missing>
Value read_settled(const std::filesystem::path& target, const Read& read, const Missing& missing) {
  const std::uint64_t seen = renames_seen();
  try {
    Value value = atomic_detail::read_at<Value>(read, target);
    if (!missing(value)) return value;
    const WriteBeside beside = write_beside(target, seen);
    // Absent, as it stands: no write is moving it into place, nor did one since.
    if (!beside.old_text && !beside.renamed) return value;
  } catch (...) {
    // Read again below, beside the writer where there is one.
  }
  const WriteBeside beside = write_beside(target, seen);
  if (beside.old_text) {
    if constexpr (std::is_invocable_v<const Read&, const std::filesystem::path&>) {
      try {
        Value old = read(*beside.old_text);
        if (!missing(old)) return old;
      } catch (...) {
        // The old text is being put back in its place, or is gone with the write.
      }
    }
    wait_for_replace(target);
  }
  return atomic_detail::read_at<Value>(read, target);
}

// Sets the folder owner-only (0700) by `chmod` (::chmod when empty): true when the disk
// keeps it so, false where it keeps no such permissions (FAT and some network shares
// refuse with EPERM, ENOSYS or EOPNOTSUPP; exFAT answers 0 and leaves 0777, so the mode
// left is what is judged). Any other refusal throws DiskRefused.
using ChmodCall = std::function<int(const std::filesystem::path& path, unsigned mode)>;
bool set_owner_only(const std::filesystem::path& folder, const ChmodCall& chmod = {});

// Removes the hidden temporaries that writes cut short by a crash left directly in the
// folder (".<name>.<hex>.tmp", of any length of random part these writes give), and
// the second names of old texts their files still hold; returns how many went. An old
// text its file no longer holds (a refused write's, or one cut short after its rename)
// is moved to kept_old_text where none is kept yet; each old text kept, and each that
// could not be moved there, is named in the log ("old_text_kept file=<path>"). Nothing
// else is touched.
int remove_stale_temporaries(const std::filesystem::path& folder);
// Creates the folder and its missing parents owner-only (0700); folders that
// exist are left as they are. Each folder made is synced into the one that holds it
// (by `sync`, as in AtomicWriteOptions); a sync refused throws WriteNotKept, any other
// failure DiskRefused.
void create_private_directories(const std::filesystem::path& folder, const std::function<int(int descriptor)>& sync = {});
// The whole file; throws IoError, DiskUnreadable where the disk fails to read it.
std::string read_file(const std::filesystem::path& path);
// What is left of an open file, read straight into a string sized from the file's
// length: a statement is read once, not copied through a growing buffer. A failed
// read shows as `in.bad()`.
std::string read_rest(std::istream& in, const std::filesystem::path& path);

}  // namespace cw
