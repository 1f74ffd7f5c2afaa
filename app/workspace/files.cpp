#include "app/workspace/files.h"

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "app/service/http_error.h"
#include "app/store/run_ids.h"
#include "engine/core/regex.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The reads of this thread's outermost ReadOnce, by path; none outside one.
thread_local std::map<std::string, std::optional<Json>>* kept_reads = nullptr;
// How many holds of fresh reads this thread has begun and not ended.
thread_local int fresh_holds = 0;

std::mutex witness_lock;
std::atomic<bool> witnessed{false};
std::shared_ptr<const ReadWitness> witness;

void tell_witness(const fs::path& path) {
  if (!witnessed.load(std::memory_order_acquire)) return;
  std::shared_ptr<const ReadWitness> told;
  {
    std::lock_guard hold(witness_lock);
    told = witness;
  }
  if (told && *told) (*told)(path);
}

std::optional<Json> read_from_disk(const fs::path& path) {
  tell_witness(path);
  // A file being replaced is missing for a moment on some disks, and one in a folder a
  // delete sets aside goes half read: it is read as it stood, or read again.
  return read_settled<std::optional<Json>>(
      path,
      [](const fs::path& file) -> std::optional<Json> {
        try {
          const std::string text = read_file(file);
          // The parser would step over a byte-order mark; a file with one is not ours.
          if (text.starts_with(BYTE_ORDER_MARK)) return std::nullopt;
          Json value = parse_json(text);
          if (value.is_null()) return std::nullopt;
          return value;
        } catch (const std::exception&) {
          return std::nullopt;
        }
      },
      [](const std::optional<Json>& value) { return !value; });
}

}  // namespace

ReadOnce::ReadOnce() : outermost_(kept_reads == nullptr) {
  if (outermost_) kept_reads = new std::map<std::string, std::optional<Json>>();
}

ReadOnce::~ReadOnce() {
  if (!outermost_) return;
  delete kept_reads;
  kept_reads = nullptr;
}

void begin_fresh_reads() { ++fresh_holds; }
void end_fresh_reads() { --fresh_holds; }

void witness_reads(ReadWitness told) {
  std::lock_guard hold(witness_lock);
  witness = told ? std::make_shared<const ReadWitness>(std::move(told)) : nullptr;
  witnessed.store(witness != nullptr, std::memory_order_release);
}

AtomicWriteOptions single_rename() { return AtomicWriteOptions{.rename_attempts = 1}; }

std::string now_text() { return created_at_text(local_now()); }

std::optional<Json> read_json(const fs::path& path) {
  if (kept_reads == nullptr) return read_from_disk(path);
  const std::string key = path.string();
  if (fresh_holds == 0) {
    const auto kept = kept_reads->find(key);
    if (kept != kept_reads->end()) return kept->second;
  }
  std::optional<Json> value = read_from_disk(path);
  kept_reads->insert_or_assign(key, value);
  return value;
}

void write_json(const fs::path& path, const Json& data, const AtomicWriteOptions& options) {
  create_private_directories(path.parent_path(), options.sync);
  write_client_json(path, data, options);
}

void write_client_json(const fs::path& path, const Json& data, const AtomicWriteOptions& options) {
  if (kept_reads == nullptr) {
    write_json_state(path, data, /*ensure_ascii=*/true, options);
    return;
  }
  // A refused write may have left either text: the next read goes to the disk.
  kept_reads->erase(path.string());
  write_json_state(path, data, /*ensure_ascii=*/true, options);
  kept_reads->insert_or_assign(path.string(), data.is_null() ? std::nullopt : std::optional<Json>(data));
}

std::int64_t mtime_ns(const fs::path& path) {
  // The file clock of the standard library gives times before its own epoch as
  // negative counts; stat() gives the plain epoch time.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

const std::string& checked_month(const std::string& value) {
  // ASCII digits only: the pattern engine's \d takes any script's digits. There is
  // no year 0: the years run from 0001 to 9999.
  static const Regex month{"(?!0000)[0-9]{4}-(0[1-9]|1[0-2])"};
  if (!month.fullmatch(value)) throw ApiError(400, BAD_MONTH);
  return value;
}

std::vector<Json> values_of(const Json& object) {
  std::vector<Json> values;
  if (!object.is_object()) return values;
  for (const auto& [key, value] : object.items()) values.push_back(value);
  return values;
}

bool is_damaged(const fs::path& path, const std::vector<std::string_view>& members) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error && error != std::errc::no_such_file_or_directory) return true;
  if (status.type() == fs::file_type::not_found) return false;
  const std::optional<Json> value = read_json(path);
  // Gone once its writer was done: a file replaced where a rename is no atomic replace.
  if (!value && fs::symlink_status(path, error).type() == fs::file_type::not_found) return false;
  if (!value || !value->is_object()) return true;
  for (std::string_view member : members) {
    const auto found = value->find(std::string(member));
    if (found != value->end() && !found->is_object()) return true;
  }
  return false;
}

void refuse_damaged(const fs::path& path, const std::vector<std::string_view>& members) {
  if (is_damaged(path, members)) throw DamagedStateFile(std::string(DAMAGED_FILE));
}

}  // namespace cw::workspace
