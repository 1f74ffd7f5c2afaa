#pragma once
// The installation's secret: 32 random bytes that key the account ids leaving
// the program. Drawn on first use, then only ever read.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"

namespace cw {

inline constexpr std::string_view KEY_FILE = "installation.key";
inline constexpr std::size_t KEY_BYTES = 32;

// The key file exists but is not a key. The message names the file, never its content.
class InstallKeyError : public Error {
 public:
  InstallKeyError() : Error(std::string(KEY_FILE) + " in the data directory is not a valid key") {}
  std::string_view type_name() const override { return "InstallKeyError"; }
};

// The key of the installation whose data folder is `data_dir`, created on first
// use (owner-only, exclusive create). A file of the wrong length is refused and
// never repaired; file-system errors throw IoError.
Bytes installation_key(const std::filesystem::path& data_dir);

}  // namespace cw
