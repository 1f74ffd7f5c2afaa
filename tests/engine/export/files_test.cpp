#include "engine/export/files.h"

#include <zip.h>

#include <gtest/gtest.h>

namespace cw {
namespace {

const LocalDateTime kMoment = make_local_date_time(*make_date(2025, 2, 3), 14, 5, 37);

struct ZipEntry {
  std::string name;
  std::string content;
  zip_uint16_t method;
  time_t mtime;
};

std::vector<ZipEntry> read_zip(const std::string& bytes, std::string* comment) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr);
  std::vector<ZipEntry> entries;
  if (archive == nullptr) return entries;
  int length = 0;
  const char* text = zip_get_archive_comment(archive, &length, 0);
  *comment = text == nullptr ? "" : std::string(text, static_cast<std::size_t>(length));
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
    std::string content(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    entries.push_back(ZipEntry{stat.name, content, stat.comp_method, stat.mtime});
  }
  zip_close(archive);
  return entries;
}

TEST(ExportFiles, MediaTypeByTheLastExtensionInAnyCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"A.CSV", "text/csv; charset=utf-8"},
      {"a.qbo", "application/vnd.intu.qbo"},
      {"a.ofx", "application/x-ofx"},
      {"a.iif", "application/octet-stream"},
      {"a_certificate.pdf", "application/pdf"},
      {"a_qbcsv.zip", "application/zip"},
      {"a.txt", "application/octet-stream"},
      {"csv", "text/csv; charset=utf-8"},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(media_type(ExportFile{.name = name, .content = ""}), type);
  }
}

TEST(ExportFiles, ASingleFileDownloadsUnchanged) {
  const ExportFile file{.name = "A.xlsx", .content = "bytes"};
  const ExportBundle bundle{.files = {file}, .marked = false, .stem = "A", .fmt = "xlsx", .generated = kMoment};
  EXPECT_EQ(download(bundle), file);
}

TEST(ExportFiles, SeveralFilesDownloadAsADeterministicZip) {
  const ExportBundle bundle{
      .files = {ExportFile{.name = "A/checks.csv", .content = std::string(500, 'x')},
                ExportFile{.name = "A/journal.csv", .content = "h"},
                ExportFile{.name = "cobblewhistle_L_certificate.pdf", .content = "%PDF"}},
      .marked = true, .stem = "cobblewhistle_L", .fmt = "qbcsv", .generated = kMoment};
  const ExportFile first = download(bundle);
  const ExportFile second = download(bundle);
  EXPECT_EQ(first.name, "cobblewhistle_L_qbcsv.zip");
  EXPECT_EQ(media_type(first), "application/zip");
  EXPECT_EQ(first.content, second.content);
  std::string comment;
  const std::vector<ZipEntry> entries = read_zip(first.content, &comment);
  EXPECT_EQ(comment, "");
  ASSERT_EQ(entries.size(), 3u);
  std::tm expected{};
  expected.tm_year = 125;
  expected.tm_mon = 1;
  expected.tm_mday = 3;
  expected.tm_hour = 14;
  expected.tm_min = 5;
  expected.tm_sec = 36;  // two-second resolution
  expected.tm_isdst = -1;
  const time_t expected_time = mktime(&expected);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    SCOPED_TRACE(entries[at].name);
    EXPECT_EQ(entries[at].name, bundle.files[at].name);
    EXPECT_EQ(entries[at].content, bundle.files[at].content);
    EXPECT_EQ(entries[at].method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries[at].mtime, expected_time);
  }
  // No folder entries: the pack files unzip into their folder by name alone.
  // The archive's bytes change with the moment and nothing else.
  ExportBundle later = bundle;
  later.generated = make_local_date_time(*make_date(2025, 2, 3), 14, 5, 39);
  EXPECT_NE(download(later).content, first.content);
}

TEST(ExportFiles, ABundleWithoutFilesIsAnEmptyZip) {
  const ExportBundle bundle{.files = {}, .marked = false, .stem = "S", .fmt = "csv", .generated = kMoment};
  const ExportFile file = download(bundle);
  EXPECT_EQ(file.name, "S_csv.zip");
  std::string comment;
  EXPECT_TRUE(read_zip(file.content, &comment).empty());
}

}  // namespace
}  // namespace cw
