#pragma once
// A zip archive built in memory: one deflated entry per file, in order, each
// stamped with the given time, no folder entries and no comment, so the same
// files and time always give the same bytes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/date.h"

namespace cw {

struct ZipEntry {
  std::string name;
  std::string content;
};

// A local date and time as the zip format stores it (two-second resolution).
struct ZipTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct ZipOptions {
  // zlib's level 1 to 9; 0 leaves it to libzip, which then compresses hardest.
  int deflate_level = 0;
  // Asked once per entry as it is added; unset, every entry carries the archive's time.
  std::function<ZipTime()> entry_time = nullptr;
};

// Throws InvalidValue for a time outside the zip date range (1980 to 2107) and
// IoError when the archive cannot be built.
std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipTime& time, const ZipOptions& options = {});

}  // namespace cw
