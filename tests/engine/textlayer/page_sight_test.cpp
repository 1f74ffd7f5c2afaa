// What the interpreter sees of each glyph's ink: shown over paper or a contrasting
// fill, unseen in the colour beneath it or too small, and doubtful wherever something
// drawn over it, beneath it or around it leaves only a rendering to tell.
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// The sight of the figure "1,234.56" drawn by `content`: the worst of its characters.
Sight figure_sight(const std::string& content, const std::string& extra = "", const std::string& form = "") {
  // The page declares every name a case may use: the font F1, the picture Im, the graphics states
  // Half and Plain and, when its content is given, the form Fm.
  PdfBuilder builder;
  const std::string font = "/Font << /F1 " + testing::helvetica_dictionary() + " >>";
  // One pixel of one 8-bit grey component, so the stream is a single byte.
  const int image = builder.add_stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                       "/BitsPerComponent 8",
                                       std::string(1, '\xF0'));
  std::string xobjects = "/Im " + std::to_string(image) + " 0 R";
  if (!form.empty()) {
    // The form's box is the whole page, so it clips nothing in these cases, and the form brings
    // its own font resource.
    const int id = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + font + " >>",
                                      form);
    xobjects += " /Fm " + std::to_string(id) + " 0 R";
  }
  const std::string resources = "<< " + font + " /XObject << " + xobjects +
                                " >> /ExtGState << /Half << /ca 0.5 >> /Plain << /LW 2 >> >> >>";
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = content, .resources = resources, .extra = extra}}));
  const ExtractedInput input = extract_input(file.path(), "document_1");
  // The figure must come out as a single token with exactly this text; if it were split, the
  // search would end in the throw below.
  for (const PrimitiveToken& token : input.document.pages.at(0).tokens) {
    if (token.text != "1,234.56") continue;
    Sight worst = Sight::kShown;
    for (const CharEvidence& character : token.chars) {
      if (character.sight == Sight::kShown) continue;
      // An unseen sight outranks a doubtful one, and a doubtful one outranks shown. The first
      // unseen sight found is kept: shown, doubtful, background ink gives background ink, and a
      // doubtful character after that changes nothing.
      if (worst == Sight::kShown || worst == Sight::kDoubtful) worst = character.sight;
    }
    return worst;
  }
  // Without the throw, a case whose figure is lost could pass as shown.
  throw NotFound("the figure is not on the page");
}

