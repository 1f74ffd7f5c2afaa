#pragma once
// The record of one run or document batch, kept as its "meta.json".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/core/json.h"

namespace cw {

// The statuses of a run, as written in its record.
inline constexpr std::string_view STATUS_QUEUED = "queued";
inline constexpr std::string_view STATUS_PROCESSING = "processing";
inline constexpr std::string_view STATUS_DONE = "done";
inline constexpr std::string_view STATUS_FAILED = "failed";
// The error of a run the previous process left waiting or in progress.
inline constexpr std::string_view INTERRUPTED = "The service stopped before this finished. Upload the files again.";

// The one principal of the desktop.
inline constexpr std::string_view LOCAL_OWNER = "local";

// The names a side file of a run may have ("<name>.json"); no other is written.
// "again" links a run read again with the run it reads again.
inline constexpr std::array<std::string_view, 8> EXTRA_NAMES = {
    "codes", "client", "request", "cheques", "books", "duplicates", "books_check", "again"};


struct StoredFile {
  std::string file_id;
  // The name the person sees; kept here and nowhere else.
  std::string name;
  // "f<n><ext>" inside files/.
  std::string stored_name;
  std::int64_t size;
  std::optional<std::string> currency_assertion;
  bool operator==(const StoredFile&) const = default;
};

struct RunMeta {
  std::string run_id;
  std::string created_at;
  std::string status;
  std::string owner;
  std::vector<StoredFile> files = {};
  std::optional<std::string> error = std::nullopt;
  std::int64_t pages_read = 0;
  std::int64_t files_done = 0;
  bool operator==(const RunMeta&) const = default;
};

// Reads a parsed "meta.json"; throws InvalidValue when it is not a record.
RunMeta run_meta_from_json(const Json& data);
// The exact text of "meta.json": indent 1, pure ASCII, no final line break.
std::string run_meta_text(const RunMeta& meta);

}  // namespace cw
