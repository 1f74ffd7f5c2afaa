#pragma once
// Why a folder of the data folder takes no writes, in a sentence that names it: a
// full disk or a folder that cannot be written to is the computer's state, to be
// said as such, never a fault of the service.
#include <filesystem>
#include <optional>
#include <string>

namespace cw {

// Tries a small write in `folder`; the sentence when it fails for want of space or
// of leave to write, none when the folder takes it (the failure was something else).
std::optional<std::string> storage_trouble(const std::filesystem::path& folder);

}  // namespace cw
