#pragma once
// The workspace's own files and the small helpers every part of the workspace
// uses on them: whole-file JSON writes through one rename, reads that give none
// for anything unreadable, modification stamps, local times and month texts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw::workspace {

inline constexpr std::string_view LOGGER = "cobblewhistle.workspace";

inline constexpr std::string_view PERIODS = "periods.json";
inline constexpr std::string_view STATE = "workspace.json";
inline constexpr std::string_view INDEX = "workspace_index.json";
inline constexpr std::string_view FILTERS = "workspace_filters.json";

inline constexpr std::string_view BAD_MONTH = "A month is written YYYY-MM.";
inline constexpr std::string_view DAMAGED_FILE =
    "A month-end file could not be read, so it was left as it is and nothing was saved.";

// A workspace file that exists but cannot be read as what it holds: it is never
// replaced, so whatever it held can still be recovered by hand.
class DamagedStateFile : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "DamagedStateFile"; }
};

// The workspace's writes: one rename, never retried; a refusal passes to the caller.
AtomicWriteOptions single_rename();

// The local wall-clock time, "%Y-%m-%dT%H:%M:%S".
std::string now_text();
// The file's JSON value; none for a missing, unreadable or unparsable file, a
// byte-order mark, or the JSON text null. Never throws.
std::optional<Json> read_json(const std::filesystem::path& path);
// Within one request or start on this thread, each workspace file is read from the
// disk once: a later read_json of it gives what the first read, or this thread's own
// last write of it, gave. A read while this thread holds fresh reads (the workspace's
// lock: what is read there may be written back) goes to the disk and is kept. Scopes
// nest; the outermost keeps the reads.
class ReadOnce {
 public:
  ReadOnce();
  ~ReadOnce();
  ReadOnce(const ReadOnce&) = delete;
  ReadOnce& operator=(const ReadOnce&) = delete;

 private:
  bool outermost_;
};
// Between these, on this thread, a file read may be written back: its reads go to the
// disk. They pair like a recursive lock's holds.
void begin_fresh_reads();
void end_fresh_reads();
// Told of each workspace file read_json reads from the disk, from any thread; none when
// empty. Tests count reads with it.
using ReadWitness = std::function<void(const std::filesystem::path& path)>;
void witness_reads(ReadWitness witness);

// Creates the missing folders, then writes the whole value (indent 1, ASCII)
// through a hidden temporary file and one rename. Throws what fails.
void write_json(const std::filesystem::path& path, const Json& data, const AtomicWriteOptions& options = single_rename());
// The same into a client's folder, which is never made here: the client's store makes it
// with the client, and a write that loses the race with the client's delete brings none
// back.
void write_client_json(const std::filesystem::path& path, const Json& data, const AtomicWriteOptions& options);
// Last modification in whole nanoseconds since the epoch; 0 when the file is
// missing or cannot be examined.
std::int64_t mtime_ns(const std::filesystem::path& path);
// The value unchanged when it is a month "YYYY-MM" of a year 0001 to 9999; else
// ApiError 400 BAD_MONTH.
const std::string& checked_month(const std::string& value);

// Every value that parses, in order; a damaged value (or one that is not an
// object) is left out without a word.
template <typename Record>
std::vector<Record> parsed(const std::vector<Json>& values, const std::function<Record(const Json&)>& parse) {
  std::vector<Record> records;
  for (const Json& value : values) {
    if (!value.is_object()) continue;
    try {
      records.push_back(parse(value));
    } catch (const Error&) {
    } catch (const Json::exception&) {
    }
  }
  return records;
}

// The values of a JSON object, in stored order; none for anything else.
std::vector<Json> values_of(const Json& object);

// Whether a file must not be replaced: present but unreadable, not an object,
// or (with `members`) an object holding one of those members as anything but an
// object. False for a missing file.
bool is_damaged(const std::filesystem::path& path, const std::vector<std::string_view>& members = {});
// Throws DamagedStateFile when is_damaged.
void refuse_damaged(const std::filesystem::path& path, const std::vector<std::string_view>& members = {});

}  // namespace cw::workspace
