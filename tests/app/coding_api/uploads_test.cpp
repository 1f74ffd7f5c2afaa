// The two limits on a coding upload, at their edges, through the chart import:
// a file past them is refused 413 before any reader sees it.
#include "app/coding_api/uploads.h"

#include <gtest/gtest.h>

#include "tests/app/coding_api/coding_fixture.h"
#include "tests/engine/readers/zip_builder.h"

namespace cw::coding_test {
namespace {

constexpr std::string_view UNKNOWN_SUFFIX = "Import an account list as IIF, CSV or Excel (.xlsx).";

// A zip whose two members declare `total` unpacked bytes between them.
std::string zip_declaring(std::uint32_t total) {
  return testing::zip_bytes({testing::ZipPart{.name = "a.xml", .content = "a", .declared_size = total / 2},
                             testing::ZipPart{.name = "b.xml", .content = "b", .declared_size = total - total / 2}});
}

class UploadsTest : public CodingFixture {};

TEST_F(UploadsTest, TheLimitsAtTheirEdges) {
  const std::string client_id = new_client();
  std::string zip_over = zip_declaring(1000);
  zip_over.resize(20971521, '\0');
  struct Case {
    const char* why;
    std::string bytes;
    int status;
    std::string_view detail;
  };
  // A .pdf name: what passes the limits reaches the reader and is refused by it.
  const std::vector<Case> cases = {
      {"exactly 20 MiB", std::string(20971520, 'a'), 400, UNKNOWN_SUFFIX},
      {"one byte more", std::string(20971521, 'a'), 413, "That file is larger than 20 MB."},
      {"a zip one byte too large is measured by size first", zip_over, 413, "That file is larger than 20 MB."},
      {"a zip declaring exactly 100 MiB", zip_declaring(104857600), 400, UNKNOWN_SUFFIX},
      {"a zip declaring one byte more", zip_declaring(104857601), 413, "That file is too large once opened."},
      {"PK that is no zip", "PK not an archive", 400, UNKNOWN_SUFFIX},
      {"an empty file", "", 400, UNKNOWN_SUFFIX},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = post_file(client_path(client_id, "/chart/file"), test.bytes, "list.pdf");
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(detail(reply), test.detail);
  }
}

TEST_F(UploadsTest, AFormWithoutItsFileFieldIsNotRead) {
  const std::string client_id = new_client();
  const Reply reply = service_test::from_result(client().Post(
      client_path(client_id, "/chart/file").c_str(),
      service_test::form({Part{.name = "upload", .content = "Account,Type\n", .filename = "a.csv"}})));
  EXPECT_TRUE(is_not_read(reply)) << reply.body;
}

TEST(ReadUpload, ANamelessUploadIsCalledUpload) {
  EXPECT_EQ(coding_api::read_upload(FormFile{.filename = "", .bytes = "x"}).name, "upload");
  EXPECT_EQ(coding_api::read_upload(FormFile{.filename = "Chart.CSV", .bytes = "x"}).name, "Chart.CSV");
  EXPECT_EQ(coding_api::unzipped_size("P"), 0u);
  EXPECT_EQ(coding_api::unzipped_size(zip_declaring(10)), 10u);
}

}  // namespace
}  // namespace cw::coding_test
