#pragma once
// State files are written to a hidden temporary file beside the target
// (".<name>.<hex>.tmp") and moved over it by an atomic rename, retried while
// another process holds the target. The old text is kept beside it under a name of
// the same form until the folder confirms the rename.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw {

// A state file's write the disk did not take or did not confirm: the file keeps the
// text it had. Logged as the IoError it is.
class WriteNotKept : public IoError {
 public:
  using IoError::IoError;
};

// Files are copied, counted and keyed in pieces of this many bytes.
inline constexpr std::size_t CHUNK = 1'048'576;

// The fewest random bytes a hidden name beside a state file holds.
inline constexpr std::size_t MIN_NAME_BYTES = 4;

// Gives a file a second name, as link() does: 0, or the errno it failed with.
using LinkCall = std::function<int(const std::filesystem::path& existing, const std::filesystem::path& name)>;

struct AtomicWriteOptions {
  // Random bytes in the hidden names, written as twice as many hex digits; never fewer
  // than MIN_NAME_BYTES, so the start's clean-up knows every one.
  std::size_t name_bytes = MIN_NAME_BYTES;
  // 1: a single rename, no retry.
  int rename_attempts = 40;
  int rename_pause_ms = 50;
  // Moves the temporary file over the target; empty means std::filesystem::rename.
  // Lets tests stand in for another process holding the target.
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)>
      rename = {};
  // Syncs a written file (the temporary, a copy of the old text) or the folder on its
  // descriptor: 0, or the errno it failed with; empty means fsync. Lets tests stand in
  // for a disk that fails to write back.
  std::function<int(int descriptor)> sync = {};
  // Gives the target a second name that keeps its old text; empty means link. Lets
  // tests stand in for a filesystem without hard links.
  LinkCall link = {};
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
// beside it; a target whose text can be kept neither way is not replaced.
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
// Removes the hidden temporaries and kept old texts that writes cut short by a crash
// left directly in the folder (".<name>.<hex>.tmp", of any length of random part
// these writes give); returns how many went. Nothing else is touched.
int remove_stale_temporaries(const std::filesystem::path& folder);
// Creates the folder and its missing parents owner-only (0700); folders that
// exist are left as they are. Each folder made is synced into the one that holds it
// (by `sync`, as in AtomicWriteOptions); a sync refused throws WriteNotKept, any other
// failure IoError.
void create_private_directories(const std::filesystem::path& folder, const std::function<int(int descriptor)>& sync = {});
// The whole file; throws IoError.
std::string read_file(const std::filesystem::path& path);
// What is left of an open file, read straight into a string sized from the file's
// length: a statement is read once, not copied through a growing buffer. A failed
// read shows as `in.bad()`.
std::string read_rest(std::istream& in, const std::filesystem::path& path);

}  // namespace cw
