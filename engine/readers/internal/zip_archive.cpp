/*
 * Opens a zip archive over bytes in memory and inflates named parts under two limits, one per part
 * and one shared by the whole archive. The shared budget starts at zero, so set_budget must come
 * before the first read of a part with content; declared_size needs no budget. libzip failures
 * surface as TableError, while an absent part is an ordinary empty answer.
 */
#include "engine/readers/internal/zip_archive.h"

#include <zip.h>

#include "engine/readers/tables.h"

namespace cw::internal {
namespace {

zip_t* as_zip(void* archive) { return static_cast<zip_t*>(archive); }

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

std::uint64_t declared_unpacked_size(std::string_view bytes) {
  const ZipArchive archive(bytes);
  return archive.declared_size();
}

std::uint64_t ZipArchive::declared_size() const {
  const zip_int64_t entries = zip_get_num_entries(as_zip(archive_), 0);
  std::uint64_t total = 0;
  for (zip_int64_t index = 0; index < entries; ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(as_zip(archive_), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
      throw TableError(std::string(kWorkbookUnopenedMessage));
    }
    // An entry whose size is not recorded adds nothing to the total.
    if ((stat.valid & ZIP_STAT_SIZE) == 0) continue;
    // Comparing with the room left avoids a sum that would wrap to a small number.
    total = stat.size > UINT64_MAX - total ? UINT64_MAX : total + stat.size;
  }
  return total;
}

ZipArchive::ZipArchive(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It reads from the caller's bytes without copying
  // them, so they must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    throw TableError(std::string(kWorkbookUnopenedMessage));
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // A successful open takes over the source; after a failed one it still belongs to this code.
    zip_source_free(source);
    throw TableError(std::string(kWorkbookUnopenedMessage));
  }
  archive_ = archive;
}

ZipArchive::~ZipArchive() {
  // zip_discard closes the handle without trying to write anything back.
  if (archive_ != nullptr) zip_discard(as_zip(archive_));
}

bool ZipArchive::has(std::string_view name) const {
  return zip_name_locate(as_zip(archive_), std::string(name).c_str(), 0) >= 0;
}

std::optional<std::string> ZipArchive::read(std::string_view name, std::uint64_t max_part_bytes,
                                            std::string_view failure_message) {
  const zip_int64_t index = zip_name_locate(as_zip(archive_), std::string(name).c_str(), 0);
  if (index < 0) return std::nullopt;
  // With 50 bytes of budget left and a part limit of 60, the cap is 50.
  const std::uint64_t cap = std::min(max_part_bytes, budget_);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(as_zip(archive_), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    throw TableError(std::string(failure_message));
  }
  // The declared size refuses an honest bomb before anything inflates; the chunked
  // read below refuses one whose header lies.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > cap) throw TableError(std::string(kTableTooLargeMessage));
  zip_file_t* file = zip_fopen_index(as_zip(archive_), static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) throw TableError(std::string(failure_message));
  std::string content;
  if ((stat.valid & ZIP_STAT_SIZE) != 0) content.reserve(static_cast<std::size_t>(stat.size));
  char chunk[kChunkBytes];
  while (true) {
    const zip_int64_t count = zip_fread(file, chunk, sizeof(chunk));
    if (count < 0) {
      zip_fclose(file);
      throw TableError(std::string(failure_message));
    }
    if (count == 0) break;
    // Checked before the append, so content never grows past the cap.
    if (content.size() + static_cast<std::uint64_t>(count) > cap) {
      zip_fclose(file);
      throw TableError(std::string(kTableTooLargeMessage));
    }
    content.append(chunk, static_cast<std::size_t>(count));
  }
  zip_fclose(file);
  // Charged only after a complete read, and each repeat read is charged again. It cannot wrap,
  // because content is at most the budget.
  budget_ -= content.size();
  return content;
}

}  // namespace cw::internal
