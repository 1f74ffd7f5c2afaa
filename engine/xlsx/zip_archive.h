#pragma once
// A zip archive built in memory.
#include <string>
#include <vector>

#include "engine/core/date.h"

namespace cw {

struct ZipEntry {
  std::string name;
  std::string content;
};

struct ZipTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Entries deflated, in the order given, each stamped with `time`; throws IoError.
std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipTime& time);

}  // namespace cw
