// Cheque images of small hand-built PDFs: which images a caption names, and the
// files that end in an error rather than an empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/documents/reading/cheques.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw::documents::cheques {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// Builds small PDFs by hand as text, writes them to temporary files and checks what cheque_images
// reports for them. resources adds a one-pixel grey image to the builder and returns the
// dictionary that calls it /Im1; page_content writes the operators that draw it with text around
// it; images_of joins the two and reads the result. The resources string holds object numbers of
// one builder, so it must go into a PDF built by that same builder. The last test covers a file
// without pages and a form that draws itself.
std::string resources(PdfBuilder& builder, const std::string& extra = "") {
  const int image = builder.add_stream(
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
      std::string(1, '\x80'));
  return "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> /XObject << /Im1 " + std::to_string(image) +
         " 0 R " + extra + " >> >>";
}

// An image drawn at x0..x1, y0..y1 and text lines at their baselines, 8-point Helvetica.
std::string page_content(double x0, double y0, double x1, double y1, const std::vector<std::pair<double, std::string>>& lines) {
  // The cm matrix stretches the unit square an image is drawn in: 60, 400, 400, 550 gives a 340 by
  // 150 box with its corner at 60, 400. Q then restores the state, or the text would be scaled as
  // well.
  std::string content = "q " + std::to_string(x1 - x0) + " 0 0 " + std::to_string(y1 - y0) + " " + std::to_string(x0) +
                        " " + std::to_string(y0) + " cm /Im1 Do Q";
  for (const auto& [baseline, text] : lines) {
    // The text goes into the PDF string as it is, so a caption with a backslash or an unpaired
    // parenthesis would break the page.
    content += " BT /F1 8 Tf 62 " + std::to_string(baseline) + " Td (" + text + ") Tj ET";
  }
  return content;
}

std::vector<ChequeImage> images_of(const std::vector<std::pair<double, std::string>>& lines, double width = 340) {
  PdfBuilder builder;
  const std::string res = resources(builder);
  const TempFile file(testing::pdf_of_pages(builder, {PageSpec{.content = page_content(60, 400, 60 + width, 550, lines),
                                                               .resources = res}}));
  return cheque_images(file.path());
}

TEST(ChequePdfTest, WhichImagesACaptionNames) {
  struct Case {
    std::string name;
    std::vector<std::pair<double, std::string>> lines;
    double width;
    std::vector<std::string> numbers;
  };
  // The image covers heights 400 to 550, so baselines 554 and 563 lie above it and 390 below. The
  // width limit is 612 * 0.8 = 489.6 points: that width is refused, 488.6 is read. Empty numbers
  // mean that no image is returned, not one without a number.
  const std::vector<Case> cases = {
      {"caption line alone", {{554, "CHEQUE # 226   1,581.28"}}, 340, {"226"}},
      {"account line over the cheque line", {{563, "Account 5012-3456789"}, {554, "Cheque #000000000226 $1,581.28"}},
       340, {"226"}},
      {"two cheque lines over one image", {{563, "Cheque # 225"}, {554, "Cheque # 226"}}, 340, {}},
      {"caption below the image only", {{390, "Cheque # 226"}}, 340, {}},
      {"no text at all", {}, 340, {}},
      {"an image 0.8 of the page wide", {{554, "Cheque # 226"}}, 612 * 0.8, {}},
      {"an image just under 0.8 of the page wide", {{554, "Cheque # 226"}}, 612 * 0.8 - 1, {"226"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers;
    for (const ChequeImage& image : images_of(c.lines, c.width)) numbers.push_back(image.number);
    EXPECT_EQ(numbers, c.numbers) << c.name;
  }
  const std::vector<ChequeImage> read = images_of({{563, "Account 5012-3456789"}, {554, "Cheque #000000000226 $1,581.28"}});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].caption_raw, "Cheque #000000000226 $1,581.28");
  EXPECT_EQ(read[0].caption_amount, Decimal::from_text("1581.28"));
  EXPECT_EQ(read[0].page, 1);
}

TEST(ChequePdfTest, APagelessFileRaisesAndASelfDrawingFormEnds) {
  {
    PdfBuilder builder;
    const int tree = builder.add("<< /Type /Pages /Kids [] /Count 0 >>");
    const int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    const TempFile pageless(builder.build(catalog));
    try {
      cheque_images(pageless.path());
      ADD_FAILURE() << "a PDF without pages gave a list";
    } catch (const ExtractionError& error) {
      EXPECT_STREQ(error.what(), "cheques: the input contains no pages");
    }
  }
  {
    // A form that draws itself: the text layer does not follow the loop, and the image
    // the page draws before it is still found, once.
    PdfBuilder builder;
    // The number is reserved first because the form's own resources must name it before the form
    // is written.
    const int form = builder.reserve();
    const std::string res = resources(builder, "/Fm1 " + std::to_string(form) + " 0 R");
    // "/Fm1 Do" is seven bytes, which /Length must match.
    builder.set(form, "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + res +
                          " /Length 7 >>\nstream\n/Fm1 Do\nendstream");
    const TempFile looping(testing::pdf_of_pages(
        builder, {PageSpec{.content = page_content(60, 400, 400, 550, {{554, "Cheque # 226"}}) + " /Fm1 Do",
                           .resources = res}}));
    const std::vector<ChequeImage> images = cheque_images(looping.path());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].number, "226");
  }
}

}  // namespace
}  // namespace cw::documents::cheques
