#pragma once
// A zip archive built in memory: one deflated entry per file, in order, each
// stamped with the given moment, no folder entries and no comment, so the same
// files and moment always give the same bytes.
#include <string>
#include <utility>
#include <vector>

#include "engine/export/moment.h"

namespace cw {

// (name, content) pairs; throws InvalidValue for a moment outside the zip date
// range (1980 to 2107) and IoError when the archive cannot be built.
std::string zip_archive(const std::vector<std::pair<std::string, std::string>>& entries, const LocalDateTime& moment);

}  // namespace cw
