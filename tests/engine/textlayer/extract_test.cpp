/*
 * Builds small PDFs, writes them to temporary files and reads them back through extract_input. The
 * checks look at both parts of the result: the document with its pages, tokens and characters, and
 * the assessment with its fonts, boundaries and findings. Positions are worked out by hand, mostly
 * from a Helvetica dictionary that gives letters and digits 500 units, or 5 points at 10 pt.
 * Further tests cover the refusals, the options that trim the result, and which font resource a
 * character is credited to.
 */
#include "engine/textlayer/extract.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

std::string fonts_resource(const std::string& font) { return "<< /Font << /F1 " + font + " >> >>"; }

// Returns the result after the TempFile has gone out of scope, so it suits tests that read a file
// once; those that extract the same file twice hold their own TempFile.
ExtractedInput extract_bytes(const std::string& bytes) {
  TempFile file(bytes);
  return extract_input(file.path(), "document_1");
}

// Takes a path and not bytes, so that a missing file and a directory can be tried as well.
std::string error_message_of(const std::string& path) {
  try {
    (void)extract_input(path, "document_1");
  } catch (const ExtractionError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ExtractInput, RefusesWithTheFourMessages) {
  EXPECT_EQ(error_message_of("/nonexistent/statement.pdf"), "document_1: the input could not be read");
  // A directory exists and may even open, but has no bytes to read; it must give the same message
  // as a missing file, not be taken for a bad PDF.
  EXPECT_EQ(error_message_of(std::filesystem::temp_directory_path().string()), "document_1: the input could not be read");
  TempFile text("this is not a PDF at all\n", ".txt");
  EXPECT_EQ(error_message_of(text.path()), "document_1: the input is not a readable PDF");
  PdfBuilder builder;
  // A well-formed document whose page tree is empty. It parses, so it must get a message of its
  // own and not the one for unreadable files.
  int tree = builder.add("<< /Type /Pages /Kids [] /Count 0 >>");
  int catalog = builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
  TempFile empty(builder.build(catalog));
  EXPECT_EQ(error_message_of(empty.path()), "document_1: the input contains no pages");
}

TEST(ExtractInput, NotAPdfKeepsTheParsingFailureAsCause) {
  TempFile text("plain text\n", ".txt");
  try {
    (void)extract_input(text.path(), "document_7");
    // FAIL returns from the test without throwing an ExtractionError, so the handler below cannot
    // swallow it.
    FAIL() << "expected ExtractionError";
  } catch (const ExtractionError& error) {
    // The message names just the general refusal; the parser's own error stays reachable through
    // cause().
    EXPECT_TRUE(error.cause() != nullptr);
  }
}

TEST(ExtractInput, DigestIsTheFileSha256AsSha256sumPrintsIt) {
  PdfBuilder builder;
  std::string bytes = pdf_of_pages(builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Hi) Tj ET",
                                                      .resources = fonts_resource(testing::helvetica_dictionary())}});
  // Bytes past the end-of-file marker mean nothing to a PDF reader but do belong to the file, so a
  // digest taken over the parsed part alone would differ here.
  bytes += "trailing bytes after the end-of-file marker\n";
  TempFile file(bytes);
  ExtractedInput input = extract_input(file.path(), "document_1");
  FILE* pipe = popen(("sha256sum " + file.path()).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // sha256sum prints the 64 hex digits first. The 65th byte stays zero and ends the string built
  // from the buffer below.
  char printed[65] = {};
  ASSERT_EQ(std::fread(printed, 1, 64, pipe), 64u);
  pclose(pipe);
  EXPECT_EQ(input.document.content_digest, std::string(printed));
  EXPECT_EQ(input.document.extraction_path, "text_layer");
}

