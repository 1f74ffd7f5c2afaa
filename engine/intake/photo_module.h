#pragma once
// The photo road's pixel code (the decoders and OpenCV under it) can be built as a
// module that a program loads the first time it takes in a photo, so a run that takes
// in none never pays for loading it. The module hands the program this table; the
// program's own definition of clean_photo calls through it.
#include <filesystem>
#include <string_view>

#include "engine/intake/photos.h"

namespace cw {

struct PhotoModule {
  // Raised whenever an entry's signature changes, so a stale module is refused
  // instead of called wrongly.
  int version;
  CleanedPhoto (*clean_photo)(const std::filesystem::path& photo, const std::filesystem::path& out,
                              const CaptureLimits& limits, bool check_capture);
};

inline constexpr int PHOTO_MODULE_VERSION = 1;
// Looked for beside the program.
inline constexpr std::string_view PHOTO_MODULE_FILE = "cobblewhistle_photo.so";
inline constexpr const char* PHOTO_MODULE_ENTRY = "cw_photo_module";

}  // namespace cw

extern "C" const cw::PhotoModule* cw_photo_module();
