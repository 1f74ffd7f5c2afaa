/*
 * Builds small PDFs in memory, writes them to temporary files and checks what page_count,
 * probe_pdf and image_boxes report for each. The page tree cases cover repeated kids, a cycle, a
 * catalog without /Pages and an empty tree. The image cases give the expected boxes in page space,
 * after form matrices, the media box origin and page rotation have been applied.
 */
#include "engine/textlayer/probes.h"

#include <gtest/gtest.h>

#include "engine/textlayer/extract.h"
#include "engine/textlayer/pages.h"
#include "tests/engine/textlayer/corpus_check.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// Adds a new image object to the builder on each call and returns a resource dictionary naming it
// /Im1. The extra text lands inside the /XObject dictionary, so it must be name and reference
// pairs.
std::string image_resources(PdfBuilder& builder, const std::string& extra = "") {
  // One pixel of 8-bit gray needs exactly one byte of stream data.
  int image = builder.add_stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                 std::string(1, '\x80'));
  return "<< /XObject << /Im1 " + std::to_string(image) + " 0 R " + extra + " >> >>";
}

TEST(PageCount, WalksTheTreeOnceAndFallsBackToPageObjects) {
  {
    SCOPED_TRACE("a repeated kid is a damaged file, never fewer pages than a viewer shows");
    // The false round lists the page both under the middle node and directly under the root; the
    // true round lists the middle node itself twice. Either way the same page is reached two
    // times.
    for (const bool through_a_subtree : {false, true}) {
      PdfBuilder builder;
      // Parent and kids refer to each other, so the numbers are reserved before either dictionary
      // can be written.
      int tree = builder.reserve();
      int middle = builder.reserve();
      int page = builder.add("<< /Type /Page /Parent " + std::to_string(middle) + " 0 R >>");
      builder.set(middle, "<< /Type /Pages /Parent " + std::to_string(tree) + " 0 R /Kids [" + std::to_string(page) +
                              " 0 R] /Count 1 >>");
      const std::string kid = std::to_string(through_a_subtree ? middle : page) + " 0 R ";
      builder.set(tree, "<< /Type /Pages /Kids [" + std::to_string(middle) + " 0 R " + kid + "] /Count 2 >>");
      int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
      TempFile file(builder.build(catalog));
      EXPECT_THROW((void)page_count(file.path()), RepeatedPage);
      try {
        (void)extract_input(file.path(), "document_1");
        // Reached only if extract_input returns without throwing, which must fail the test too.
        ADD_FAILURE() << "read";
      } catch (const ExtractionError& error) {
        EXPECT_STREQ(error.what(), "document_1: the page tree lists one page more than once");
      }
    }
  }
  {
    SCOPED_TRACE("a cycle is not followed");
    PdfBuilder builder;
    int tree = builder.reserve();
    int page = builder.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R >>");
    // The root names itself as its second kid, so a walk that followed it would never end; the one
    // real page is still counted.
    builder.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R " + std::to_string(tree) +
                          " 0 R] /Count 1 >>");
    int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    TempFile file(builder.build(catalog));
    testing::pass_through_extraction(file.path());
    EXPECT_EQ(page_count(file.path()), 1);
  }
  {
    SCOPED_TRACE("no /Pages in the catalog");
    PdfBuilder builder;
    // Nothing refers to these two pages, so a count of 2 can come only from the page objects
    // themselves.
    builder.add("<< /Type /Page /MediaBox [0 0 612 792] >>");
    builder.add("<< /Type /Page /MediaBox [0 0 612 792] >>");
    int catalog = builder.add("<< /Type /Catalog >>");
    TempFile file(builder.build(catalog));
    testing::pass_through_extraction(file.path());
    EXPECT_EQ(page_count(file.path()), 2);
    EXPECT_EQ(probe_pdf(file.path()).page_count, 2);
  }
  {
    SCOPED_TRACE("no page at all");
    PdfBuilder builder;
    int tree = builder.add("<< /Type /Pages /Kids [] /Count 0 >>");
    int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    // The temporary file object lives until the end of the full expression, so its path stays
    // valid during the probe.
    EXPECT_EQ(probe_pdf(TempFile(builder.build(catalog)).path()), (PdfProbe{.page_count = 0, .first_page_text = ""}));
  }
}