TEST(ExtractInput, WinAnsiHelveticaReadsAndPasses) {
  PdfBuilder builder;
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Total) Tj ET",
                         .resources = fonts_resource(testing::helvetica_dictionary())}}));
  ASSERT_EQ(input.document.pages.size(), 1u);
  const TokenPage& page = input.document.pages[0];
  EXPECT_EQ(page.width, 612.0);
  EXPECT_EQ(page.height, 792.0);
  ASSERT_EQ(page.tokens.size(), 1u);
  EXPECT_EQ(page.tokens[0].text, "Total");
  // The id is made of the document name, the page counted from one and the run counted from zero.
  EXPECT_EQ(page.tokens[0].token_id, "document_1.p1.t0000");
  // 5 glyphs of 500 units at 10 pt from x=72.
  EXPECT_DOUBLE_EQ(page.tokens[0].box.x0, 72.0);
  EXPECT_DOUBLE_EQ(page.tokens[0].box.x1, 97.0);
  EXPECT_DOUBLE_EQ(page.tokens[0].box.y0, 700.0);
  // Font references are numbered through the document, with no page in them, so one font can serve
  // several pages.
  EXPECT_EQ(page.tokens[0].chars[0].font_resource_ref, "document_1.font_0000");
  EXPECT_EQ(input.assessment.status(), "NO_BLOCKING_DEFECT_DETECTED");
  ASSERT_EQ(input.assessment.fonts.size(), 1u);
  EXPECT_EQ(input.assessment.fonts[0].status, "standard_deterministic");
}

TEST(ExtractInput, StandardFontWithoutWidthsUsesItsOwnMetrics) {
  // Adobe's Helvetica metrics: H 722, i 222, space 278, one 556; Courier 600 throughout.
  PdfBuilder builder;
  std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  std::string courier = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Hi 1) Tj /F2 10 Tf 0 -20 Td (Hi) Tj ET",
                         .resources = "<< /Font << /F1 " + helvetica + " /F2 " + courier + " >> >>"}}));
  const auto& tokens = input.document.pages[0].tokens;
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, "Hi 1");
  // The right edges add up glyph by glyph: 72 + 7.22 = 79.22, + 2.22 = 81.44, + 2.78 = 84.22, +
  // 5.56 = 89.78. A single default width could not give all four.
  EXPECT_NEAR(tokens[0].chars[0].box.x1, 79.22, 1e-9);
  EXPECT_NEAR(tokens[0].chars[1].box.x1, 81.44, 1e-9);
  EXPECT_NEAR(tokens[0].chars[2].box.x1, 84.22, 1e-9);
  EXPECT_NEAR(tokens[0].box.x1, 89.78, 1e-9);
  // Td moves from the start of the line and not from the end of the text, so the second word
  // begins at 72 again: 72 + 2 * 6 = 84.
  EXPECT_NEAR(tokens[1].box.x1, 84.0, 1e-9);
}

// The # has its own width in each standard font: without it a word holding one
// ("#123", a store's number) was boxed one glyph short.
TEST(ExtractInput, StandardFontWithoutWidthsBoxesTheNumberSign) {
  struct Case {
    const char* font;
    const char* text;
    double x1;  // from x=72 at 10 pt, by Adobe's metrics
  };
  const Case cases[] = {
      {"Helvetica", "#123", 72 + 4 * 5.56},                     // # and digits 556
      {"Times-Bold", "No#5", 72 + 7.22 + 5.0 + 5.0 + 5.0},      // N 722, o # 5 500
      {"Courier", "#", 72 + 6.0},                               // 600 throughout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    PdfBuilder builder;
    const std::string font = std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.font +
                             " /Encoding /WinAnsiEncoding >>";
    ExtractedInput input = extract_bytes(pdf_of_pages(
        builder, {PageSpec{.content = std::string("BT /F1 10 Tf 72 700 Td (") + c.text + ") Tj ET",
                           .resources = "<< /Font << /F1 " + font + " >> >>"}}));
    const auto& tokens = input.document.pages[0].tokens;
    ASSERT_EQ(tokens.size(), 1u);
    // The text is checked along with the box, so a number sign that was dropped could not pass by
    // way of a matching width.
    EXPECT_EQ(tokens[0].text, c.text);
    EXPECT_NEAR(tokens[0].box.x1, c.x1, 1e-9);
  }
}

