#pragma once
// What a disk stand-in sees of a state write it is asked to confirm: the file being
// synced and what it holds, read through the descriptor the writer syncs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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

}  // namespace cw::testing
