/*
 * Builds a zip file entirely in memory through libzip. The work goes into a growable buffer
 * source: the archive is opened over it, entries are added in the order given, closing the archive
 * writes the result into the buffer, and the buffer is then reopened and copied into a string. The
 * archive handle is a raw pointer, so each failure path after opening discards it before throwing.
 */
#include "engine/xlsx/zip_archive.h"

#include <zip.h>

#include <memory>

#include "engine/core/errors.h"

namespace cw {
namespace {

constexpr int kFirstZipYear = 1980;
constexpr int kLastZipYear = 2107;
// End-of-central-directory record of an archive without entries; libzip writes
// no file at all for an empty archive.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

[[noreturn]] void fail(const char* what) { throw IoError(std::string("zip archive: ") + what); }

struct DosTime {
  zip_uint16_t time;
  zip_uint16_t date;
};

// Packs a date and time into the two 16-bit DOS fields. 13:45:31 becomes 13<<11 | 45<<5 | 15 =
// 28079, and 5 March 2024 becomes 44<<9 | 3<<5 | 5 = 22629. The year gets seven bits, hence the
// range check.
DosTime dos_time_of(const ZipTime& time) {
  const int year = static_cast<int>(time.date.year());
  if (year < kFirstZipYear || year > kLastZipYear) throw InvalidValue("a zip entry's date lies between 1980 and 2107");
  return DosTime{
      .time = static_cast<zip_uint16_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2)),
      .date = static_cast<zip_uint16_t>(((year - kFirstZipYear) << 9) | (static_cast<unsigned>(time.date.month()) << 5) |
                                        static_cast<unsigned>(time.date.day())),
  };
}

std::string read_all(zip_source_t* source) {
  if (zip_source_open(source) < 0) fail("cannot reopen the buffer");
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const zip_int64_t count = zip_source_read(source, chunk, sizeof chunk);
    if (count < 0) {
      zip_source_close(source);
      fail("cannot read the buffer");
    }
    if (count == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  zip_source_close(source);
  return bytes;
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipTime& time, const ZipOptions& options) {
  // Converted first, so a date out of range is refused even for an empty list.
  const DosTime archive_time = dos_time_of(time);
  if (entries.empty()) return std::string(kEmptyArchive, sizeof kEmptyArchive);

  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail("cannot create the buffer");
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("cannot open the buffer");
  // The archive would free the buffer on close; we still read it afterwards.
  zip_source_keep(buffer.get());
  for (const ZipEntry& entry : entries) {
    // The zero last argument leaves the bytes with the caller: libzip reads them from the entry
    // later, so the entries must stay unchanged until zip_close.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    if (source == nullptr) {
      zip_discard(archive);
      fail("cannot add an entry");
    }
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      // Only a successful add hands the source to the archive; on failure, such as a duplicate
      // name, it is still ours to free.
      zip_source_free(source);
      zip_discard(archive);
      fail("cannot add an entry");
    }
    const auto position = static_cast<zip_uint64_t>(index);
    DosTime stamp = archive_time;
    // Both the callback and the range check may throw.
    try {
      if (options.entry_time) stamp = dos_time_of(options.entry_time());
    } catch (...) {
      zip_discard(archive);
      throw;
    }
    if (zip_set_file_compression(archive, position, ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(options.deflate_level)) < 0 ||
        zip_file_set_dostime(archive, position, stamp.time, stamp.date, 0) < 0) {
      zip_discard(archive);
      fail("cannot set an entry's fields");
    }
  }
  // Compression happens here. A failed close leaves the archive open, so it still needs
  // discarding.
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    fail("cannot write the archive");
  }
  return read_all(buffer.get());
}

}  // namespace cw