TEST(ExtractInput, TokenIdsSkipBlankRuns) {
  PdfBuilder builder;
  // Each kern of -100 opens a gap of 1 point, which sets the space apart as a run of its own.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td [(12) -100 ( ) -100 (34)] TJ ET",
                         .resources = fonts_resource(testing::helvetica_dictionary())}}));
  const auto& tokens = input.document.pages[0].tokens;
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].token_id, "document_1.p1.t0000");
  // The blank run yields no token but still uses up number 0001. Ids therefore increase along the
  // page without being consecutive, and must not be used as indexes into the tokens.
  EXPECT_EQ(tokens[1].token_id, "document_1.p1.t0002");
  // One boundary joins the two visible tokens across the blank run, instead of one on each side of
  // it.
  ASSERT_EQ(input.assessment.boundaries.size(), 1u);
  EXPECT_EQ(input.assessment.boundaries[0].split_reason, SplitReason::kDrawnWhitespace);
  // From the right edge of the 2 (82) to the left edge of the 3 (82 + 1 + 2.5 + 1).
  EXPECT_NEAR(input.assessment.boundaries[0].horizontal_gap, 4.5, 1e-9);
}

// A caller that reads only the verdict goes without the joined boundaries; the
// tokens and the findings judged on those boundaries stay exactly as they were.
TEST(ExtractInput, WithoutBoundariesTheVerdictStands) {
  PdfBuilder builder;
  const std::string resources = fonts_resource(testing::helvetica_dictionary());
  // On page 1 the space inside a single show string does not split the token, so no boundary
  // arises there. On page 2 the kern of -50 opens 0.5 points inside 12.34, which gives the one
  // boundary and blocks the file.
  TempFile file(pdf_of_pages(builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Hi there) Tj ET", .resources = resources},
                                       PageSpec{.content = "BT /F1 10 Tf 72 700 Td [(12) -50 (.34)] TJ ET",
                                                .resources = resources}}));
  const ExtractedInput kept = extract_input(file.path(), "document_1");
  const ExtractedInput lean = extract_input(file.path(), "document_1", {.keep_boundaries = false});
  ASSERT_EQ(kept.assessment.boundaries.size(), 1u);
  EXPECT_EQ(kept.assessment.boundaries[0].page_number, 2);
  EXPECT_TRUE(kept.assessment.blocked());
  EXPECT_TRUE(lean.assessment.boundaries.empty());
  // The findings are compared whole, details included: boundaries must be judged before they are
  // dropped.
  EXPECT_EQ(lean.assessment.findings, kept.assessment.findings);
  EXPECT_EQ(lean.assessment.fonts, kept.assessment.fonts);
  EXPECT_EQ(lean.document, kept.document);
}

// Words made page by page are the words the whole token document makes, and the
// gate judges the pages alike: a split figure, a hidden figure, an ordinary page.
TEST(ExtractInput, WordsByPageAreTheDocumentsWordsAndTheVerdictStands) {
  PdfBuilder builder;
  const std::string resources = fonts_resource(testing::helvetica_dictionary());
  // Page 2 splits 12.34 with a gap of 0.5 points. Page 3 uses 3 Tr, the invisible rendering mode,
  // so its figure is in the text layer but not to be seen.
  TempFile file(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Hi there 5.00) Tj ET", .resources = resources},
                PageSpec{.content = "BT /F1 10 Tf 72 700 Td [(12) -50 (.34)] TJ ET", .resources = resources},
                PageSpec{.content = "BT /F1 10 Tf 3 Tr 72 700 Td (99.10) Tj ET", .resources = resources}}));
  const ExtractedInput whole = extract_input(file.path(), "document_1", {.keep_boundaries = false});
  std::vector<TokenPage> shown;
  // The callback copies each page, because the document returned in this mode holds no tokens any
  // more. That makes it the one place where a caller can still see them.
  const ExtractedInput by_page = extract_input(
      file.path(), "document_1",
      {.keep_boundaries = false, .words_by_page = true,
       .on_page_tokens = [&shown](const TokenPage& page) { shown.push_back(page); }});

  std::vector<std::string> categories;
  for (const ExtractionFinding& finding : whole.assessment.findings) categories.push_back(finding.category);
  // The split on page 2 gives the first two findings: the gap itself, and the separator that
  // stands right at the junction. The hidden figure on page 3 gives the third.
  EXPECT_EQ(categories, (std::vector<std::string>{"word_segmentation", "text_fragments", "text_visibility"}));
  EXPECT_EQ(by_page.assessment.findings, whole.assessment.findings);
  EXPECT_EQ(by_page.assessment.fonts, whole.assessment.fonts);
  ASSERT_TRUE(by_page.words.has_value());
  EXPECT_EQ(*by_page.words, from_tokens(whole.document));
  EXPECT_EQ(shown, whole.document.pages);
  std::size_t tokens = 0;
  for (const TokenPage& page : whole.document.pages) tokens += page.tokens.size();
  // The count has to be kept apart, as it can no longer be found by adding up the pages.
  EXPECT_EQ(by_page.token_count, tokens);
  // The pages themselves stay in the document, so the page count is still right; just their token
  // lists are empty.
  ASSERT_EQ(by_page.document.pages.size(), 3u);
  for (const TokenPage& page : by_page.document.pages) EXPECT_TRUE(page.tokens.empty());
  EXPECT_EQ(by_page.document.content_digest, whole.document.content_digest);
  // Without words_by_page the optional stays empty; a caller then makes the words from the
  // document with from_tokens, as the comparison above does.
  EXPECT_FALSE(whole.words.has_value());
}

