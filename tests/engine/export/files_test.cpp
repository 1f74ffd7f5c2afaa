/*
 * Checks how an export bundle becomes one download: media_type() goes by the file name, and
 * download() hands a lone file through or packs the files into a zip named from stem and format.
 * Zips are read back through read_zip(), so that entry names, order, contents, compression and
 * stored times can be compared one by one. Bundles are stamped with the fixed kMoment, which keeps
 * the expected times constant.
 */
#include "engine/export/files.h"

#include <gtest/gtest.h>

#include "tests/support/zip_reading.h"

namespace cw {
namespace {

// The odd second is deliberate input for the zip test, where 37 has to come back as 36.
const LocalDateTime kMoment = make_local_date_time(*make_date(2025, 2, 3), 14, 5, 37);

using cw::testing::ZipEntry;

std::vector<ZipEntry> read_zip(const std::string& bytes, std::string* comment) {
  cw::testing::ZipContents contents = cw::testing::unzip(bytes);
  *comment = contents.comment;
  // A member of a local is not moved implicitly on return; without std::move the entries would be
  // copied.
  return std::move(contents.entries);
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
  // A name without a dot counts as its own extension, so "csv" gets the CSV type, and an unknown
  // extension falls back to octet-stream.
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
  // std::tm counts years from 1900 and months from 0, so 125 and 1 mean February 2025. The -1 for
  // tm_isdst lets mktime work out daylight saving for the local zone.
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
  // Second 39 is stored as 38, while 37 was stored as 36. A change to 36 would vanish in the
  // rounding and leave the bytes equal.
  later.generated = make_local_date_time(*make_date(2025, 2, 3), 14, 5, 39);
  EXPECT_NE(download(later).content, first.content);
}

TEST(ExportFiles, ABundleWithoutFilesIsAnEmptyZip) {
  // Only a bundle of exactly one file skips the zip; zero files take the same path as several.
  const ExportBundle bundle{.files = {}, .marked = false, .stem = "S", .fmt = "csv", .generated = kMoment};
  const ExportFile file = download(bundle);
  EXPECT_EQ(file.name, "S_csv.zip");
  std::string comment;
  EXPECT_TRUE(read_zip(file.content, &comment).empty());
}

}  // namespace
}  // namespace cw