TEST(Sight, EachGlyphIsShownUnseenOrLeftToARendering) {
  // Eight characters, each 500 units wide at size 10, take 5 points each, so the figure runs from
  // x 72 to 112 on the baseline 700. The coordinates in the cases are chosen against this span.
  const std::string figure = "BT /F1 10 Tf 72 700 Td (1,234.56) Tj ET";
  const std::string annotation =
      "/Annots [<< /Type /Annot /Subtype /FreeText /F 4 /Rect [70 695 120 712] >>]";
  // The last two members default to empty, so most cases stop at the expected sight. A case with a
  // form has to pass an empty extra first.
  struct Case {
    const char* why;
    std::string content;
    Sight expected;
    std::string extra = "";
    std::string form = "";
  };
  // The usual band covers x 60 to 160 and y 690 to 720, beyond the figure on all sides. A band 50
  // wide ends at 110, inside the last glyph (107 to 112), which leaves that glyph doubtful. A band
  // 30 wide ends at 90, so the later glyphs are white on bare paper and decide the result. The
  // clip at y 703 and the rule at y 702 both cut through glyphs standing on 700. Fills are wrapped
  // in q and Q so that their colour does not carry over to the text.
  const Case cases[] = {
      {"black on paper", figure, Sight::kShown},
      {"white on paper", "1 g " + figure, Sight::kBackgroundInk},
      {"white in CMYK on paper", "0 0 0 0 k " + figure, Sight::kBackgroundInk},
      {"near-white grey on paper", "0.97 g " + figure, Sight::kBackgroundInk},
      {"mid grey on paper", "0.5 g " + figure, Sight::kShown},
      {"a white rectangle behind", "q 1 g 60 690 100 30 re f Q " + figure, Sight::kShown},
      {"white on a dark band", "q 0.1 0.2 0.4 rg 60 690 100 30 re f Q 1 g " + figure, Sight::kShown},
      {"in the colour of the band beneath", "q 0.8 0.9 1 rg 60 690 100 30 re f Q 0.8 0.9 1 rg " + figure,
       Sight::kBackgroundInk},
      {"white over a dark band ending inside its last glyph", "q 0 g 60 690 50 30 re f Q 1 g " + figure,
       Sight::kDoubtful},
      {"white over a dark band under half the figure", "q 0 g 60 690 30 30 re f Q 1 g " + figure,
       Sight::kBackgroundInk},
      {"a band beside the figure, not under it", "q 0 g 300 690 100 30 re f Q 1 g " + figure, Sight::kBackgroundInk},
      {"a colour set back by Q", "q 1 g Q " + figure, Sight::kShown},
      {"a device colour space selected", "/DeviceRGB cs 1 1 1 sc " + figure, Sight::kBackgroundInk},
      {"a colour space only a rendering knows", "/CS0 cs 1 sc " + figure, Sight::kDoubtful},
      {"a white rectangle drawn after", figure + " q 1 g 60 690 100 30 re f Q", Sight::kDoubtful},
      {"a rectangle drawn after, elsewhere", figure + " q 1 g 300 100 100 30 re f Q", Sight::kShown},
      {"a picture drawn after", figure + " q 100 0 0 30 60 690 cm /Im Do Q", Sight::kDoubtful},
      {"a picture beneath", "q 100 0 0 30 60 690 cm /Im Do Q " + figure, Sight::kDoubtful},
      {"a box stroked around", figure + " q 60 690 100 30 re S Q", Sight::kShown},
      {"a rule stroked through", figure + " q 60 702 m 160 702 l S Q", Sight::kDoubtful},
      {"an annotation over it", figure, Sight::kDoubtful, annotation},
      {"a hidden annotation over it", figure, Sight::kShown,
       "/Annots [<< /Type /Annot /Subtype /FreeText /F 2 /Rect [70 695 120 712] >>]"},
      {"half transparent", "/Half gs " + figure, Sight::kDoubtful},
      {"a graphics state that only sets the line width", "/Plain gs " + figure, Sight::kShown},
      {"stroked outlines only", "BT /F1 10 Tf 1 Tr 72 700 Td (1,234.56) Tj ET", Sight::kDoubtful},
      {"at 0.05 pt", "BT /F1 0.05 Tf 72 700 Td (1,234.56) Tj ET", Sight::kTooSmall},
      {"at 1 pt through a shrunk matrix", "BT /F1 10 Tf 0.1 0 0 0.1 72 700 Tm (1,234.56) Tj ET", Sight::kTooSmall},
      {"squashed to 1 per cent", "BT /F1 10 Tf 1 Tz 72 700 Td (1,234.56) Tj ET", Sight::kTooSmall},
      {"inside a clip rectangle", "q 0 600 612 192 re W n " + figure + " Q", Sight::kShown},
      {"a clip rectangle cutting through", "q 0 0 612 703 re W n " + figure + " Q", Sight::kDoubtful},
      {"a clip path that is no rectangle", "q 0 0 m 10 0 l 0 10 l h W n " + figure + " Q", Sight::kDoubtful},
      {"drawn by a form", "/Fm Do", Sight::kShown, "", figure},
      {"drawn by a form in white", "1 g /Fm Do", Sight::kBackgroundInk, "", figure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Compared through to_name, so a failure prints its result and not a bare enum value.
    EXPECT_EQ(to_name(figure_sight(c.content, c.extra, c.form)), to_name(c.expected));
  }
}

// A form's box clips what it draws: a figure outside it is not drawn.
TEST(Sight, AFormsBoxClipsItsFigures) {
  PdfBuilder builder;
  const std::string font = "/Font << /F1 " + testing::helvetica_dictionary() + " >>";
  // The box ends at 50 in both directions while the figure starts at 72, 700, so all of it falls
  // outside.
  const int form = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << " + font + " >>",
                                      "BT /F1 10 Tf 72 700 Td (1,234.56) Tj ET");
  const std::string resources = "<< " + font + " /XObject << /Fm " + std::to_string(form) + " 0 R >> >>";
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = "/Fm Do", .resources = resources}}));
  const ExtractedInput input = extract_input(file.path(), "document_1");
  // The clipped figure is not silently dropped: it counts as one hidden word and blocks.
  ASSERT_EQ(input.assessment.blocking_findings().size(), 1u);
  EXPECT_EQ(input.assessment.blocking_findings()[0].detail, "words=1;hidden_by=clipped");
}

}  // namespace
}  // namespace cw
