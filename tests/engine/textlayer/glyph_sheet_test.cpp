#include "engine/textlayer/glyph_sheet.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/hashing.h"
#include "engine/textlayer/render.h"

namespace cw {
namespace {

// A font program the tests can embed: the face the fixture kit prints statements in.
constexpr const char* kProgram = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::string program_bytes() {
  std::ifstream in(kProgram, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A simple TrueType font of the file, WinAnsi-encoded, its program embedded; with
// `embedded` false the same font left to the viewer.
QPDFObjectHandle font(QPDF& pdf, bool embedded, bool inline_dictionary = false) {
  QPDFObjectHandle spec = QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /Encoding /WinAnsiEncoding "
      "/FirstChar 32 /LastChar 126 >>");
  if (embedded) {
    QPDFObjectHandle program = QPDFObjectHandle::newStream(&pdf, program_bytes());
    QPDFObjectHandle descriptor = QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [-544 -303 1302 980] "
        "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>");
    descriptor.replaceKey("/FontFile2", program);
    spec.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
  }
  return inline_dictionary ? spec : pdf.makeIndirectObject(spec);
}

GlyphSheet sheet_of(const FigureCodes& codes) {
  QPDF pdf;
  pdf.emptyPDF();
  return glyph_sheet(font(pdf, true), "document_1.font_0000", codes).value();
}

TEST(DrawsOwnGlyphs, ProgramsAndProcedures) {
  struct Case {
    const char* why;
    const char* font;
    bool own;
  };
  const Case kCases[] = {
      {"a standard font the viewer draws", "<< /Subtype /Type1 /BaseFont /Helvetica >>", false},
      {"a TrueType program", "<< /Subtype /TrueType /FontDescriptor << /FontFile2 1 >> >>", true},
      {"a Type 1 program", "<< /Subtype /Type1 /FontDescriptor << /FontFile 1 >> >>", true},
      {"a compact program", "<< /Subtype /Type1 /FontDescriptor << /FontFile3 1 >> >>", true},
      {"a descriptor without a program", "<< /Subtype /TrueType /FontDescriptor << /Flags 32 >> >>", false},
      {"a Type 3 font's own procedures", "<< /Subtype /Type3 /CharProcs << >> >>", true},
      {"a composite font's descendant program",
       "<< /Subtype /Type0 /DescendantFonts [<< /Subtype /CIDFontType2 /FontDescriptor << /FontFile2 1 >> >>] >>", true},
      {"a composite font left to the viewer", "<< /Subtype /Type0 /DescendantFonts [<< /Subtype /CIDFontType0 >>] >>",
       false},
      {"not a dictionary", "42", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(draws_own_glyphs(QPDFObjectHandle::parse(c.font)), c.own);
  }
}

TEST(GlyphSheet, DrawsEachFigureCodeInItsOwnCellWithTheFileFont) {
  const GlyphSheet sheet = sheet_of({{'9', "9"}, {'.', "."}, {'1', "1"}, {'$', "$"}, {'2', "2"}});
  ASSERT_EQ(sheet.glyphs.size(), 5u);
  // Digits first, then the signs: the line reads like a figure's characters.
  std::string order;
  std::string contexts;
  for (const SheetGlyph& glyph : sheet.glyphs) {
    order += glyph.claimed;
    contexts += glyph.context.empty() ? "-" : glyph.context;
  }
  EXPECT_EQ(order, "129$.");
  // The signs stand between the font's first digit.
  EXPECT_EQ(contexts, "---11");

  // The sheet's own text layer: the line draws every code once, in order; each cell
  // holds its glyph, a sign's cell its digit on both sides.
  const RenderResult drawn = render_document(sheet.pdf, "sheet");
  ASSERT_EQ(drawn.pages.size(), 1u);
  const std::vector<DrawnCharacter> chars = iter_chars(drawn.pages.front());
  const auto inside = [](const BoundingBox& box, const BoundingBox& cell) {
    return box.x0 >= cell.x0 && box.x1 <= cell.x1 && box.y0 >= cell.y0 && box.y1 <= cell.y1;
  };
  std::string line;
  for (const DrawnCharacter& character : chars) {
    if (inside(character.bbox, sheet.line)) line += static_cast<char>(*character.code);
  }
  EXPECT_EQ(line, "129$.");
  for (const SheetGlyph& glyph : sheet.glyphs) {
    SCOPED_TRACE(glyph.claimed);
    std::string in_cell;
    for (const DrawnCharacter& character : chars) {
      if (inside(character.bbox, glyph.cell)) in_cell += static_cast<char>(*character.code);
    }
    EXPECT_EQ(in_cell, glyph.context + glyph.claimed + glyph.context);
  }
}

TEST(GlyphSheet, OneKeyForWhatDrawsTheSame) {
  const FigureCodes codes = {{'1', "1"}, {'9', "9"}};
  EXPECT_EQ(sheet_of(codes).key, sheet_of(codes).key);
  EXPECT_NE(sheet_of(codes).key, sheet_of({{'1', "1"}, {'8', "8"}}).key);
  EXPECT_EQ(sheet_of(codes).key.str().size(), 64u);
}

// Keys are made beside the reading, a few at a time on threads of their own and the
// rest when asked for: every one is the digest of its own sheet either way.
TEST(GlyphSheet, EachKeyIsItsSheetsDigestHoweverManyAreMadeAtOnce) {
  std::vector<GlyphSheet> sheets;
  for (char digit = '0'; digit <= '9'; ++digit) sheets.push_back(sheet_of({{digit, std::string(1, digit)}}));
  for (const GlyphSheet& sheet : sheets) EXPECT_EQ(sheet.key.str(), sha256_hex(sheet.pdf));
  EXPECT_EQ(SheetKey("given").str(), "given");
}

TEST(GlyphSheet, NoneForAViewersFontOrNoFigureCode) {
  QPDF pdf;
  pdf.emptyPDF();
  EXPECT_FALSE(glyph_sheet(font(pdf, false), "document_1.font_0000", {{'1', "1"}}).has_value());
  EXPECT_FALSE(glyph_sheet(font(pdf, true), "document_1.font_0000", {}).has_value());
}

TEST(GlyphSheet, AFontWrittenInlineIsCopiedWithWhatItRefersTo) {
  QPDF pdf;
  pdf.emptyPDF();
  const GlyphSheet sheet = glyph_sheet(font(pdf, true, true), "document_1.font_0000", {{'7', "7"}}).value();
  const RenderResult drawn = render_document(sheet.pdf, "sheet");
  ASSERT_EQ(drawn.pages.size(), 1u);
  const std::vector<DrawnCharacter> chars = iter_chars(drawn.pages.front());
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars.front().code, '7');
}

TEST(LyingGlyphs, ReadingsAgainstTheMapping) {
  // The sheet's glyphs claim 1, 9, "$" and ".", in that order.
  struct Case {
    const char* why;
    SheetReading reading;
    std::string lying;  // the claims of the glyphs found lying, in sheet order
  };
  const Case kCases[] = {
      {"line and cells agree", {"1 9 $ .", {"1", "9", "1$1", "1.1"}}, ""},
      {"the line runs together; still one character a glyph", {"19$.", {"1", "9", "1$1", "1.1"}}, ""},
      {"a person reads l as one and S as a dollar", {"l 9 S .", {"1", "9", "lS1", "1.1"}}, ""},
      {"1 and 9 swapped: the line and the cells say so", {"9 1 $ .", {"9", "1", "9$9", "9.9"}}, "19"},
      {"one slip of the line, the cell reads right", {"7 9 $ .", {"1", "9", "1$1", "1.1"}}, ""},
      {"the line drops the point: the cells decide", {"1 9 $", {"1", "9", "1$1", "1.1"}}, ""},
      {"the line drops the point, the cells read 9 as 1", {"1 9 $", {"1", "1", "1$1", "1.1"}}, "9"},
      {"a digit that draws nothing", {"9 $ .", {"1", "", "1$1", "1.1"}}, "9"},
      {"a digit that draws a letter", {"1 A $ .", {"1", "A", "1$1", "1.1"}}, "9"},
      {"a sign the recogniser cannot name is no finding", {"1 9 $", {"1", "9", "1$1", "1:1"}}, ""},
      {"a sign whose digits are not read is not placed", {"1 9 $ ,", {"1", "9", "1$1", "7,1"}}, ""},
      {"a point that draws a comma", {"1 9 $ ,", {"1", "9", "1$1", "1,1"}}, "."},
      {"a dollar that draws a digit", {"1 9 8 .", {"1", "9", "181", "1.1"}}, "$"},
  };
  const GlyphSheet sheet = sheet_of({{'1', "1"}, {'9', "9"}, {'$', "$"}, {'.', "."}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::string lying;
    for (const SheetGlyph& glyph : lying_glyphs(sheet, c.reading)) lying += glyph.claimed;
    EXPECT_EQ(lying, c.lying);
  }
  // A line that settles every glyph needs no cell read.
  EXPECT_TRUE(line_settles(sheet, "1 9 $ ."));
  EXPECT_TRUE(line_settles(sheet, "l9S."));
  EXPECT_FALSE(line_settles(sheet, "1 9 $"));
  EXPECT_FALSE(line_settles(sheet, "9 1 $ ."));
}

}  // namespace
}  // namespace cw
