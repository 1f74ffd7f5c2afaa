/*
 * Packs named contents into one zip held in memory as a string. zip_files passes each name through
 * safe_member before zip_archive runs, so a single refused name throws and no archive is built.
 * The local clock gives both the archive's time and the times of its entries.
 */
#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/readiness/packs/packs.h"
#include "engine/xlsx/zip_archive.h"

namespace cw::readiness {

namespace {

// libzip's middle level: the usual default.
constexpr int kDeflateLevel = 6;
constexpr unsigned char kFirstPrintable = 32;

ZipTime local_zip_time() {
  const auto now = local_now();
  // The whole days give the date, and what is left over gives the time of day.
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::hh_mm_ss clock(now - day);
  return ZipTime{.date = Date(day),
                 .hour = static_cast<int>(clock.hours().count()),
                 .minute = static_cast<int>(clock.minutes().count()),
                 .second = static_cast<int>(clock.seconds().count())};
}

}  // namespace

std::string safe_member(const std::string& name) {
  const auto refuse = [] { throw InvalidValue("unsafe zip member name"); };
  if (name.empty() || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) refuse();
  // UTF-8 never uses a byte below 32 inside a longer sequence, so bytes stand for characters here.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < kFirstPrintable) refuse();
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view piece = std::string_view(name).substr(start, slash - start);
    // Splitting at each slash makes a leading, doubled or trailing slash show up as an empty
    // piece: "/a", "a//b" and "a/" are all refused, as is "a/../b". A plain "a/b.csv" is returned
    // unchanged.
    if (piece.empty() || piece == "." || piece == "..") refuse();
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return name;
}

std::string zip_files(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ZipEntry> entries;
  entries.reserve(files.size());
  for (const auto& [name, content] : files) entries.push_back(ZipEntry{.name = safe_member(name), .content = content});
  return zip_archive(entries, local_zip_time(), ZipOptions{.deflate_level = kDeflateLevel, .entry_time = local_zip_time});
}

}  // namespace cw::readiness
