#include "engine/xlsx/zip_archive.h"

#include <zip.h>

#include <ctime>

#include "engine/core/errors.h"

namespace cw {
namespace {

std::time_t dos_time_of(const ZipTime& time) {
  std::tm parts{};
  parts.tm_year = static_cast<int>(time.date.year()) - 1900;
  parts.tm_mon = static_cast<int>(static_cast<unsigned>(time.date.month())) - 1;
  parts.tm_mday = static_cast<int>(static_cast<unsigned>(time.date.day()));
  parts.tm_hour = time.hour;
  parts.tm_min = time.minute;
  parts.tm_sec = time.second;
  parts.tm_isdst = -1;
  // libzip stores the local broken-down time of this value.
  return std::mktime(&parts);
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipTime& time) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw IoError("cannot create zip buffer");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw IoError("cannot open zip buffer");
  }
  zip_source_keep(buffer);
  const std::time_t stamp = dos_time_of(time);
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = data == nullptr ? -1 : zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (data != nullptr) zip_source_free(data);
      zip_discard(archive);
      zip_source_free(buffer);
      throw IoError("cannot add zip entry");
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stamp, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw IoError("cannot write zip");
  }
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size) {
      zip_source_close(buffer);
      zip_source_free(buffer);
      throw IoError("cannot read zip");
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

}  // namespace cw
