#pragma once
// What a disk stand-in sees of a state write it is asked to confirm: the file being
// synced and what it holds, read through the descriptor the writer syncs.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cw::testing {

// The path the descriptor was opened under; empty when it cannot be told.
inline std::filesystem::path written_path(int descriptor) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
  return error ? std::filesystem::path() : path;
}

// Whether the descriptor writes the record of the run or batch `run_id` (of any when
// empty), and that record says it is `status`.
inline bool writes_record_saying(int descriptor, std::string_view run_id, std::string_view status) {
  const std::filesystem::path path = written_path(descriptor);
  if (!path.filename().string().starts_with(".meta.json.")) return false;
  if (!run_id.empty() && path.parent_path().filename() != run_id) return false;
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text.find("\"status\": \"" + std::string(status) + "\"") != std::string::npos;
}

// The state writes a disk stand-in is asked to confirm, and its folders' syncs: a
// temporary file is on the disk once a sync of its folder came after it was moved
// over its target.
class FolderSyncTrace {
 public:
  // Called by the stand-in with each descriptor it syncs.
  void seen(int descriptor) {
    struct stat info {};
    const bool folder = ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
    const std::filesystem::path path = written_path(descriptor);
    std::lock_guard hold(lock_);
    if (!folder) {
      pending_.push_back(path);
      return;
    }
    std::error_code error;
    std::erase_if(pending_, [&](const std::filesystem::path& file) {
      return file.parent_path() == path && !std::filesystem::exists(file, error);
    });
  }
  // The file names of the writes since the last call that no later sync of their
  // folder confirmed.
  std::vector<std::string> unconfirmed() {
    std::lock_guard hold(lock_);
    std::vector<std::string> names;
    for (const std::filesystem::path& file : pending_) names.push_back(file.filename().string());
    pending_.clear();
    return names;
  }

 private:
  std::mutex lock_;
  std::vector<std::filesystem::path> pending_;
};

}  // namespace cw::testing
