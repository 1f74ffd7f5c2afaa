/*
 * Writes a grey and a colour PNG through pixels_only, joins them with pages_pdf and inspects the
 * result from outside with qpdf, pdfinfo and pdftoppm. The tests need those command-line tools,
 * and they cover repeatable bytes, page sizes, document information and pixel fidelity. SetUp
 * makes the pages and TearDown removes the directory with everything the tests wrote there.
 */
#include "app/intake/pages/pages_pdf.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/intake/images.h"
#include "tests/engine/intake/photo_fixture.h"

namespace cw {
namespace {

namespace fx = photo_fixture;

// Returns what the command printed and drops its exit status; error output is included only if the
// command redirects it. A pipe that can't be opened gives an empty string.
std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
  return out;
}

class PagesPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("cw-pages-pdf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // A grey A4 page at 300 dpi and a colour strip, both as the rewrite writes them.
    cv::Mat grey = fx::drawn_page(2480, 3508, 200, 200);
    // cv::Mat takes rows first, so this strip is 1000 pixels wide and 500 high.
    cv::Mat colour(500, 1000, CV_8UC3);
    // Random pixels leave no flat areas, so a lossy or shifted copy would show in the pixel
    // comparison.
    cv::randu(colour, 0, 255);
    // The page is 3508 pixels high, so the limit is set above that to keep its full size.
    pixels_only(Photo{grey, PixelFormat::grey}, dir_ / "grey.png", CaptureLimits{.max_side = 4000});
    pixels_only(Photo{colour, PixelFormat::rgb}, dir_ / "colour.png", CaptureLimits{});
    pages_ = {dir_ / "grey.png", dir_ / "colour.png"};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::vector<std::filesystem::path> pages_;
};

TEST_F(PagesPdf, SamePagesGiveTheSameBytes) {
  pages_pdf(pages_, dir_ / "a.pdf");
  pages_pdf(pages_, dir_ / "b.pdf");
  // cmp -s exits with 0 only when both files are identical.
  EXPECT_EQ(std::system(("cmp -s '" + (dir_ / "a.pdf").string() + "' '" + (dir_ / "b.pdf").string() + "'").c_str()), 0);
  EXPECT_NE(run("qpdf --check '" + (dir_ / "a.pdf").string() + "' 2>&1").find("No syntax or stream encoding errors"),
            std::string::npos);
}

TEST_F(PagesPdf, PagesMeasureTheirPixelsAtTwoHundredDpi) {
  pages_pdf(pages_, dir_ / "pages.pdf");
  const std::string info = run("pdfinfo -f 1 -l 2 '" + (dir_ / "pages.pdf").string() + "'");
  // A point is 1/72 inch, so at 200 dpi a pixel is 0.36 points: 2480 x 3508 gives 892.8 x 1262.88,
  // and 1000 x 500 gives 360 x 180.
  EXPECT_NE(info.find("Page    1 size:  892.8 x 1262.88 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  360 x 180 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;

  QPDF pdf;
  pdf.processFile((dir_ / "pages.pdf").c_str());
  QPDFObjectHandle document_info = pdf.getTrailer().getKey("/Info");
  // These entries must exist as empty strings, not be left out.
  for (const char* key : {"/Author", "/Creator", "/Producer"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(document_info.getKey(key).isString());
    EXPECT_EQ(document_info.getKey(key).getUTF8Value(), "");
  }
  // A date would change from one call to the next and break the promise of equal bytes.
  EXPECT_FALSE(document_info.hasKey("/CreationDate"));
  EXPECT_FALSE(document_info.hasKey("/ModDate"));
}

TEST_F(PagesPdf, RendersBackPixelForPixel) {
  pages_pdf(pages_, dir_ / "pages.pdf");
  // Rendering at the resolution the pages are measured in gives one output pixel for each source
  // pixel, so the sizes can be compared directly.
  run("pdftoppm -r 200 '" + (dir_ / "pages.pdf").string() + "' '" + (dir_ / "render").string() + "'");
  const std::pair<const char*, const char*> rendered[] = {{"render-1.ppm", "grey.png"}, {"render-2.ppm", "colour.png"}};
  for (const auto& [render, source] : rendered) {
    SCOPED_TRACE(source);
    const cv::Mat back = cv::imread((dir_ / render).string(), cv::IMREAD_COLOR);
    // Read as colour so that the grey page also has three channels, as its render does.
    const cv::Mat original = cv::imread((dir_ / source).string(), cv::IMREAD_COLOR);
    ASSERT_FALSE(back.empty());
    ASSERT_EQ(back.size(), original.size());
    cv::Mat difference;
    cv::absdiff(back, original, difference);
    double largest = 0;
    // minMaxLoc with positions takes one channel only, so the three channels are laid out as one;
    // the largest difference in any channel counts.
    cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
    EXPECT_LE(largest, 1.0);
  }
}

TEST_F(PagesPdf, AnUnreadablePageThrows) {
  fx::write_bytes(dir_ / "broken.png", "not a png");
  EXPECT_ANY_THROW(pages_pdf({dir_ / "broken.png"}, dir_ / "x.pdf"));
}

}  // namespace
}  // namespace cw