TEST(ProbePdf, FirstPageTextOnly) {
  PdfBuilder builder;
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>";
  // Td offsets add up: "balance" starts at (82, 700) on the first line and "Closing" at (82, 680)
  // below it. That gives one space and one newline in the expected text, which closes with a form
  // feed and holds nothing of page 2.
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Opening) Tj 10 0 Td (balance) Tj "
                                                           "0 -20 Td (Closing) Tj ET",
                                                .resources = resources},
                                       PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Second) Tj ET", .resources = resources}}));
  PdfProbe probe = probe_pdf(file.path());
  EXPECT_EQ(probe.page_count, 2);
  EXPECT_EQ(probe.first_page_text, "Opening balance\nClosing\n\n\f");
  PdfBuilder blank;
  EXPECT_EQ(probe_pdf(TempFile(pdf_of_pages(blank, {PageSpec{.content = ""}})).path()).first_page_text, "\f");
}

TEST(ImageBoxes, PlacementsInPageSpace) {
  PdfBuilder builder;
  // The form carries its own /Im1, a separate object from the page's. Its matrix shifts by 10 and
  // the page's cm by 100 each way, so the 20-point image lands at x 110 to 130, y 100 to 120.
  int form = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 0] /Resources " +
                                    image_resources(builder),
                                "q 20 0 0 20 0 0 cm /Im1 Do Q");
  std::string resources = image_resources(builder, "/Fm1 " + std::to_string(form) + " 0 R");
  TempFile file(pdf_of_pages(
      builder,
      {PageSpec{.content = "q 200 0 0 100 50 600 cm /Im1 Do Q q 1 0 0 1 100 100 cm /Fm1 Do Q "
                           "q 10 0 0 10 300 300 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 EI Q "
                           "q 10 0 0 10 300 300 cm BI /Width 1 /Height 1 /BPC 8 /CS /G ID \x80 EI Q "
                           "q 0 100 -200 0 400 100 cm /Im1 Do Q",
                .resources = resources},
       PageSpec{.content = "", .resources = resources},
       PageSpec{.content = "q 200 0 0 100 50 600 cm /Im1 Do Q", .resources = resources,
                .extra = "/MediaBox [10 20 622 812]"}}));
  testing::pass_through_extraction(file.path());
  std::vector<ImageBox> boxes = image_boxes(file.path());
  // Page 2 has the resources but draws nothing, so it has no entry. In the turned case x is 400 -
  // 200v and y is 100 + 100u for u and v from 0 to 1, giving 200 to 400 and 100 to 200. Page 3
  // subtracts its media box origin: 50 - 10 = 40 and 600 - 20 = 580.
  std::vector<ImageBox> expected = {
      {1, 50, 600, 250, 700},
      {1, 110, 100, 130, 120},  // inside the form: its matrix and the CTM at Do
      {1, 300, 300, 310, 310},  // inline image with /W and /H; the /Width one is not reported
      {1, 200, 100, 400, 200},  // turned by its matrix: the envelope
      {3, 40, 580, 240, 680},
  };
  EXPECT_EQ(boxes, expected);
}

TEST(ImageBoxes, RotatedPageUsesTheTurnedSpace) {
  PdfBuilder builder;
  // The unturned box is x 50 to 250, y 600 to 700. Turned, y becomes x, and the new y runs from
  // 612 - 250 = 362 to 612 - 50 = 562.
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = "q 200 0 0 100 50 600 cm /Im1 Do Q",
                                                .resources = image_resources(builder), .extra = "/Rotate 90"}}));
  // (x, y) turns to (y, 612 - x).
  EXPECT_EQ(image_boxes(file.path()), (std::vector<ImageBox>{{1, 600, 362, 700, 562}}));
}

}  // namespace
}  // namespace cw
