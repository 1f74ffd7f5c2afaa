/*
 * Checks page counting, page sizes and splitting on real files. Before each test the fixture draws
 * a three-page PDF into a temporary folder, which is removed afterwards. No two source pages share
 * a size, so the sizes read back from a split file show which pages it holds and in what order.
 */
#include "engine/ocr/pdf_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/ocr/pdf_fixture.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

class PdfPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's folders.
    folder_ = fs::temp_directory_path() / ("ocr-pages-test-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // Three pages told apart by their sizes.
    std::ofstream(source(), std::ios::binary) << testing::make_pdf({{.width = 612, .height = 792},
                                                                    {.width = 595, .height = 842},
                                                                    {.width = 300, .height = 400}});
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path source() const { return folder_ / "source.pdf"; }
  fs::path out(const char* name) const { return folder_ / name; }

  static std::vector<PageSize> sizes(const fs::path& path) {
    std::vector<PageSize> result;
    for (int index = 0; index < pdf_page_count(path); ++index) result.push_back(page_size(path, index));
    return result;
  }

  fs::path folder_;
};

// Sizes of source pages 0, 1 and 2; they must match what SetUp draws.
const PageSize kLetter{612, 792};
const PageSize kA4{595, 842};
const PageSize kSmall{300, 400};

TEST_F(PdfPagesTest, CountAndSize) {
  EXPECT_EQ(pdf_page_count(source()), 3);
  EXPECT_EQ(page_size(source(), 0), kLetter);
  EXPECT_THROW(page_size(source(), 3), RenderError);
  // The temporary stream closes when this statement ends, so the text is on disk before it is
  // read.
  std::ofstream(out("text.pdf")) << "not a PDF";
  EXPECT_THROW(pdf_page_count(out("text.pdf")), RenderError);
  EXPECT_THROW(pdf_page_count(out("missing.pdf")), IoError);
}

TEST_F(PdfPagesTest, SplitCopiesGroupsInTheirOrder) {
  // Group i goes to output i: {2, 0} puts the 300 x 400 page first in b.pdf.
  split_pdf(source(), {{0, 1}, {2, 0}, {1, 1}}, {out("a.pdf"), out("b.pdf"), out("c.pdf")});
  EXPECT_EQ(sizes(out("a.pdf")), (std::vector<PageSize>{kLetter, kA4}));
  EXPECT_EQ(sizes(out("b.pdf")), (std::vector<PageSize>{kSmall, kLetter}));
  EXPECT_EQ(sizes(out("c.pdf")), (std::vector<PageSize>{kA4, kA4}));  // one page named twice
}

TEST_F(PdfPagesTest, SplitStopsAtTheFirstBadPairAfterWritingTheEarlierOnes) {
  // The third group has no output, yet the first two are still written before the throw.
  EXPECT_THROW(split_pdf(source(), {{0}, {1}, {2}}, {out("a.pdf"), out("b.pdf")}), InvalidValue);
  EXPECT_EQ(sizes(out("a.pdf")), std::vector<PageSize>{kLetter});
  EXPECT_EQ(sizes(out("b.pdf")), std::vector<PageSize>{kA4});
  // Page 5 is past the last index, 2, so the second pair fails without leaving a d.pdf.
  EXPECT_THROW(split_pdf(source(), {{0}, {5}}, {out("c.pdf"), out("d.pdf")}), RenderError);
  EXPECT_TRUE(fs::exists(out("c.pdf")));
  EXPECT_FALSE(fs::exists(out("d.pdf")));
}

}  // namespace
}  // namespace cw
