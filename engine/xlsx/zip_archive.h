#pragma once
// A zip archive built in memory: one deflated entry per file, in order, each
// stamped with the given time, no folder entries and no comment, so the same
// files and time always give the same bytes.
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

// Throws InvalidValue for a time outside the zip date range (1980 to 2107) and
// IoError when the archive cannot be built.
std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipTime& time);

}  // namespace cw
