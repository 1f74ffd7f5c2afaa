#pragma once
// Why a folder of the data folder takes no writes, in a sentence that names it: a
// full disk or a folder that cannot be written to is the computer's state, to be
// said as such, never a fault of the service.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace cw {

// Tries a small write in `folder`; the sentence when it fails for want of space or
// of leave to write, none when the folder takes it (the failure was something else).
std::optional<std::string> storage_trouble(const std::filesystem::path& folder);

// Why a start could not go on, for the person: "The data folder <folder> could not be
// used: the disk refused to <what> (<its reason>)." What to do is the caller's to add.
std::string start_refusal(const std::filesystem::path& data_dir, const std::exception& error);

// The free bytes of the disk that holds `folder`, none when they cannot be told.
std::optional<std::int64_t> free_bytes(const std::filesystem::path& folder);

// An upload's files are written twice before it is answered: spooled as they are
// received, then copied into their run, batch or inbox item, the spooled copy going
// only once the copy is made. The sentence of an upload of `upload_bytes` that this
// cannot fit in `free` bytes, none when it fits.
std::optional<std::string> upload_space_trouble(const std::filesystem::path& folder, std::int64_t upload_bytes,
                                                std::int64_t free);

}  // namespace cw
