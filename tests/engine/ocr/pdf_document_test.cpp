// A page whose image declares more pixels than any page may hold is refused before the
// renderer decodes it: a file of a few hundred bytes would otherwise hold a worker for
// minutes. An image of an ordinary size is drawn as before.
#include "engine/ocr/pdf_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/pdf_pages.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"

namespace cw {
namespace {

// One page of 612 x 792 points drawing /Im0 (or /Fm0, a Form drawing it) over the page.
std::string page_with_image(int width, int height, bool inside_form) {
  const std::string pixels(16, '\0');
  const std::string image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                            std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                            std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream";
  const std::string draw = inside_form ? "/Fm0 Do" : "q 612 0 0 792 0 0 cm /Im0 Do Q";
  const std::string form_content = "q 612 0 0 792 0 0 cm /Im0 Do Q";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << ") +
          (inside_form ? "/Fm0 6 0 R" : "/Im0 5 0 R") + " >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream",
      image,
      "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /Im0 5 0 R >> >> /Length " +
          std::to_string(form_content.size()) + " >>\nstream\n" + form_content + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t index = 0; index < objects.size(); ++index) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(PdfDocument, APageDeclaringAnImagePastThePixelCapIsRefusedBeforeItIsDrawn) {
  struct Case {
    const char* name;
    int width;
    int height;
    bool inside_form;
    bool refused;
  };
  const Case cases[] = {
      {"declared 200,000 pixels square", 200000, 200000, false, true},
      {"the same drawn through a Form", 200000, 200000, true, true},
      // One side long and the other short still passes the cap.
      {"a long thin strip past the cap", 9000000, 10, false, true},
      {"an ordinary image", 4, 4, false, false},
      {"an ordinary image in a Form", 4, 4, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto document = PdfDocument::open(page_with_image(test.width, test.height, test.inside_form));
    ASSERT_EQ(document->page_count(), 1);
    if (test.refused) {
      EXPECT_THROW((void)document->render(0, 1.0), RenderError);
    } else {
      const cv::Mat drawn = document->render(0, 1.0);
      EXPECT_EQ(drawn.cols, 612);
      EXPECT_EQ(drawn.rows, 792);
    }
  }
}

// The renderer and qpdf find a page by walking the page tree a level at a time, qpdf by
// recursion: a tree a hundred thousand levels deep is refused before either walks it,
// on every way in, while a tree nested twenty levels is drawn and split as before.
TEST(PdfDocument, APageTreeNestedPastAnyRealDepthIsRefusedBeforeItIsWalked) {
  const std::string plain = page_with_image(4, 4, false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cw-nested-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    int levels;
    bool refused;
  };
  const Case cases[] = {{"nested twenty levels", 20, false}, {"nested a hundred thousand levels", 100000, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string nested = fixture::with_page_tree_nested(plain, test.levels);
    const auto document = PdfDocument::open(nested);
    ASSERT_EQ(document->page_count(), 1);
    const std::filesystem::path source = folder / "nested.pdf";
    fixture::write_bytes(source, nested);
    const auto split = [&] { split_pdf(source, {{0}}, {folder / "page.pdf"}); };
    if (test.refused) {
      EXPECT_THROW((void)document->render(0, 1.0), RenderError);
      EXPECT_THROW((void)document->page_size(0), RenderError);
      EXPECT_THROW(split(), RenderError);
    } else {
      EXPECT_EQ(document->render(0, 1.0).cols, 612);
      EXPECT_EQ(document->page_size(0), (PageSize{612, 792}));
      split();
      EXPECT_EQ(pdf_page_count(folder / "page.pdf"), 1);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cw
