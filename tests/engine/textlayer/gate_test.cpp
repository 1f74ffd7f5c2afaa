// The acquisition gate on whole PDFs: which mappings pass, which need a second
// reading and which refuse the text layer.
#include <gtest/gtest.h>

#include "engine/textlayer/extract.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// The file is removed when this function returns, so the result must carry everything the tests
// look at.
ExtractedInput extract_bytes(const std::string& bytes) {
  TempFile file(bytes);
  return extract_input(file.path(), "document_1");
}

// A ToUnicode map of the digits 0-9, each code mapped to `shift` digits further on.
int digit_map(PdfBuilder& builder, int shift) {
  std::string entries;
  for (int digit = 0; digit < 10; ++digit) {
    char line[32];
    // The modulo keeps the targets among the digits: with shift 1, code 31 maps to 0032 and code
    // 39 wraps round to 0030.
    std::snprintf(line, sizeof line, "<%02X> <%04X>\n", 0x30 + digit, 0x30 + (digit + shift) % 10);
    entries += line;
  }
  // The 10 before beginbfchar states the number of entries and has to match the loop above.
  return builder.add_stream("", "begincmap\n1 begincodespacerange <00> <FF> endcodespacerange\n10 beginbfchar\n" + entries +
                                    "endbfchar\nendcmap");
}

// The encoding is pasted in as a whole dictionary entry, so an empty string leaves the font
// without one. FontFile2 names the same stream as ToUnicode: the font declares an embedded
// program, but the stream holds only the map, and no test here can rest on glyph outlines.
std::string truetype(const std::string& encoding, int tounicode) {
  std::string widths;
  // One width for each code from FirstChar to LastChar, 95 in all; changing the range means
  // changing those two entries as well.
  for (int code = 32; code <= 126; ++code) widths += "500 ";
  return "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Serif " + encoding + " /FirstChar 32 /LastChar 126 /Widths [" +
         widths + "] /ToUnicode " + std::to_string(tounicode) + " 0 R /FontDescriptor << /Type /FontDescriptor "
         "/FontName /ABCDEF+Serif /Flags 32 /FontFile2 " + std::to_string(tounicode) + " 0 R >> >>";
}

TEST(Gate, AgreeingToUnicodeOnAStandardEncodingPasses) {
  PdfBuilder builder;
  // Shift 0 maps each digit to itself, which is also what WinAnsi says, so the two routes agree.
  std::string font = truetype("/Encoding /WinAnsiEncoding", digit_map(builder, 0));
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (1234) Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  const FontMappingEvidence& evidence = input.assessment.fonts.at(0);
  EXPECT_EQ(evidence.status, "standard_deterministic");
  EXPECT_EQ(evidence.comparison, "agrees");
  // All ten codes of the map are compared, although the page draws only four of them.
  EXPECT_EQ(evidence.compared_code_count, 10);
  EXPECT_EQ(evidence.independent_route, "named_standard_encoding");
  EXPECT_EQ(input.assessment.status(), "NO_BLOCKING_DEFECT_DETECTED");
}

TEST(Gate, ToUnicodeWithoutAnIndependentRouteAwaitsConfirmation) {
  PdfBuilder builder;
  // The map itself is correct, but without an encoding there is nothing to compare it with, and
  // that alone is enough to block.
  std::string font = truetype("", digit_map(builder, 0));
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (1234) Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  ASSERT_EQ(input.assessment.findings.size(), 1u);
  const ExtractionFinding& finding = input.assessment.findings[0];
  // A finding the second-route confirmation may take up: named resource, confirmable reason.
  EXPECT_EQ(finding.as_text(), "font_mapping:mapping_semantics_indeterminate");
  EXPECT_EQ(finding.resource_ref, "document_1.font_0000");
  EXPECT_EQ(finding.detail, "subtype=TrueType;encoding=absent");
  EXPECT_EQ(input.assessment.status(), "BLOCKED");
}

TEST(Gate, ContradictingToUnicodeIsRefusedAndUnattributedPagesComeLast) {
  PdfBuilder builder;
  // The font is added as an object of its own, so all five pages refer to one resource and its
  // conflict is reported once instead of once per page.
  int font = builder.add(truetype("/Encoding /WinAnsiEncoding", digit_map(builder, 1)));
  std::string resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
  std::vector<PageSpec> pages;
  for (int page = 1; page <= 5; ++page) {
    // Pages 2 and 5 also select a font name that their resources do not declare.
    bool stray = page == 2 || page == 5;
    pages.push_back(PageSpec{.content = std::string("BT /F1 10 Tf 72 700 Td (1234) Tj ET") +
                                        (stray ? " BT /Undeclared 10 Tf 72 600 Td (x) Tj ET" : ""),
                             .resources = resources});
  }
  ExtractedInput input = extract_bytes(pdf_of_pages(builder, pages));
  // The digits read shifted by one: the text is well formed and wrong.
  EXPECT_EQ(input.document.pages[0].tokens[0].text, "2345");
  // One finding for the shared font and one that gathers both stray pages. The order matters,
  // since the checks below go by index.
  ASSERT_EQ(input.assessment.findings.size(), 2u);
  const ExtractionFinding& conflict = input.assessment.findings[0];
  EXPECT_EQ(conflict.as_text(), "font_mapping:mapping_evidence_conflict");
  EXPECT_EQ(conflict.page_number, 1);
  // A shift of one moves every digit, so all ten compared codes disagree.
  EXPECT_EQ(conflict.detail,
            "subtype=TrueType;encoding=named_standard;route=named_standard_encoding;disagreeing_codes=10;compared_codes=10");
  const ExtractionFinding& unattributed = input.assessment.findings[1];
  EXPECT_EQ(unattributed.as_text(), "font_mapping:font_resource_unattributable");
  EXPECT_EQ(unattributed.detail, "pages=[2, 5]");
  // The finding lists both pages in its detail and carries the first of them as its page number.
  EXPECT_EQ(unattributed.page_number, 2);
  EXPECT_EQ(input.assessment.reason(), "text_layer_unreliable");
  // The inventory is still whole: nothing is dropped for being refused.
  EXPECT_EQ(extract_document(TempFile(pdf_of_pages(builder, pages)).path(), "document_1").pages.size(), 5u);
}

TEST(Gate, UnusedBlockingResourceDoesNotBlock) {
  PdfBuilder builder;
  // This is the same kind of font that blocks when a page draws with it; here the page declares it
  // as F1 but selects F2.
  std::string font = truetype("", digit_map(builder, 0));
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F2 10 Tf 72 700 Td (1234) Tj ET",
                         .resources = "<< /Font << /F1 " + font + " /F2 " + testing::helvetica_dictionary() + " >> >>"}}));
  ASSERT_EQ(input.assessment.fonts.size(), 2u);
  // The unused font is still judged and listed with its status. Only the used flag keeps it from
  // blocking the document.
  EXPECT_EQ(input.assessment.fonts[0].status, "mapping_semantics_indeterminate");
  EXPECT_FALSE(input.assessment.fonts[0].used);
  EXPECT_FALSE(input.assessment.blocked());
}

}  // namespace
}  // namespace cw