TEST(ExtractInput, CharacterSpacingFollowsEveryGlyphButTheLastOfAnOperation) {
  PdfBuilder builder;
  std::string resources = fonts_resource(testing::helvetica_dictionary());
  // A covers 72 to 77 and B starts at 77.2. B ends at 82.2, and C starts there with no spacing
  // added, because B is the last glyph of its operation.
  ExtractedInput spaced = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 0.2 Tc 72 700 Td (AB) Tj (CD) Tj ET", .resources = resources}}));
  const auto& tokens = spaced.document.pages[0].tokens;
  // Gaps of 0.2 inside each Tj split A|B and C|D; none between B and C.
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].text, "A");
  EXPECT_EQ(tokens[1].text, "BC");
  EXPECT_EQ(tokens[2].text, "D");
  EXPECT_NEAR(spaced.assessment.boundaries[0].horizontal_gap, 0.2, 1e-9);

  // The same text with a spacing of 0.03, small enough to count as touching, must stay one token.
  // Together the two halves place the limit for letters in one operation between 0.03 and 0.2
  // points.
  PdfBuilder tight;
  ExtractedInput contiguous = extract_bytes(pdf_of_pages(
      tight, {PageSpec{.content = "BT /F1 10 Tf 0.03 Tc 72 700 Td (AB) Tj (CD) Tj ET", .resources = resources}}));
  ASSERT_EQ(contiguous.document.pages[0].tokens.size(), 1u);
  EXPECT_EQ(contiguous.document.pages[0].tokens[0].text, "ABCD");
}

TEST(ExtractInput, UnmappedCodeReadsAsCid) {
  PdfBuilder builder;
  // The font has widths but no /Encoding and no /ToUnicode, so nothing says which character code 7
  // stands for.
  std::string font = "<< /Type /Font /Subtype /TrueType /BaseFont /Custom /FirstChar 0 /LastChar 10 "
                     "/Widths [500 500 500 500 500 500 500 500 500 500 500] >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td <07> Tj ET", .resources = fonts_resource(font)}}));
  ASSERT_EQ(input.document.pages[0].tokens.size(), 1u);
  EXPECT_EQ(input.document.pages[0].tokens[0].text, "(cid:7)");
  // The numeric code is kept beside the placeholder text, so later steps need not parse it out of
  // "(cid:7)".
  EXPECT_EQ(input.document.pages[0].tokens[0].chars[0].code, 7);
}

TEST(ExtractInput, RotatedPageSwapsSizeAndTurnsBoxes) {
  // -270 and 90 are the same turn, so a negative angle has to be brought into the range from 0 to
  // 360 first.
  constexpr std::array<const char*, 2> kRotations = {"/Rotate 90", "/Rotate -270"};
  for (const char* rotation : kRotations) {
    SCOPED_TRACE(rotation);
    PdfBuilder builder;
    ExtractedInput input = extract_bytes(pdf_of_pages(
        builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (AB) Tj ET",
                           .resources = fonts_resource(testing::helvetica_dictionary()),
                           .extra = rotation}}));
    const TokenPage& page = input.document.pages[0];
    EXPECT_EQ(page.width, 792.0);
    EXPECT_EQ(page.height, 612.0);
    // (x, y) turns to (y, 612 - x): the word runs down the turned page.
    const auto& first = page.tokens.at(0).chars.at(0);
    EXPECT_FALSE(first.upright);
    // The glyph covers x from 72 to 77 and y from 700 to 710 before the turn. Its y range becomes
    // the new x range, and its x range becomes 612 - 77 = 535 to 612 - 72 = 540, so the left edge
    // turns into the top one.
    EXPECT_DOUBLE_EQ(first.box.x0, 700.0);
    EXPECT_DOUBLE_EQ(first.box.x1, 710.0);
    EXPECT_DOUBLE_EQ(first.box.y1, 540.0);
    EXPECT_DOUBLE_EQ(first.box.y0, 535.0);
  }
}

