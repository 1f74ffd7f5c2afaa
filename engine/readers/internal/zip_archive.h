#pragma once
// A zip archive held in memory, read part by part with a cap on what may inflate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw::internal {

// The unpacked bytes the archive's central directory declares, over every entry in
// order (an entry listed twice counts twice), saturating rather than wrapping.
// Nothing is inflated. Throws TableError "the workbook could not be opened" when the
// bytes are no zip.
std::uint64_t declared_unpacked_size(std::string_view bytes);

class ZipArchive {
 public:
  // Throws TableError "the workbook could not be opened" when the bytes are no zip.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool has(std::string_view name) const;
  // What declared_unpacked_size answers for this archive.
  std::uint64_t declared_size() const;
  // The part's inflated bytes, or none when there is no such part. Throws TableError
  // with the too-large message past `max_part_bytes` or the archive's remaining
  // budget, and with `failure_message` when the part cannot be inflated.
  std::optional<std::string> read(std::string_view name, std::uint64_t max_part_bytes,
                                  std::string_view failure_message);
  void set_budget(std::uint64_t bytes) { budget_ = bytes; }

 private:
  void* archive_ = nullptr;  // zip_t
  std::uint64_t budget_ = 0;
};

}  // namespace cw::internal
