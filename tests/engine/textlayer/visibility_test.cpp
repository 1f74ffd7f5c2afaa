// A figure no viewer shows is never trusted from the text layer: the gate blocks it.
#include "engine/textlayer/visibility.h"

#include <gtest/gtest.h>

#include "engine/textlayer/extract.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// One page drawing `content`; "/Fm" names a form that draws `form` with the page's font.
ExtractedInput extract_page(const std::string& content, const std::string& extra, const std::string& form) {
  PdfBuilder builder;
  // The font dictionary is written inline, so the page and the form can each carry a copy under
  // the same name, /F1.
  const std::string font = "/Font << /F1 " + testing::helvetica_dictionary() + " >>";
  std::string resources = "<< " + font + " >>";
  if (!form.empty()) {
    // The form's box is 612 by 792, so text at (72, 700) is not cut by the form itself. It has its
    // own font entry and does not lean on the page's resources.
    const int id = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + font + " >>",
                                      form);
    resources = "<< " + font + " /XObject << /Fm " + std::to_string(id) + " 0 R >> >>";
  }
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = content, .resources = resources, .extra = extra}}));
  // The file object is destroyed on return, while callers go on reading the extracted input.
  return extract_input(file.path(), "document_1");
}

TEST(Visibility, AHiddenMoneyFigureBlocksTheTextLayer) {
  // Here the figure starts at x = 172, after a word at 72. The string below has the figure alone
  // at x = 72, so clip cases must be read with the right one in mind.
  const std::string visible = "BT /F1 10 Tf 72 700 Td (Opening) Tj 100 0 Td (1,234.56) Tj ET";
  const std::string figure = "BT /F1 10 Tf 72 700 Td (1,234.56) Tj ET";
  // The defaulted fields let a case name only what it changes: no page extras, no form, nothing
  // hidden.
  struct Case {
    const char* why;
    std::string content;
    std::string extra = "";
    std::string form = "";
    // Written exactly as it appears in the finding's detail, with several reasons joined by
    // commas.
    const char* hidden_by = nullptr;  // none: the layer is not blocked
    // Compared only when hidden_by is set.
    int words = 1;
  };
  // A crop top of 600 lies below the baseline at 700, while 705 cuts through the glyphs, and
  // partly visible counts as visible. The two intersected rectangles leave x 300 to 612 and y 600
  // to 792, so a figure starting at 172 falls outside. Under the 0.1 scale a 1000-unit rectangle
  // covers only 100 points; under 0.5, 1224 by 1584 covers 612 by 792. The second cm in both cases
  // brings the text back to full size, so only the clip differs.
  const Case cases[] = {
      {.why = "drawn plainly", .content = visible},
      {.why = "render mode 3", .content = "BT /F1 10 Tf 3 Tr 72 700 Td (1,234.56) Tj ET", .hidden_by = "render_mode"},
      {.why = "render mode 7", .content = "BT /F1 10 Tf 7 Tr 72 700 Td (1,234.56) Tj ET", .hidden_by = "render_mode"},
      {.why = "render modes that draw", .content = "BT /F1 10 Tf 2 Tr 72 700 Td (1,234.56) Tj 4 Tr (5.00) Tj ET"},
      {.why = "render mode 3 restored by Q", .content = "q BT /F1 10 Tf 3 Tr ET Q " + figure},
      {.why = "render mode 3 set back to 0", .content = "BT /F1 10 Tf 3 Tr 0 Tr 72 700 Td (1,234.56) Tj ET"},
      {.why = "outside the crop box", .content = visible, .extra = "/CropBox [0 0 612 600]",
       .hidden_by = "outside_crop_box"},
      {.why = "partly inside the crop box", .content = visible, .extra = "/CropBox [0 0 612 705]"},
      {.why = "a crop box given corner first", .content = visible, .extra = "/CropBox [612 600 0 0]",
       .hidden_by = "outside_crop_box"},
      {.why = "outside the media box although inside a larger crop box",
       .content = "BT /F1 10 Tf 72 900 Td (1,234.56) Tj ET", .extra = "/CropBox [0 0 612 1000]",
       .hidden_by = "outside_crop_box"},
      {.why = "clipped by a rectangle", .content = "q 0 0 100 100 re W n " + figure + " Q", .hidden_by = "clipped"},
      {.why = "inside the clip rectangle", .content = "q 0 600 612 192 re W n " + figure + " Q"},
      {.why = "intersected rectangles", .content = "q 0 600 612 192 re W n 300 0 312 792 re W n " + visible + " Q",
       .hidden_by = "clipped"},
      {.why = "a clip rectangle drawn through a scaled matrix",
       .content = "q 0.5 0 0 0.5 0 0 cm 0 0 1224 1584 re W n 2 0 0 2 0 0 cm " + figure + " Q"},
      {.why = "a clip rectangle under a scaled matrix cutting the figure away",
       .content = "q 0.1 0 0 0.1 0 0 cm 0 0 1000 1000 re W n 10 0 0 10 0 0 cm " + figure + " Q",
       .hidden_by = "clipped"},
      {.why = "a clip that is not bounded counts as seen",
       .content = "q 0 0 m 10 0 l 10 10 l h W n " + figure + " Q"},
      {.why = "a rectangle filled, not clipped", .content = "0 0 100 100 re f " + figure},
      {.why = "a clip ends with its Q", .content = "q 0 0 100 100 re W n Q " + visible},
      {.why = "a clip reaches into a form", .content = "q 0 0 100 100 re W n /Fm Do Q", .form = figure,
       .hidden_by = "clipped"},
      {.why = "a form drawn in render mode 3", .content = "/Fm Do", .form = "BT /F1 10 Tf 3 Tr 72 700 Td (9.99) Tj ET",
       .hidden_by = "render_mode"},
      {.why = "a hidden word that is no figure",
       .content = "BT /F1 10 Tf 3 Tr 72 700 Td (Opening) Tj 100 0 Td (12.05.2024) Tj ET BT /F1 10 Tf 0 Tr 72 600 Td (5.00) Tj ET"},
      {.why = "figures with signs and markers",
       .content = "BT /F1 10 Tf 3 Tr 72 700 Td ((1,234.56)) Tj 0 -20 Td (1,234.56CR) Tj 0 -20 Td (-$7.00) Tj ET",
       .hidden_by = "render_mode", .words = 3},
      {.why = "each reason named once, in one order",
       .content = "q 0 0 100 100 re W n " + figure + " Q BT /F1 10 Tf 3 Tr 72 650 Td (2.00) Tj ET",
       .hidden_by = "render_mode,clipped", .words = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ExtractedInput input = extract_page(c.content, c.extra, c.form);
    const std::vector<ExtractionFinding> blocking = input.assessment.blocking_findings();
    if (c.hidden_by == nullptr) {
      // The conditional keeps front() from being called on an empty vector.
      EXPECT_TRUE(blocking.empty()) << (blocking.empty() ? "" : blocking.front().as_text());
      continue;
    }
    // Hidden figures on one page share a single finding, however many there are; the word count in
    // the detail tells them apart from one.
    ASSERT_EQ(blocking.size(), 1u);
    EXPECT_EQ(blocking[0].as_text(), "text_visibility:money_figure_invisible");
    EXPECT_EQ(blocking[0].page_number, 1);
    // The order of reasons is fixed, not the drawing order: in the last case the clipped figure is
    // drawn first, yet the detail reads "words=2;hidden_by=render_mode,clipped".
    EXPECT_EQ(blocking[0].detail, "words=" + std::to_string(c.words) + ";hidden_by=" + std::string(c.hidden_by));
  }
}

TEST(Visibility, TheFindingNamesEachPageItsOwnFigures) {
  PdfBuilder builder;
  const std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>";
  // The pages differ in render mode and amount only, so a finding on page 1 would mean that one
  // page's state had leaked into the other.
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (1.00) Tj ET", .resources = resources},
                                       PageSpec{.content = "BT /F1 10 Tf 3 Tr 72 700 Td (2.00) Tj ET", .resources = resources}}));
  const ExtractedInput input = extract_input(file.path(), "document_1");
  const std::vector<ExtractionFinding> blocking = input.assessment.blocking_findings();
  ASSERT_EQ(blocking.size(), 1u);
  EXPECT_EQ(blocking[0].page_number, 2);
  // The characters carry why they are unseen, into the words the readers get.
  ASSERT_EQ(input.document.pages.at(1).tokens.size(), 1u);
  // The assertion above has established that index 1, the second page, exists and holds one token,
  // so the unchecked indexing here is in range.
  for (const CharEvidence& character : input.document.pages[1].tokens[0].chars) {
    EXPECT_EQ(character.hidden, HiddenBy::kRenderMode);
  }
  // The plainly drawn page must carry no reason at all, on any of its characters.
  for (const CharEvidence& character : input.document.pages[0].tokens.at(0).chars) EXPECT_FALSE(character.hidden);
}

}  // namespace
}  // namespace cw