TEST(ExtractInput, MissingMediaBoxIsLetter) {
  PdfBuilder builder;
  // The empty last argument leaves the page without a /MediaBox. The page has no content either,
  // yet must still appear in the document with its size and an empty token list.
  ExtractedInput input = extract_bytes(pdf_of_pages(builder, {PageSpec{.content = ""}}, ""));
  EXPECT_EQ(input.document.pages[0].width, 612.0);
  EXPECT_EQ(input.document.pages[0].height, 792.0);
  EXPECT_TRUE(input.document.pages[0].tokens.empty());
}

TEST(ExtractInput, IdenticalInlineFontDictionariesAreTwoResources) {
  PdfBuilder builder;
  std::string resources = fonts_resource(testing::helvetica_dictionary());
  // Both pages carry the same font text, written out inside their own resources. Fonts are told
  // apart by where they are defined and not by what they contain, so merging equal dictionaries
  // would break the numbering.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (A) Tj ET", .resources = resources},
                PageSpec{.content = "BT /F1 10 Tf 72 700 Td (B) Tj ET", .resources = resources}}));
  EXPECT_EQ(input.document.pages[0].tokens[0].chars[0].font_resource_ref, "document_1.font_0000");
  EXPECT_EQ(input.document.pages[1].tokens[0].chars[0].font_resource_ref, "document_1.font_0001");
  ASSERT_EQ(input.assessment.fonts.size(), 2u);
  EXPECT_EQ(input.assessment.fonts[1].pages, std::vector<int>{2});
}

TEST(ExtractInput, SharedIndirectFontIsOneResourceUsedOnBothPages) {
  PdfBuilder builder;
  int font = builder.add(testing::helvetica_dictionary());
  // Both pages point to one font object, so the reference, not the page, decides the identity. One
  // assessment entry then collects both page numbers.
  std::string resources = fonts_resource(std::to_string(font) + " 0 R");
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (A) Tj ET", .resources = resources},
                PageSpec{.content = "BT /F1 10 Tf 72 700 Td (B) Tj ET", .resources = resources}}));
  ASSERT_EQ(input.assessment.fonts.size(), 1u);
  EXPECT_EQ(input.assessment.fonts[0].pages, (std::vector<int>{1, 2}));
}

TEST(ExtractInput, UndeclaredFontNameDrawsUnattributedCharacters) {
  PdfBuilder builder;
  // Page 1 is sound and is there to show that the finding names the page with the undeclared /F9
  // and not the whole file.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (A) Tj ET",
                         .resources = fonts_resource(testing::helvetica_dictionary())},
                PageSpec{.content = "BT /F9 10 Tf 72 700 Td (B) Tj ET",
                         .resources = fonts_resource(testing::helvetica_dictionary())}}));
  ASSERT_EQ(input.document.pages[1].tokens.size(), 1u);
  // The character is kept with an empty reference, not dropped, so the text on the page stays
  // complete and the gate can see that its font is unknown.
  EXPECT_EQ(input.document.pages[1].tokens[0].chars[0].font_resource_ref, std::nullopt);
  ASSERT_EQ(input.assessment.findings.size(), 1u);
  const ExtractionFinding& finding = input.assessment.findings[0];
  EXPECT_EQ(finding.as_text(), "font_mapping:font_resource_unattributable");
  EXPECT_EQ(finding.page_number, 2);
  EXPECT_EQ(finding.detail, "pages=[2]");
  EXPECT_EQ(input.assessment.reason(), "text_layer_unreliable");
}

