#pragma once
// Reads back a zip the system wrote, entry by entry in stored order, so a test can
// check names, bytes, times and methods. Header-only: it asserts with GoogleTest.
#include <gtest/gtest.h>
#include <zip.h>

#include <ctime>
#include <string>
#include <vector>

namespace cw::testing {

struct ZipEntry {
  std::string name;
  std::string content;
  zip_uint16_t method;
  time_t mtime;
};

struct ZipContents {
  std::vector<ZipEntry> entries;
  std::string comment;
};

// Empty, with a test failure, when the bytes are no zip.
inline ZipContents unzip(const std::string& bytes) {
  ZipContents contents;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << "not a zip";
  if (archive == nullptr) {
    if (source != nullptr) zip_source_free(source);
    return contents;
  }
  int length = 0;
  const char* comment = zip_get_archive_comment(archive, &length, 0);
  if (comment != nullptr) contents.comment.assign(comment, static_cast<std::size_t>(length));
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
    std::string content(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    contents.entries.push_back(ZipEntry{stat.name, std::move(content), stat.comp_method, stat.mtime});
  }
  zip_close(archive);
  return contents;
}

}  // namespace cw::testing
