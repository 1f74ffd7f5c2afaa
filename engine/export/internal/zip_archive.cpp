/*
 * Converts name and content pairs and one moment into the types of the zip writer in engine/xlsx,
 * which builds the archive.
 */
#include "engine/export/internal/zip_archive.h"

#include "engine/xlsx/zip_archive.h"

namespace cw {

std::string zip_archive(const std::vector<std::pair<std::string, std::string>>& entries, const LocalDateTime& moment) {
  const DateTimeParts parts = parts_of(moment);
  std::vector<ZipEntry> files;
  files.reserve(entries.size());
  for (const auto& [name, content] : entries) files.push_back(ZipEntry{.name = name, .content = content});
  // The ZipEntry and ZipTime arguments select the other overload, so this is not recursion.
  return zip_archive(files, ZipTime{.date = parts.date, .hour = parts.hour, .minute = parts.minute, .second = parts.second});
}

}  // namespace cw