TEST(ExtractInput, FormWithoutTheSelectedFontDoesNotBorrowTheParents) {
  PdfBuilder builder;
  // The empty /Resources is the point of this test: it says that the form has no fonts, so /F1
  // inside it stays unresolved although the page has a font of that name.
  int form = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << >>",
                                "BT /F1 10 Tf 72 600 Td (X) Tj ET");
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> /XObject << /Fm1 " +
                          std::to_string(form) + " 0 R >> >>";
  // /F1 is selected again after the form and must resolve through the page's resources, so these
  // have to be back in force once the form ends.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (A) Tj ET /Fm1 Do BT /F1 10 Tf 72 500 Td (B) Tj ET",
                         .resources = resources}}));
  const auto& tokens = input.document.pages[0].tokens;
  ASSERT_EQ(tokens.size(), 3u);
  // The Form's characters stand where it was drawn, between the page's runs.
  EXPECT_EQ(tokens[0].text, "A");
  EXPECT_EQ(tokens[1].chars[0].font_resource_ref, std::nullopt);
  EXPECT_EQ(tokens[2].text, "B");
  // The page appears once although its other two tokens have a known font: one unattributed run is
  // enough to list it.
  EXPECT_EQ(input.assessment.findings.back().detail, "pages=[1]");
}

TEST(ExtractInput, FormWithoutResourcesDrawsWithThePageFonts) {
  PdfBuilder builder;
  // This form has no /Resources key at all, which differs from an empty one: names are then looked
  // up in the resources of the page that draws it.
  int form = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "BT /F1 10 Tf 72 600 Td (X) Tj ET");
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> /XObject << /Fm1 " +
                          std::to_string(form) + " 0 R >> >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(builder, {PageSpec{.content = "/Fm1 Do", .resources = resources}}));
  ASSERT_EQ(input.document.pages[0].tokens.size(), 1u);
  EXPECT_EQ(input.document.pages[0].tokens[0].chars[0].font_resource_ref, "document_1.font_0000");
  EXPECT_EQ(input.assessment.fonts.size(), 1u);
  EXPECT_FALSE(input.assessment.blocked());
}

TEST(ExtractInput, SelfDrawingFormRunsOnce) {
  PdfBuilder builder;
  // The number is reserved first because the form has to name itself in its own resources, before
  // its body exists.
  int form = builder.reserve();
  std::string data = "BT /F1 10 Tf 72 600 Td (X) Tj ET /Fm1 Do";
  // As the object is written by hand, the stream's /Length has to be given here and must equal the
  // size of the data.
  builder.set(form, "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 " +
                        testing::helvetica_dictionary() + " >> /XObject << /Fm1 " + std::to_string(form) +
                        " 0 R >> >> /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
  std::string resources = "<< /XObject << /Fm1 " + std::to_string(form) + " 0 R >> >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(builder, {PageSpec{.content = "/Fm1 Do", .resources = resources}}));
  // The X is drawn once: the Do inside the form, which calls a form already being drawn, is passed
  // over and the extraction still succeeds.
  EXPECT_EQ(input.document.pages[0].tokens.size(), 1u);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(ExtractInput, ResourcesAreNumberedInTheFilesEntryOrder) {
  // /Zeta stands first in the file although QPDF would sort it last.
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "object stream" : "plain objects");
    testing::PdfBuilder builder;
    // Zeta gets the lower object number and also stands first in the resource dictionary below, so
    // both orders agree and just sorting by name would put Alpha ahead.
    int zeta = builder.add(testing::helvetica_dictionary());
    int alpha = builder.add(testing::helvetica_dictionary());
    std::string resources = "<< /Font << /Zeta " + std::to_string(zeta) + " 0 R /Alpha " + std::to_string(alpha) +
                            " 0 R >> >>";
    std::string bytes = pdf_of_pages(
        builder, {testing::PageSpec{.content = "BT /Alpha 10 Tf 72 700 Td (A) Tj ET", .resources = resources}},
        "/MediaBox [0 0 612 792]", compressed);
    testing::TempFile file(bytes);
    ExtractedInput input = extract_input(file.path(), "document_1");
    // Alpha is the one font the page draws with, yet it gets number 0001: resources are numbered
    // as they are declared, not as they are used.
    EXPECT_EQ(input.document.pages[0].tokens[0].chars[0].font_resource_ref, "document_1.font_0001");
    ASSERT_EQ(input.assessment.fonts.size(), 2u);
    // Zeta holds number 0000 and is listed with no pages, so an unused font still takes up a
    // number.
    EXPECT_EQ(input.assessment.fonts[0].pages, std::vector<int>{});
  }
}

}  // namespace
}  // namespace cw
