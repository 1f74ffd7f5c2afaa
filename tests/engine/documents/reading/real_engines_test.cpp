#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/text.h"
#include "tests/engine/documents/reading/invoice_fixture.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_photo.h"

namespace cw::documents {
namespace {

// Every money figure of the lines, by value.
std::vector<std::string> figures(const Acquired& acquired) {
  std::vector<std::string> out;
  for (const Line& line : acquired.lines) {
    for (const MoneyValue& figure : money_values(line.text)) out.push_back(figure.value.to_string());
  }
  return out;
}

bool holds(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The first OCR engine and the confirmation, as installed.
class DocumentRealEngineTest : public ::testing::Test {
 protected:
  DocumentRealEngineTest() : folder_(std::filesystem::temp_directory_path() / ("cw-real-" + random_hex(6))) {
    std::filesystem::create_directories(folder_);
  }
  ~DocumentRealEngineTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    fixture::write_bytes(folder_ / name, bytes);
    return folder_ / name;
  }
  std::filesystem::path folder_;
};

TEST_F(DocumentRealEngineTest, ADegradedScanIsReadTwice) {
  fixture::ScanOptions scan;
  scan.dpi = 200;
  const Acquired acquired =
      acquire(file("scan.pdf", fixture::to_scan_pdf(fixture::to_pdf(testing::invoice()), scan)), "doc-1");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
  EXPECT_EQ(acquired.page_count, 2);
  ASSERT_TRUE(acquired.second);
  EXPECT_EQ(acquired.second->pages.size(), 2u);
  const std::vector<std::string> found = figures(acquired);
  EXPECT_TRUE(holds(found, "1234.56")) << acquired.text();
  EXPECT_TRUE(holds(found, "1222.56")) << acquired.text();
}

TEST_F(DocumentRealEngineTest, APhotoStoredTurnedWithItsOrientationTag) {
  fixture::PhotoOptions photo;
  photo.exif_orientation = 6;
  const Acquired acquired =
      acquire(file("receipt.jpeg", fixture::to_photo(fixture::to_pdf(testing::invoice()), photo)), "doc-2");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
  EXPECT_EQ(acquired.page_count, 1);
  ASSERT_TRUE(acquired.second);
  const std::vector<std::string> found = figures(acquired);
  EXPECT_TRUE(holds(found, "1234.56")) << acquired.text();
  EXPECT_TRUE(holds(found, "1222.56")) << acquired.text();
}

TEST_F(DocumentRealEngineTest, AnEmbeddedMapOnlyOcrCanVouchForIsConfirmed) {
  const std::string pdf =
      testing::without_named_encoding(fixture::to_pdf(testing::invoice(), fixture::FontMode::kEmbeddedAgreeing));
  const Acquired acquired = acquire(file("mapped.pdf", pdf), "doc-3");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayerOcrConfirmed);
  EXPECT_FALSE(acquired.second);
  EXPECT_TRUE(holds(figures(acquired), "1234.56"));
}

}  // namespace
}  // namespace cw::documents
